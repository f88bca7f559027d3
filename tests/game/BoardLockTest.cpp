// The board's lock: free only while nobody holds it.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "board/BoardLock.h"

namespace
{

using boltworks::BoardLock;
using boltworks::LockHolder;

TEST(BoardLockTest, FreeOnlyWhileNobodyHoldsIt)
{
    using Step = std::function<void(BoardLock&)>;
    // h is captured by value because the stored Step runs after this lambda has returned.
    const auto lock = [](LockHolder h) { return Step([h](BoardLock& l) { l.Lock(h); }); };
    const auto unlock = [](LockHolder h) { return Step([h](BoardLock& l) { l.Unlock(h); }); };
    const auto write = [](bool state) { return Step([state](BoardLock& l) { l = state; }); };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        bool locked;
    };
    // Holds are per holder and not counted: Pause locked twice is free after one Unlock. A plain
    // write has a hold of its own, so with Tutorial locked, write(true) then write(false) drops
    // just that hold and the board stays locked. LevelEnd is the exception, which neither Unlock
    // nor a false write releases.
    const Case cases[] = {
        {"nobody", {}, false},
        {"one of two lets go",
         {lock(LockHolder::Booster), lock(LockHolder::Pause), unlock(LockHolder::Pause)},
         true},
        {"both let go",
         {lock(LockHolder::Booster), lock(LockHolder::Pause), unlock(LockHolder::Pause),
          unlock(LockHolder::Booster)},
         false},
        {"holding twice is holding once",
         {lock(LockHolder::Pause), lock(LockHolder::Pause), unlock(LockHolder::Pause)},
         false},
        {"letting go unheld holds nothing back", {unlock(LockHolder::Intro), lock(LockHolder::Intro)}, true},
        {"a plain write holds for nobody else",
         {lock(LockHolder::Tutorial), write(true), write(false)},
         true},
        {"a plain write alone", {write(true), write(false)}, false},
        {"the level end is not let go",
         {lock(LockHolder::LevelEnd), unlock(LockHolder::LevelEnd), write(false)},
         true},
    };
    for (const Case& c : cases)
    {
        // A new lock for each case, so no hold carries over.
        BoardLock board;
        for (const Step& step : c.steps)
            step(board);
        EXPECT_EQ(board.IsLocked(), c.locked) << c.name;
        // The conversion to bool has to agree with IsLocked().
        EXPECT_EQ(static_cast<bool>(board), c.locked) << c.name;
    }
}

} // namespace
