/*
 * Checks that rumble strength and length grow with the impact, up to a strength of 1, and that
 * playing works without a device.
 */
#include <gtest/gtest.h>

#include "platform/feedback/SdlHaptics.h"

using namespace platform;

TEST(SdlHaptics, HeavierImpactsRumbleHarderAndLonger)
{
    const Impact order[] = {Impact::Light, Impact::Medium, Impact::Heavy};
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_GT(RumbleFor(order[i]).strength, RumbleFor(order[i - 1]).strength);
        EXPECT_GT(RumbleFor(order[i]).milliseconds, RumbleFor(order[i - 1]).milliseconds);
    }
    EXPECT_LE(RumbleFor(Impact::Heavy).strength, 1.0f);
}

TEST(SdlHaptics, PlaysWithOrWithoutARumbleDevice)
{
    auto haptics = OpenHaptics();
    ASSERT_TRUE(haptics);
    for (Impact impact : {Impact::Light, Impact::Medium, Impact::Heavy})
        haptics->Play(impact);
    // The cast relies on OpenHaptics returning an SdlHaptics even when no device was found.
    const auto& sdl = static_cast<const SdlHaptics&>(*haptics);
    EXPECT_EQ(sdl.HasRumble(), !sdl.DeviceName().empty());
}
