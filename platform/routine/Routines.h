#pragma once
// Runs waiting routines: each one resumes once its wait is over, in the
// frame's routine step, in the order the routines were started. The clock is
// the sum of the frame times handed to Advance.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/HandlePool.h"
#include "platform/routine/Routine.h"
#include "platform/scene/NodeRef.h"

namespace platform
{

/// Refers to a running routine; empty by default, stale once the routine has ended.
using RoutineHandle = PoolHandle<struct RoutineTag>;

class Routines
{
public:
    Routines() = default;
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    /// Runs `routine` at once up to its first wait. With an `owner`, the routine ends when that node is gone.
    RoutineHandle Start(Routine routine, NodeRef owner = {});
    /// Ends a routine without resuming it again; nothing happens for an empty or stale handle.
    void Stop(RoutineHandle handle);
    /// Ends every routine (scene unload).
    void StopAll();

    /// True while the routine has not ended.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines that have not ended.
    std::size_t RunningCount() const;

    /// Moves the clock on by one frame of `seconds` and resumes every routine whose wait is over.
    void Advance(float seconds);

private:
    struct Entry
    {
        bool running = false; // its body is on the stack right now
        bool hasOwner = false;
        NodeRef owner;
        Routine::Handle handle;
        double wakeAt = 0.0;
    };

    void Resume(std::uint32_t index);
    void End(std::uint32_t index);
    void Sweep();

    HandlePool<Entry, RoutineTag> entries_; // stable addresses: a routine may start others while it runs
    std::vector<std::uint32_t> order_;      // start order
    double clock_ = 0.0;
    bool advancing_ = false;
    bool dirty_ = false;
};

} // namespace platform
