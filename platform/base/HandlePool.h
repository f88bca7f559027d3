#pragma once
// Entries owned in one place and referred to by handle: an index and the
// generation the entry had when it was handed out. Retiring an entry makes
// every handle to it stale at once; its place is reused only once released,
// so a running pass may still read a retired entry.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace platform
{

/// Refers to one entry of a pool; empty by default, stale once the entry is retired.
/// `Tag` keeps the handles of different pools apart.
template <class Tag> struct PoolHandle
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const PoolHandle&) const = default;
};

template <class T, class Tag = T> class HandlePool
{
public:
    using Handle = PoolHandle<Tag>;

    /// A live entry, in a released place when there is one; its value is a fresh T.
    Handle Acquire()
    {
        std::uint32_t index;
        if (!free_.empty())
        {
            index = free_.back();
            free_.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        slots_[index].live = true;
        return {index, slots_[index].generation};
    }

    /// The entry at `index`, live or retired; its address never changes.
    T& operator[](std::uint32_t index) { return slots_[index].value; }
    const T& operator[](std::uint32_t index) const { return slots_[index].value; }

    /// Whether the entry at `index` has not been retired.
    bool IsLive(std::uint32_t index) const { return slots_[index].live; }
    /// Whether `handle` still names a live entry.
    bool IsLive(Handle handle) const
    {
        return handle.generation != 0 && handle.index < slots_.size() &&
               slots_[handle.index].generation == handle.generation && slots_[handle.index].live;
    }

    /// Ends the entry: every handle to it goes stale. Nothing happens when it is already retired.
    void Retire(std::uint32_t index)
    {
        Slot& slot = slots_[index];
        if (!slot.live) return;
        slot.live = false;
        ++slot.generation;
    }
    /// Gives a retired entry's place back for reuse, its value reset.
    void Release(std::uint32_t index)
    {
        assert(!slots_[index].live && "only a retired entry can be released");
        slots_[index].value = T{};
        free_.push_back(index);
    }

    /// Places made so far, live, retired or free.
    std::size_t Capacity() const { return slots_.size(); }

private:
    struct Slot
    {
        std::uint32_t generation = 1;
        bool live = false;
        T value{};
    };

    std::deque<Slot> slots_; // stable addresses: entries may be added while one is in use
    std::vector<std::uint32_t> free_;
};

} // namespace platform
