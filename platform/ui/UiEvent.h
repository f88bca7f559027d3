#pragma once
// A list of listeners a widget calls when something happens to it (a click,
// a press, a new value).

#include <functional>
#include <utility>
#include <vector>

namespace platform
{

template <class... Args> class UiEvent
{
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; listeners are called in the order they were added.
    void Add(Listener listener) { listeners_.push_back(std::move(listener)); }
    /// Removes every listener.
    void Clear() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }

    /// Calls every listener. A listener may add or clear listeners; that takes
    /// effect from the next call.
    void Invoke(Args... args) const
    {
        const std::vector<Listener> current = listeners_;
        for (const Listener& listener : current)
            if (listener) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace platform
