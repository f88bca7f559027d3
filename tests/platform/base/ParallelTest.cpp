// Work spread over a few threads: every piece once, and a failure comes back to the caller.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/base/Parallel.h"

namespace
{

TEST(EachAtOnce, DoesEveryPieceOnceHoweverManyThreadsTakePart)
{
    struct Case
    {
        std::size_t count;
        std::size_t perThread;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{7, 8}, Case{7, 1}, Case{500, 4}})
    {
        SCOPED_TRACE(std::to_string(c.count) + " pieces, " + std::to_string(c.perThread) + " a thread");
        std::vector<std::atomic<int>> done(c.count);
        platform::EachAtOnce(c.count, c.perThread, [&](std::size_t i) { ++done[i]; });
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(done[i].load(), 1) << "piece " << i;
    }
}

TEST(EachAtOnce, AFailingPieceStopsThoseNotBegunAndItsErrorReachesTheCaller)
{
    // With threads, and on the calling thread alone (too few pieces for a thread of their own).
    for (const std::size_t perThread : {std::size_t(1), std::size_t(1000)})
    {
        SCOPED_TRACE(perThread == 1 ? "with threads" : "alone");
        std::vector<std::atomic<int>> done(200);
        EXPECT_THROW(platform::EachAtOnce(done.size(), perThread,
                                          [&](std::size_t i)
                                          {
                                              ++done[i];
                                              if (i == 3) throw std::runtime_error("piece 3");
                                          }),
                     std::runtime_error);
        int ran = 0;
        for (const std::atomic<int>& piece : done)
        {
            EXPECT_LE(piece.load(), 1);
            ran += piece.load();
        }
        EXPECT_EQ(done[3].load(), 1);
        // Taken in turn, alone it stops right after the failing piece.
        if (perThread != 1)
        {
            EXPECT_EQ(ran, 4);
        }
    }
}

} // namespace
