#pragma once
// The few painting habits every interface picture shares: colours from hex,
// soft shadows, vertical gradients, the round glossy button and the wide
// capsule button; and the density pictures are painted at, so each is painted
// once at the size it is shown on this screen and shared by every scene. A set
// holds its pictures' sizes at once and each picture is painted the first time
// it is drawn (or its pixels are read): a run without a window paints none.

#include <functional>
#include <memory>
#include <string>

#include "platform/paint/Painter.h"
#include "platform/render/Image.h"

namespace boltworks::paintkit
{

/// Pictures are drawn in canvas units; a set is painted at `density` screen pixels per unit,
/// rounded up to an eighth (so nearby window sizes share one set) within [1/4, 4].
float PaintDensity(float density);
/// A picture called `name` of `width` x `height` canvas units at the density of the set being
/// made, that `draw` paints the first time it is drawn or its pixels are read.
platform::ImagePtr Painted(std::string name, int width, int height,
                           std::function<void(platform::paint::Painter&)> draw);

/// `image` painted at `density` (rounded as PaintDensity does) when Painted made it at another
/// density: the same picture made again for a screen that changed size, shared by every caller
/// that asks for that density while anything holds it. Any other picture comes back as it is.
platform::ImagePtr AtDensity(const platform::ImagePtr& image, float density);

namespace detail
{
/// The density Painted pictures are made at while a set is made (1 otherwise).
void SetSheetDensity(float density);
} // namespace detail

/// The set `paint` makes at `density`, made at the first call for that density and kept until
/// another density is asked for (the scenes' widgets keep the pictures they show); its pictures
/// are painted when first drawn.
template <class Set> const Set& PaintedAt(float density, Set (*paint)())
{
    struct Kept
    {
        float density = 0.0f;
        std::unique_ptr<Set> set;
    };
    static Kept kept;
    const float wanted = PaintDensity(density);
    if (!kept.set || kept.density != wanted)
    {
        detail::SetSheetDensity(wanted);
        kept.set = std::make_unique<Set>(paint());
        detail::SetSheetDensity(1.0f);
        kept.density = wanted;
    }
    return *kept.set;
}

/// A colour from 0xRRGGBB.
platform::Vec4 Hex(unsigned rgb, float alpha = 1.0f);
/// A soft shadow under a shape.
void Shadow(platform::paint::Painter& p, const platform::paint::Shape& shape, float drop, float blur,
            float alpha = 0.28f);
/// `rgb` darkened towards black (k < 1) or lightened towards white (k > 1), as 0xRRGGBB.
unsigned Shade(unsigned rgb, float k);
/// A vertical gradient from `bottom` at y0 to `top` at y1.
platform::paint::Fill Gradient(unsigned bottom, float y0, unsigned top, float y1);
/// A round glossy button (160 x 160) with a white glyph.
platform::ImagePtr RoundButton(const char* name, unsigned bottom, unsigned top, unsigned rim,
                               const platform::paint::Shape& glyph);
/// A wide capsule button (340 x 120) with a lip under it.
platform::ImagePtr WideButton(const char* name, unsigned lip, unsigned bottom, unsigned top);

} // namespace boltworks::paintkit
