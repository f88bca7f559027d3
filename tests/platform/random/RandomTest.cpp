/*
 * Checks that a seeded Random keeps integers below their bound, keeps floats within both ends, and
 * repeats its sequence for an equal seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/random/Random.h"

using platform::Random;

TEST(Random, IntegersStayInHalfOpenRangeAndCoverIt)
{
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = random.Range(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty range gives 0 instead of failing, the same answer as a range holding only 0.
    EXPECT_EQ(random.Range(0), 0);
    EXPECT_EQ(random.Range(1), 0);
}

TEST(Random, FloatsStayInClosedRange)
{
    Random random(3);
    for (int i = 0; i < 2000; ++i)
    {
        const float v = random.Range(-1.0f, 2.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 2.0f);
    }
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SameSeedSameSequence)
{
    Random a(42), b(42);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(a.Range(1000), b.Range(1000));
}
