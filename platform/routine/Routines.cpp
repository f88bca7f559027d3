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
    for (std::uint32_t i = 0; i < entries_.Capacity(); ++i)
        if (entries_[i].handle) entries_[i].handle.destroy();
}

RoutineHandle Routines::Start(Routine routine, NodeRef owner)
{
    const RoutineHandle handle = entries_.Acquire();
    Entry& e = entries_[handle.index];
    e.handle = routine.Release();
    assert(e.handle && "the routine was already started");
    e.hasOwner = owner.IsAlive();
    e.owner = owner;
    order_.push_back(handle.index);
    Resume(handle.index);
    if (!advancing_ && dirty_) Sweep();
    return handle;
}

void Routines::Stop(RoutineHandle handle)
{
    if (!IsRunning(handle)) return;
    End(handle.index);
    if (!advancing_) Sweep();
}

void Routines::StopAll()
{
    for (std::uint32_t index : order_)
        if (entries_.IsLive(index)) End(index);
    if (!advancing_) Sweep();
}

bool Routines::IsRunning(RoutineHandle handle) const
{
    return entries_.IsLive(handle);
}

std::size_t Routines::RunningCount() const
{
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [this](std::uint32_t i) { return entries_.IsLive(i); }));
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
        const std::uint32_t index = order_[i];
        if (!entries_.IsLive(index)) continue;
        const Entry& e = entries_[index];
        if (e.hasOwner && !e.owner.IsAlive())
            End(index);
        else if (clock_ + TimeEpsilon >= e.wakeAt)
            Resume(index);
    }
    advancing_ = false;
    if (dirty_) Sweep();
}

void Routines::Resume(std::uint32_t index)
{
    Entry& e = entries_[index];
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (!entries_.IsLive(index) || e.handle.done())
    {
        End(index);
        return;
    }
    e.wakeAt = clock_ + e.handle.promise().waitSeconds;
}

void Routines::End(std::uint32_t index)
{
    entries_.Retire(index);
    Entry& e = entries_[index];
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
                      if (entries_.IsLive(index) || entries_[index].running) return false;
                      entries_.Release(index);
                      return true;
                  });
    dirty_ = false;
}

} // namespace platform
