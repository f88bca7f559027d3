#pragma once
// The few painting habits every interface picture shares: colours from hex,
// soft shadows, vertical gradients, the round glossy button and the wide
// capsule button.

#include "platform/paint/Painter.h"
#include "platform/render/Image.h"

namespace boltworks::paintkit
{

/// A colour from 0xRRGGBB.
platform::Vec4 Hex(unsigned rgb, float alpha = 1.0f);
/// The painted picture, called `name`.
platform::ImagePtr Done(const platform::paint::Painter& p, const char* name);
/// A soft shadow under a shape.
void Shadow(platform::paint::Painter& p, const platform::paint::Shape& shape, float drop, float blur,
            float alpha = 0.28f);
/// A vertical gradient from `bottom` at y0 to `top` at y1.
platform::paint::Fill Gradient(unsigned bottom, float y0, unsigned top, float y1);
/// A round glossy button (160 x 160) with a white glyph.
platform::ImagePtr RoundButton(const char* name, unsigned bottom, unsigned top, unsigned rim,
                               const platform::paint::Shape& glyph);
/// A wide capsule button (340 x 120) with a lip under it.
platform::ImagePtr WideButton(const char* name, unsigned lip, unsigned bottom, unsigned top);

} // namespace boltworks::paintkit
