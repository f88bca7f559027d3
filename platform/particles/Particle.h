#pragma once
// One live particle as an emitter simulates it. Game code may read these out
// of an emitter, change them and write them back (a coin flight pulls coins
// towards a point this way).

#include "platform/math/Math.h"

namespace platform
{

struct Particle
{
    /// In the emitter's simulation space: world units (scene) or canvas units
    /// (interface), relative to the emitter itself in local space.
    Vec3 position{0.0f};
    /// Units per second, in the same space.
    Vec3 velocity{0.0f};
    /// Seconds left; a particle at 0 or below is gone at the next step.
    float remainingLifetime = 0.0f;
    /// Seconds it was born with.
    float startLifetime = 0.0f;
    /// Height of its quad at birth (the size over life multiplies it).
    float startSize = 1.0f;
    /// Colour at birth, straight alpha (the colour over life multiplies it).
    Vec4 startColor{1.0f};
    /// Turn about the view axis, in degrees, and its speed in degrees per second.
    float rotation = 0.0f;
    float angularVelocity = 0.0f;
    /// Turn about the quad's own upright axis (a tumbling flake shows its edge), and its speed.
    float flip = 0.0f;
    float flipSpeed = 0.0f;

    /// 0 at birth, 1 at the end of its life.
    float NormalizedAge() const
    {
        if (startLifetime <= 0.0f) return 1.0f;
        const float age = 1.0f - remainingLifetime / startLifetime;
        return age < 0.0f ? 0.0f : (age > 1.0f ? 1.0f : age);
    }
};

} // namespace platform
