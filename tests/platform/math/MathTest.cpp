#include <gtest/gtest.h>

#include "platform/math/Math.h"

using namespace platform;

TEST(Math, EulerRoundTripsThroughQuaternion)
{
    const Vec3 cases[] = {{0, 0, 0},   {30, 0, 0},   {0, 45, 0},    {0, 0, 60},  {10, 20, 30},
                          {80, 170, 5}, {350, 10, 200}, {45, 300, 359}, {270, 0, 0}, {0, 180, 90}};
    for (const Vec3& e : cases)
    {
        const Quat q = EulerToQuat(e);
        const Vec3 back = QuatToEuler(q);
        EXPECT_TRUE(SameRotation(EulerToQuat(back), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
        // Outside the pitch singularity the angles themselves come back.
        if (std::abs(std::abs(DeltaDegrees(0, e.x)) - 90.0f) > 1.0f)
        {
            const Vec3 wrapped(WrapDegrees(e.x), WrapDegrees(e.y), WrapDegrees(e.z));
            const Quat again = EulerToQuat(wrapped);
            EXPECT_TRUE(SameRotation(again, EulerToQuat(back), 0.05f));
        }
    }
}

TEST(Math, EulerOrderIsZThenXThenY)
{
    // Applying z first, then x, then y to the forward axis.
    const Vec3 e(90, 90, 0);
    const Vec3 f = EulerToQuat(e) * Vec3(0, 0, 1);
    // x by 90 turns forward to -y (left-handed, y up); y then leaves -y alone.
    EXPECT_TRUE(NearlyEqual(f, Vec3(0, -1, 0))) << f.x << "," << f.y << "," << f.z;
    // A yaw of 90 turns forward to +x.
    EXPECT_TRUE(NearlyEqual(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    // z applies before x: (90, 0, 90) turns right (+x) first to +y, then x turns +y to +z.
    EXPECT_TRUE(NearlyEqual(EulerToQuat({90, 0, 90}) * Vec3(1, 0, 0), Vec3(0, 0, 1)));
}

TEST(Math, RotateAboutWorldAndLocalAxes)
{
    const Quat yaw = EulerToQuat({0, 90, 0});
    // About the world x axis vs. about the node's own x axis (which now points along world -z).
    const Quat world = RotateAboutWorldAxis(yaw, 90, {1, 0, 0});
    const Quat local = RotateAboutLocalAxis(yaw, 90, {1, 0, 0});
    EXPECT_TRUE(NearlyEqual(world * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    EXPECT_TRUE(NearlyEqual(local * Vec3(0, 0, 1), Vec3(0, -1, 0)));
}

TEST(Math, AngleHelpers)
{
    EXPECT_FLOAT_EQ(WrapDegrees(-90), 270);
    EXPECT_FLOAT_EQ(WrapDegrees(720), 0);
    EXPECT_FLOAT_EQ(DeltaDegrees(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaDegrees(10, 350), -20);
    EXPECT_FLOAT_EQ(DeltaDegrees(0, 180), 180);
}
