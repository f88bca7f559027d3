/*
 * Maps time progress to eased progress by pure arithmetic, with no stored state. Ease splits the
 * enumerator into a family and a variant. In holds the rising shape of each family, the out
 * variant is that shape turned half a circle, and InOut joins both halves at t = 0.5, with
 * separate formulas for Back and Elastic.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace platform
{

namespace
{
constexpr float Pi = 3.14159265358979f;
constexpr float BackOvershoot = 1.70158f;

// The order must match the triples in Easing, because Ease casts a number to this type: OutCubic
// is 8, so index 7 gives family 2 (Cubic) and variant 1 (out).
enum class Family
{
    Sine,
    Quad,
    Cubic,
    Quart,
    Quint,
    Expo,
    Circ,
    Back,
    Elastic,
    Bounce,
};

// Four parabolas, each shifted to its own centre and raised so that neighbours meet at 1: at t =
// 1/d the first gives 1, and the second gives 0.25 + 0.75.
float OutBounce(float t)
{
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// The "in" shape of each family; the "out" and "in-out" shapes are built from it.
float In(Family family, float t)
{
    switch (family)
    {
    case Family::Sine:
        return 1.0f - std::cos(t * Pi / 2.0f);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        // The power alone would give about 0.001 at 0, so the start is pinned.
        return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Family::Circ:
        return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Family::Back:
        return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
    case Family::Elastic:
        if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * Pi / 3.0f));
    case Family::Bounce:
        return 1.0f - OutBounce(1.0f - t);
    }
    return t;
}

float InOut(Family family, float t)
{
    // The usual in-out back and elastic curves use their own, softer constants.
    if (family == Family::Back)
    {
        constexpr float c = BackOvershoot * 1.525f;
        const float u = 2.0f * t;
        if (t < 0.5f) return u * u * ((c + 1.0f) * u - c) / 2.0f;
        const float v = u - 2.0f;
        return (v * v * ((c + 1.0f) * v + c) + 2.0f) / 2.0f;
    }
    if (family == Family::Elastic)
    {
        if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
        constexpr float c = 2.0f * Pi / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -std::pow(2.0f, 20.0f * t - 10.0f) * s / 2.0f
                        : std::pow(2.0f, -20.0f * t + 10.0f) * s / 2.0f + 1.0f;
    }
    return t < 0.5f ? In(family, 2.0f * t) / 2.0f : 1.0f - In(family, 2.0f - 2.0f * t) / 2.0f;
}
} // namespace

float Ease(Easing curve, float t)
{
    // Linear has no triple: it would give index -1 below and end in the in-out branch.
    if (curve == Easing::Linear) return t;
    // Enumerators come in (in, out, in-out) triples per family, after Linear.
    const int index = static_cast<int>(curve) - 1;
    const auto family = static_cast<Family>(index / 3);
    switch (index % 3)
    {
    case 0:
        return In(family, t);
    case 1:
        return 1.0f - In(family, 1.0f - t);
    default:
        return InOut(family, t);
    }
}

} // namespace platform
