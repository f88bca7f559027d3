/*
 * Drives a Routines object by hand: Start runs a coroutine to its first wait, and Advance moves
 * the clock and resumes whatever is due. The sample coroutines write to a log, count steps or set
 * a flag through a Guard local, so a test can tell both when a body ran and when its locals were
 * freed. They hold references to variables of the test, so an endless one has to be stopped, or
 * lose its owner, before the test body returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/routine/Routines.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace
{
using Log = std::vector<std::string>;

// Sets a flag when destroyed, to show that a routine's locals went with it.
struct Guard
{
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

// The waits come in by value because the coroutine frame then owns them: a list such as
// {c.seconds} is a temporary at the call and would be gone after the first suspension. The log is
// only referenced, so it has to outlive the routine.
Routine Steps(Log& log, std::vector<float> waits)
{
    log.push_back("start");
    for (float seconds : waits)
    {
        co_await Wait(seconds);
        // std::to_string writes six decimals, so four characters turn 0.300000 into "0.30".
        log.push_back("after " + std::to_string(seconds).substr(0, 4));
    }
    log.push_back("end");
}

Routine EveryFrame(int& steps, bool& destroyed)
{
    Guard guard{&destroyed};
    // The loop has no exit, so the guard can fire only when the suspended coroutine itself is
    // destroyed.
    for (;;)
    {
        ++steps;
        co_await NextFrame();
    }
}

struct RoutineTest : ::testing::Test
{
    Routines routines;
    Log log;

    void Run(float seconds, float hz)
    {
        // Rounds rather than truncates, since a float product may land just under a whole number
        // and lose a frame: 0.42 s at 100 Hz has to give 42 frames.
        const long frames = std::lround(seconds * hz);
        for (long i = 0; i < frames; ++i)
            routines.Advance(1.0f / hz);
    }
};
} // namespace

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndEachFrameResumesOnce)
{
    int steps = 0;
    bool destroyed = false;
    const RoutineHandle h = routines.Start(EveryFrame(steps, destroyed));
    EXPECT_EQ(steps, 1) << "the first step runs inside Start";
    // A frame of zero length still counts as a frame, so NextFrame resumes here too: steps goes
    // from 1 to 2, then to 3 with the next call.
    routines.Advance(0.0f);
    routines.Advance(1.0f / 60.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(routines.IsRunning(h));

    const RoutineHandle done = routines.Start(Steps(log, {}));
    EXPECT_EQ(log, (Log{"start", "end"}));
    EXPECT_FALSE(routines.IsRunning(done)) << "a routine without waits ends inside Start";
    EXPECT_EQ(routines.RunningCount(), 1u);
    // Stopped here, while the locals it points at still live.
    routines.Stop(h);
    EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, WaitResumesInTheFirstFrameThatReachesIt)
{
    struct Case
    {
        float seconds;
        float hz;
        int frames;
    };
    // The expected count is the first whole frame, at least one, whose end reaches the wait: 0.3 s
    // at 4 Hz is 1.2 frames, so 2. For 0.7 s at 60 Hz the 42 summed float steps must count as
    // having arrived despite rounding.
    const Case cases[] = {
        {0.7f, 60.0f, 42},  // exactly on a frame boundary
        {0.01f, 60.0f, 1},  // shorter than a frame: the next frame
        {0.0f, 60.0f, 1},   // never in the same frame
        {0.3f, 4.0f, 2},    // long frames overshoot
        {0.05f, 144.0f, 8}, // 7.2 frames round up
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.hz << " Hz");
        log.clear();
        routines.Start(Steps(log, {c.seconds}));
        int frames = 0;
        // Start has already logged "start", so a second entry means the wait is over. The cap of
        // 1000 turns a wait that never ends into a failed count instead of a hang.
        while (log.size() < 2 && frames < 1000)
        {
            routines.Advance(1.0f / c.hz);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(RoutineTest, SuccessiveWaitsAddUp)
{
    // A loading screen that shows one item after another with short pauses.
    routines.Start(Steps(log, {0.03f, 0.3f, 0.1f}));
    // The waits total 0.43 s. After 42 frames of 0.01 s the log holds "start" and two "after"
    // entries, and one more frame ends the routine; a frame lost between waits would make it
    // finish late.
    Run(0.42f, 100.0f);
    EXPECT_EQ(log.size(), 3u);
    routines.Advance(0.01f);
    EXPECT_EQ(log.back(), "end");
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndLoseTheirLocals)
{
    int stepsA = 0, stepsB = 0;
    bool destroyedA = false, destroyedB = false;
    const RoutineHandle a = routines.Start(EveryFrame(stepsA, destroyedA));
    const RoutineHandle b = routines.Start(EveryFrame(stepsB, destroyedB));
    routines.Stop(a);
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(routines.IsRunning(a));
    routines.Advance(0.1f);
    EXPECT_EQ(stepsA, 1);
    EXPECT_EQ(stepsB, 2);

    // Stopping a second time and stopping an empty handle must both do nothing; b is checked
    // further down to be still running.
    routines.Stop(a);
    routines.Stop(RoutineHandle{});
    const RoutineHandle reused = routines.Start(Steps(log, {1.0f}));
    routines.Stop(a);
    EXPECT_TRUE(routines.IsRunning(reused))
        << "a stale handle does not reach the routine that took its place";

    EXPECT_TRUE(routines.IsRunning(b));
    routines.StopAll();
    EXPECT_TRUE(destroyedB);
    EXPECT_EQ(routines.RunningCount(), 0u);
}

namespace
{
// The handle is taken by reference because Start returns it only after the body has reached its
// first wait. By the time the body resumes and reads self, the test has assigned it.
Routine StopsItself(Routines& routines, RoutineHandle& self, Log& log, bool& destroyed)
{
    Guard guard{&destroyed};
    co_await NextFrame();
    // Stopping the running routine must not free the frame it is executing in. The body goes on to
    // its next co_await and ends there, which is also when the guard fires.
    routines.Stop(self);
    log.push_back("runs on to its next wait");
    co_await NextFrame();
    log.push_back("never");
}

Routine StopsEverything(Routines& routines, Log& log)
{
    co_await NextFrame();
    routines.StopAll();
    log.push_back("stopped all");
    co_await NextFrame();
    log.push_back("never");
}
} // namespace

TEST_F(RoutineTest, RoutinesCanStopThemselvesAndEachOther)
{
    RoutineHandle self;
    bool destroyed = false;
    self = routines.Start(StopsItself(routines, self, log, destroyed));
    routines.Advance(0.1f);
    EXPECT_EQ(log, Log{"runs on to its next wait"});
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(routines.IsRunning(self));

    log.clear();
    int steps = 0;
    bool everyFrameDestroyed = false;
    routines.Start(StopsEverything(routines, log));
    routines.Start(EveryFrame(steps, everyFrameDestroyed));
    routines.Advance(0.1f);
    // A second frame gives both stopped routines a chance to resume by mistake; the log and the
    // step count must stay as they were.
    routines.Advance(0.1f);
    EXPECT_EQ(log, Log{"stopped all"});
    EXPECT_EQ(steps, 1) << "stopped before its turn in the same frame";
    EXPECT_TRUE(everyFrameDestroyed);
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineEndsWhenItsOwnerIsGone)
{
    Services services;
    Scene scene("Test", services);
    Node& owner = scene.CreateNode("owner");
    int steps = 0;
    bool destroyed = false;
    const RoutineHandle h = routines.Start(EveryFrame(steps, destroyed), owner.Ref());
    routines.Advance(0.1f);
    scene.Destroy(owner);
    // Destroy only marks the node. The reference given to Start empties at this flush, so the next
    // Advance finds no owner and drops the routine with steps still at 2, one from Start and one
    // from the first Advance.
    scene.FlushDestroyed();
    routines.Advance(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(routines.IsRunning(h));
    EXPECT_TRUE(destroyed);
}

namespace
{
Routine StartsAnother(Routines& routines, Log& log)
{
    co_await NextFrame();
    // The inner Start runs Steps up to its wait at once, so "start" is logged within the current
    // Advance. Even a wait of zero must not be resumed by that same pass.
    routines.Start(Steps(log, {0.0f}));
}
} // namespace

TEST_F(RoutineTest, ARoutineStartedDuringAFrameWaitsUntilTheNextOne)
{
    routines.Start(StartsAnother(routines, log));
    routines.Advance(0.1f);
    EXPECT_EQ(log, Log{"start"});
    routines.Advance(0.1f);
    EXPECT_EQ(log.back(), "end");
}
