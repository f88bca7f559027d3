#pragma once
// Everything that shapes an emitter: when it emits, how many, how particles
// start, move, age and look. Every field has a default, so a definition only
// names what it changes.

#include <vector>

#include "platform/math/Math.h"

namespace platform
{

/// A value picked uniformly from a closed range for each new particle.
struct FloatRange
{
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float low, float high) : min(low), max(high) {}
};

/// A number of particles emitted at once, at `time` seconds into each cycle
/// of the emitter, repeated `cycles` times `interval` seconds apart.
struct ParticleBurst
{
    float time = 0.0f;
    int count = 10;
    /// How often it fires within a cycle; 0 repeats it to the cycle's end.
    int cycles = 1;
    float interval = 0.1f;
};

/// A point of a curve over a particle's life: `time` runs 0 (birth) to 1 (death).
struct CurveKey
{
    float time = 0.0f;
    float value = 1.0f;
};

struct ColorKey
{
    float time = 0.0f;
    Vec4 color{1.0f};
};

/// Where new particles appear and which way they set off (in the emitter's own axes).
enum class EmitShape
{
    /// Inside a ball of `radius`, in every direction (a disc and all directions in the interface).
    Sphere,
    /// From a disc of `radius` across `direction`, within `coneAngle` of it.
    Cone,
    /// Inside a box of `boxSize`, within `coneAngle` of `direction`.
    Box,
};

/// What the positions are relative to.
enum class SimulationSpace
{
    /// The emitter's node: particles move and turn along with it (its scale is ignored).
    Local,
    /// The world (or the canvas): particles stay where they were born when the emitter moves.
    World,
};

/// Which picture an emitter is drawn in.
enum class ParticleLayer
{
    /// The 3D scene under the main camera, blended with the see-through objects.
    Scene,
    /// The interface: the emitter sits on a node under a canvas, units are canvas
    /// units, and it is drawn in the canvas's order (over what its node's parents
    /// and earlier siblings drew, under what later ones draw).
    Interface,
};

/// The shape of each quad, drawn in code.
enum class ParticleSprite
{
    /// A round spot fading from the centre (sparks, dust, glow).
    SoftDot,
    /// A crisp rectangle (confetti).
    Square,
    /// A crisp round disc.
    Disc,
    /// A shaded coin: a rim, a raised face and a glint.
    Coin,
};

enum class ParticleBlend
{
    /// Ordinary see-through colour.
    Alpha,
    /// Light added to what is behind (sparks, glow).
    Additive,
};

struct ParticleSystemDef
{
    /// The most particles alive at once; new ones beyond it are not born (at most MaxParticlesLimit).
    int maxParticles = 1000;
    /// Length of one emission cycle in seconds; bursts are timed within it.
    float duration = 5.0f;
    /// Cycles repeat without end; otherwise emission stops after one.
    bool looping = true;
    /// Starts playing by itself whenever its node becomes active (and when first created).
    bool playOnAwake = true;
    /// Runs on real time, untouched by the time scale.
    bool useUnscaledTime = false;

    /// Particles per second, spread evenly over each frame.
    float rateOverTime = 0.0f;
    /// Particles per unit the emitter moves (world space only; trails).
    float rateOverDistance = 0.0f;
    std::vector<ParticleBurst> bursts;

    SimulationSpace space = SimulationSpace::Local;
    ParticleLayer layer = ParticleLayer::Scene;

    EmitShape shape = EmitShape::Cone;
    /// The axis of a cone or box, in the emitter's axes (up by default).
    Vec3 direction{0.0f, 1.0f, 0.0f};
    /// Half-angle of the spread around `direction`, in degrees.
    float coneAngle = 25.0f;
    /// Radius of the ball or of the cone's base disc.
    float radius = 0.0f;
    /// Full size of the box shape.
    Vec3 boxSize{1.0f};

    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    /// Width over height of each quad.
    float aspect = 1.0f;
    /// A random blend between `startColorA` and `startColorB`...
    Vec4 startColorA{1.0f};
    Vec4 startColorB{1.0f};
    /// ...or, when not empty, one of these picked at random (confetti colours).
    std::vector<Vec4> palette;
    /// Degrees, and degrees per second, about the view axis.
    FloatRange startRotation{0.0f};
    FloatRange angularVelocity{0.0f};
    /// Degrees per second of tumbling about the quad's upright axis (0: flat).
    FloatRange flipSpeed{0.0f};

    /// Acceleration in world (or canvas) axes, units per second squared.
    Vec3 gravity{0.0f};
    /// Share of the speed lost per second (exponential: 2 keeps e^-2 after one second).
    float drag = 0.0f;

    /// Multiplies the start colour over the life; empty keeps it.
    std::vector<ColorKey> colorOverLife;
    /// Multiplies the start size over the life; empty keeps it.
    std::vector<CurveKey> sizeOverLife;

    ParticleSprite sprite = ParticleSprite::SoftDot;
    ParticleBlend blend = ParticleBlend::Alpha;
    /// Stretches each quad along its motion on screen by this many seconds of travel
    /// and turns it that way (0: off; sparks and streaks).
    float velocityStretch = 0.0f;

    /// The hard upper bound of `maxParticles`.
    static constexpr int MaxParticlesLimit = 100000;
};

} // namespace platform
