#include "platform/routine/Routines.h"

#include <algorithm>

namespace platform
{

namespace
{
// Frame times are sums of floats: wake-up times closer than this count as reached.
constexpr double TimeEpsilon = 1e-5;
} // namespace

Routines::~Routines()
{
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineHandle Routines::Start(Routine routine, NodeRef owner)
{
    std::uint32_t index;
    if (!free_.empty())
    {
        index = free_.back();
        free_.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.live = true;
    e.handle = routine.Release();
    assert(e.handle && "the routine was already started");
    e.hasOwner = owner.IsAlive();
    e.owner = owner;
    order_.push_back(index);
    const RoutineHandle handle{index, e.generation};
    Resume(e);
    if (!advancing_ && dirty_) Sweep();
    return handle;
}

void Routines::Stop(RoutineHandle handle)
{
    if (!IsRunning(handle)) return;
    End(entries_[handle.index]);
    if (!advancing_) Sweep();
}

void Routines::StopAll()
{
    for (std::uint32_t index : order_)
        if (entries_[index].live) End(entries_[index]);
    if (!advancing_) Sweep();
}

bool Routines::IsRunning(RoutineHandle handle) const
{
    return handle.generation != 0 && handle.index < entries_.size() &&
           entries_[handle.index].generation == handle.generation && entries_[handle.index].live;
}

std::size_t Routines::RunningCount() const
{
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) { return entries_[i].live; }));
}

void Routines::Advance(float seconds)
{
    assert(!advancing_ && "routines cannot be advanced from a routine");
    advancing_ = true;
    clock_ += std::max(0.0f, seconds);
    // Each routine is visited once; those started during the pass wait for the next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Entry& e = entries_[order_[i]];
        if (!e.live) continue;
        if (e.hasOwner && !e.owner.IsAlive())
            End(e);
        else if (clock_ + TimeEpsilon >= e.wakeAt)
            Resume(e);
    }
    advancing_ = false;
    if (dirty_) Sweep();
}

void Routines::Resume(Entry& e)
{
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (!e.live || e.handle.done())
    {
        End(e);
        return;
    }
    e.wakeAt = clock_ + e.handle.promise().waitSeconds;
}

void Routines::End(Entry& e)
{
    if (e.live)
    {
        e.live = false;
        ++e.generation;
    }
    // A routine that stops itself is destroyed once it has suspended.
    if (!e.running && e.handle)
    {
        e.handle.destroy();
        e.handle = {};
    }
    dirty_ = true;
}

void Routines::Sweep()
{
    std::erase_if(order_,
                  [this](std::uint32_t index)
                  {
                      Entry& e = entries_[index];
                      if (e.live || e.running) return false;
                      Entry fresh;
                      fresh.generation = e.generation;
                      e = std::move(fresh);
                      free_.push_back(index);
                      return true;
                  });
    dirty_ = false;
}

} // namespace platform
