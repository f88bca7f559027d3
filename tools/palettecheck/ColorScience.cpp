/*
 * Measures how different two sRGB colours look, to normal sight and under three simulated kinds of
 * dichromacy. Seen takes a colour to linear light, where the simulation is applied, then through
 * XYZ to Lab, and DeltaE2000 turns two Lab values into one distance. Both colours have to go
 * through Seen with the same Vision for that distance to describe one viewer. Mix works before
 * that step, on the sRGB values as they stand.
 */
#include "tools/palettecheck/ColorScience.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace boltworks::palette
{
namespace
{
using Matrix = std::array<std::array<double, 3>, 3>;

// The dichromacy simulations of Machado, Oliveira and Fernandes (2009), at severity 1.0, applied
// to linear sRGB. Each row sums to 1, so greys stay grey.
constexpr Matrix Protanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix Deuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix Tritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Linear sRGB to CIE XYZ, and the D65 white point, both from the sRGB standard.
constexpr Matrix LinearToXyz = {{{0.4124564, 0.3575761, 0.1804375},
                                 {0.2126729, 0.7151522, 0.0721750},
                                 {0.0193339, 0.1191920, 0.9503041}}};
// Equals the row sums of LinearToXyz, so sRGB white gives three ratios of 1 and comes out as L 100
// with a and b at 0, but for rounding.
constexpr std::array<double, 3> White = {0.95047, 1.0, 1.08883};

double ToLinear(double c)
{
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& v)
{
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

// The straight part near black replaces the cube root, whose slope grows without limit at 0. Both
// parts give 6/29 where they meet, and t = 0 gives 4/29, which makes L exactly 116 * 4/29 - 16 =
// 0.
double LabCurve(double t)
{
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3.0 * delta * delta) + 4.0 / 29.0;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Hue angle in degrees, 0-360; 0 for a colour without chroma.
double Hue(double b, double a)
{
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = std::atan2(b, a) * 180.0 / std::numbers::pi;
    return h < 0.0 ? h + 360.0 : h;
}
} // namespace

std::string_view VisionName(Vision vision)
{
    switch (vision)
    {
    case Vision::Normal:
        return "normal";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    return "normal";
}

Lab Seen(const Srgb& color, Vision vision)
{
    std::array<double, 3> linear = {ToLinear(color.R), ToLinear(color.G), ToLinear(color.B)};
    if (vision != Vision::Normal)
    {
        // Whatever is not matched by name ends up as tritanopia, so a new Vision needs its own
        // case here.
        const Matrix& m = vision == Vision::Protanopia     ? Protanopia
                          : vision == Vision::Deuteranopia ? Deuteranopia
                                                           : Tritanopia;
        // A simulated colour can leave the screen's gamut; the screen shows it clipped.
        linear = Apply(m, linear);
        for (double& c : linear)
            c = std::clamp(c, 0.0, 1.0);
    }
    const std::array<double, 3> xyz = Apply(LinearToXyz, linear);
    const double fx = LabCurve(xyz[0] / White[0]);
    const double fy = LabCurve(xyz[1] / White[1]);
    const double fz = LabCurve(xyz[2] / White[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// CIEDE2000 as the CIE defines it (with the corrections Sharma, Wu and Dalal set out in 2005 for
// the hue mean and difference), parametric factors 1.
double DeltaE2000(const Lab& x, const Lab& y)
{
    constexpr double pow25to7 = 6103515625.0; // 25^7
    const double c1 = std::hypot(x.A, x.B);
    const double c2 = std::hypot(y.A, y.B);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis for colours near grey: g is almost 0.5 at very low chroma, about 0.146
    // at a mean chroma of 25, and falls towards 0 for vivid colours.
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25to7)));
    const double a1 = (1.0 + g) * x.A;
    const double a2 = (1.0 + g) * y.A;
    const double cp1 = std::hypot(a1, x.B);
    const double cp2 = std::hypot(a2, y.B);
    const double h1 = Hue(x.B, a1);
    const double h2 = Hue(y.B, a2);

    const double dL = y.L - x.L;
    const double dC = cp2 - cp1;
    double dh = 0.0;
    if (cp1 * cp2 != 0.0)
    {
        dh = h2 - h1;
        // Goes the short way round the circle: from 350 to 10 degrees the raw difference is -340,
        // which becomes 20.
        if (dh > 180.0)
            dh -= 360.0;
        else if (dh < -180.0)
            dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));

    const double lMean = (x.L + y.L) / 2.0;
    const double cpMean = (cp1 + cp2) / 2.0;
    // A grey has hue 0, so when one colour has no chroma the plain sum is already the other's hue.
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0.0)
    {
        // Hues more than 180 apart are averaged across 0: 350 and 10 give (360 - 360) / 2 = 0, not
        // 180.
        if (std::abs(h1 - h2) <= 180.0)
            hMean = (h1 + h2) / 2.0;
        else
            hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                     0.32 * std::cos(Radians(3.0 * hMean + 6.0)) -
                     0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rC = 2.0 * std::sqrt(cpMean7 / (cpMean7 + pow25to7));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sL = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sC = 1.0 + 0.045 * cpMean;
    const double sH = 1.0 + 0.015 * cpMean * t;
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    // The rT term can be negative, so the sum is held at 0 in case rounding takes it below, where
    // the root would be NaN.
    return std::sqrt(std::max(0.0, l * l + c * c + h * h + rT * c * h));
}

// `t` is not limited: 0 gives `from`, 1 gives `to`, and values outside run past the ends.
Srgb Mix(const Srgb& from, const Srgb& to, double t)
{
    return {from.R + (to.R - from.R) * t, from.G + (to.G - from.G) * t, from.B + (to.B - from.B) * t};
}

} // namespace boltworks::palette
