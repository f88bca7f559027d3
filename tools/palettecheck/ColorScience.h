#pragma once
// How far apart two colours look, to people with full colour vision and to people with one of the
// three common dichromacies. Colours come in as sRGB components in 0-1.

#include <array>
#include <string_view>

namespace boltworks::palette
{

/// An sRGB colour, components in 0-1 (as the content files write them).
struct Srgb
{
    double R = 0.0;
    double G = 0.0;
    double B = 0.0;
};

/// A colour in CIELAB (D65 white): lightness 0-100 and the two opponent axes.
struct Lab
{
    double L = 0.0;
    double A = 0.0;
    double B = 0.0;
};

/// Full colour vision and the three dichromacies: no long-wavelength cones (protanopia), no
/// medium (deuteranopia), no short (tritanopia).
enum class Vision
{
    Normal,
    Protanopia,
    Deuteranopia,
    Tritanopia,
};

inline constexpr std::array<Vision, 4> Visions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                  Vision::Tritanopia};

/// "normal", "protanopia", "deuteranopia", "tritanopia".
std::string_view VisionName(Vision vision);

/// The colour as `vision` sees it, in CIELAB.
Lab Seen(const Srgb& color, Vision vision);

/// The CIEDE2000 difference of two colours (about 1 is the smallest step a person notices side by
/// side; above 10 the two read as different colours at a glance).
double DeltaE2000(const Lab& x, const Lab& y);

/// An sRGB colour linearly mixed towards another (as the interface's gradients are painted).
Srgb Mix(const Srgb& from, const Srgb& to, double t);

} // namespace boltworks::palette
