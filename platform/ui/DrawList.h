#pragma once
// What the interface asks the renderer to draw each frame, after the 3D scene:
// rectangles in screen pixels (origin bottom-left), flat-coloured or showing
// an image, with rounded corners, in back-to-front order.

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Image.h"

namespace platform
{

struct UiQuad
{
    /// Lower-left corner and size, in screen pixels.
    Vec2 position{0.0f};
    Vec2 size{0.0f};
    /// Multiplies the image (or is the colour when there is none), alpha included.
    Vec4 color{1.0f};
    /// Corner radius in pixels (0: square corners).
    float cornerRadius = 0.0f;
    /// Drawn stretched over the rectangle; nullptr draws a flat colour.
    ImagePtr image;
    /// Degrees the quad is turned anticlockwise about its centre.
    float rotation = 0.0f;
};

struct UiDrawList
{
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

} // namespace platform
