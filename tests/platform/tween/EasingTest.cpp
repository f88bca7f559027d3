/*
 * Checks Ease() by properties shared across curves, by exact values for chosen ones, and by how
 * far OutBack overshoots. The property tests walk the enum by number, so its order and the absence
 * of gaps matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Easing.h"

using namespace platform;

namespace
{
// InOutBounce has to stay the last enumerator, or curves added after it would go untested.
constexpr int CurveCount = static_cast<int>(Easing::InOutBounce) + 1;
} // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne)
{
    for (int i = 0; i < CurveCount; ++i)
    {
        const auto curve = static_cast<Easing>(i);
        EXPECT_NEAR(Ease(curve, 0.0f), 0.0f, 1e-5f) << "curve " << i;
        EXPECT_NEAR(Ease(curve, 1.0f), 1.0f, 1e-5f) << "curve " << i;
    }
}

TEST(Easing, OutIsInMirroredAndInOutJoinsBothHalves)
{
    // Families come as (in, out, in-out) after Linear. In-out back and elastic use their own constants.
    for (int in = 1; in < CurveCount; in += 3)
    {
        const auto inCurve = static_cast<Easing>(in);
        const auto outCurve = static_cast<Easing>(in + 1);
        const auto inOutCurve = static_cast<Easing>(in + 2);
        EXPECT_NEAR(Ease(inOutCurve, 0.5f), 0.5f, 1e-5f) << "curve " << in + 2;
        for (float t = 0.05f; t < 1.0f; t += 0.1f)
        {
            // The out curve is the in curve turned around: for the quadratic pair at 0.25, 1 -
            // 0.75 * 0.75 = 0.4375.
            EXPECT_NEAR(Ease(outCurve, t), 1.0f - Ease(inCurve, 1.0f - t), 1e-5f)
                << "curve " << in + 1 << " t " << t;
            if (inOutCurve != Easing::InOutBack && inOutCurve != Easing::InOutElastic)
            {
                // The first half is the in curve at double speed and half height: InOutCubic at
                // 0.25 is 0.125 / 2 = 0.0625.
                EXPECT_NEAR(Ease(inOutCurve, t / 2.0f), Ease(inCurve, t) / 2.0f, 1e-5f)
                    << "curve " << in + 2 << " t " << t;
            }
        }
    }
}

TEST(Easing, KnownValuesOfTheCurvesTheGameUses)
{
    const float pi = 3.14159265f;
    struct Case
    {
        Easing curve;
        float t;
        float expected;
    };
    // OutBack at 0.5 comes to about 1.0877, so results may pass 1 before the end.
    const Case cases[] = {
        {Easing::Linear, 0.3f, 0.3f},
        {Easing::OutQuad, 0.5f, 0.75f},
        {Easing::InQuad, 0.5f, 0.25f},
        {Easing::InCubic, 0.5f, 0.125f},
        {Easing::InOutCubic, 0.25f, 0.0625f},
        {Easing::InOutCubic, 0.75f, 0.9375f},
        {Easing::InQuint, 0.5f, 1.0f / 32.0f},
        {Easing::InSine, 0.5f, 1.0f - std::cos(pi / 4.0f)},
        {Easing::InOutSine, 0.25f, (1.0f - std::cos(pi / 4.0f)) / 2.0f},
        {Easing::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Easing::OutBack, 0.5f, 1.0f + 2.70158f * -0.125f + 1.70158f * 0.25f},
        {Easing::OutBounce, 1.0f / 2.75f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease(c.curve, c.t), c.expected, 1e-5f)
            << "curve " << static_cast<int>(c.curve) << " t " << c.t;
}

TEST(Easing, OutBackOvershootsBeforeSettling)
{
    float peak = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        peak = std::fmax(peak, Ease(Easing::OutBack, t));
    // The peak is about 1.1, near t = 0.58.
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
}
