#pragma once
// A filled rectangle: a flat colour or a picture tinted by that colour, with
// optional rounded corners. Panels, icons, badges and backgrounds.

#include "platform/math/Math.h"
#include "platform/render/Image.h"
#include "platform/scene/Component.h"

namespace platform
{

class UiImage : public ComponentOf<UiImage>
{
public:
    /// The colour, or the tint of `image`; alpha included.
    Vec4 color{1.0f};
    /// Stretched over the rectangle; empty draws the flat colour.
    ImagePtr image;
    /// Corner radius in canvas units.
    float cornerRadius = 0.0f;
};

} // namespace platform
