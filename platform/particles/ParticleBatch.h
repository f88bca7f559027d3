#pragma once
// Turns an emitter's live particles into the quads a renderer draws: one
// camera-facing quad each, in draw space (world units for the scene, pixels
// for the interface), coloured and sized by age. No GL here, so headless
// runs and tests can look at exactly what would be drawn.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Math.h"

namespace platform
{

class ParticleSystem;

/// One quad: its centre, its turn about the view axis (radians), half its width
/// and height along the view's right and up, and its colour (straight alpha).
struct ParticleInstance
{
    Vec3 center{0.0f};
    float rotation = 0.0f;
    Vec2 halfSize{0.0f};
    Vec4 color{1.0f};
};

/// The axes the quads face, and whether to order them far to near.
struct ParticleView
{
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 eye{0.0f};
    /// See-through particles in 3D are drawn farthest first.
    bool sortFarFirst = false;
};

class ParticleBatchBuilder
{
public:
    /// The quads of `system`'s visible particles, in the order to draw them.
    const std::vector<ParticleInstance>& Build(const ParticleSystem& system, const ParticleView& view);
    /// Centre of the last batch's quads in draw space (for ordering against other see-through things).
    Vec3 Centre() const { return centre_; }

private:
    std::vector<ParticleInstance> instances_;
    std::vector<ParticleInstance> unsorted_;
    std::vector<std::pair<float, std::uint32_t>> order_;
    Vec3 centre_{0.0f};
};

} // namespace platform
