#pragma once
// What the interface asks the renderer to draw each frame, after the 3D scene:
// rectangles in screen pixels (origin bottom-left), flat-coloured or showing
// an image, with rounded corners, in back-to-front order, and the interface's
// particle emitters in their places among them.

#include <cstddef>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Image.h"

namespace platform
{

class ParticleSystem;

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

/// An interface emitter, drawn just before quads[beforeQuad] (after them all when it is their count).
struct UiParticles
{
    std::size_t beforeQuad = 0;
    const ParticleSystem* system = nullptr;
    /// The alpha of the groups it sits in.
    float alpha = 1.0f;
};

struct UiDrawList
{
    std::vector<UiQuad> quads;
    /// In drawing order.
    std::vector<UiParticles> particles;
    void Clear()
    {
        quads.clear();
        particles.clear();
    }
};

} // namespace platform
