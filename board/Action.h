#pragma once
// A list of callbacks invoked together (a bolt tells every part it holds).

#include <functional>
#include <vector>

namespace boltworks
{

class Action
{
public:
    /// Adds a subscriber; several may be added.
    void Add(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    /// Calls every subscriber in the order they were added.
    void Invoke() const
    {
        // Copy first: a subscriber may subscribe more.
        const auto callbacks = callbacks_;
        for (const auto& callback : callbacks)
            callback();
    }
    bool Empty() const { return callbacks_.empty(); }
    std::size_t Count() const { return callbacks_.size(); }

private:
    std::vector<std::function<void()>> callbacks_;
};

} // namespace boltworks
