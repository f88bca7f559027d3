#pragma once
// A table of services by type, handed to scenes so components can reach the
// runtime's services without globals. Entries are non-owning.

#include <cassert>
#include <typeindex>
#include <unordered_map>

namespace platform
{

class Services
{
public:
    /// Registers (or replaces) the service of type T.
    template <class T> void Add(T& service) { table_[std::type_index(typeid(T))] = &service; }

    /// The service of type T, or nullptr when none is registered.
    template <class T> T* Find() const
    {
        auto it = table_.find(std::type_index(typeid(T)));
        return it == table_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// The service of type T; it must be registered.
    template <class T> T& Get() const
    {
        T* service = Find<T>();
        assert(service && "service not registered");
        return *service;
    }

private:
    std::unordered_map<std::type_index, void*> table_;
};

} // namespace platform
