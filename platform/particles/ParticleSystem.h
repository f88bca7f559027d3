#pragma once
// A particle emitter on a node: bursts and steady emission over a timeline,
// particles that move, turn, age and fade, and a way for game code to read the
// live particles out and write them back. It simulates in its after-frame
// hook on the frame time, drawing its randomness from a stream seeded once by
// the scene's shared Random, so headless runs repeat; a renderer, when there
// is one, draws what it holds.

#include <cstdint>
#include <vector>

#include "platform/particles/Particle.h"
#include "platform/particles/ParticleSystemDef.h"
#include "platform/random/Random.h"
#include "platform/scene/Component.h"

namespace platform
{

/// How simulation space maps to the picture the emitter is drawn in (world
/// units for the scene, screen pixels for the interface).
struct ParticleDrawFrame
{
    Mat4 toDraw{1.0f};
    /// Multiplies particle sizes.
    float sizeScale = 1.0f;
};

class ParticleSystem : public ComponentOf<ParticleSystem>
{
public:
    explicit ParticleSystem(ParticleSystemDef def = {});

    const ParticleSystemDef& Def() const { return def_; }
    /// Replaces the definition; live particles stay, new ones follow it.
    void SetDef(ParticleSystemDef def);
    int MaxParticles() const { return def_.maxParticles; }
    /// Changes the cap; the youngest particles beyond it go at once.
    void SetMaxParticles(int count);

    /// Starts the timeline from its beginning, unless it is emitting already.
    void Play();
    /// Stops emitting; the live particles finish their lives, or go at once with `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Clears and plays from the beginning.
    void Restart();
    /// Emits `count` particles now, whether or not it is playing.
    void Emit(int count);

    /// True while the timeline emits (playing and not past a non-looping cycle).
    bool IsEmitting() const { return emitting_; }
    /// True while it emits or any particle lives.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }

    /// Copies the live particles, oldest first, into the front of `out`, growing it when it
    /// is shorter (it never shrinks); returns how many there are.
    int GetParticles(std::vector<Particle>& out) const;
    /// Makes the first `count` entries of `particles` the live ones (clamped to the array and
    /// the cap); those whose remaining lifetime is not above 0 are dropped.
    void SetParticles(const std::vector<Particle>& particles, int count);
    /// The live particles, oldest first.
    const std::vector<Particle>& Particles() const { return particles_; }

    /// Advances the emitter by `seconds`; its after-frame hook does this with the frame time.
    void Simulate(float seconds);

    /// How to draw the particles now.
    ParticleDrawFrame DrawFrame() const;
    /// A world point in simulation space (scene emitters).
    Vec3 WorldToSimulation(const Vec3& world) const;
    /// A screen pixel (origin bottom-left) in simulation space (interface emitters).
    Vec3 PixelToSimulation(const Vec2& pixel) const;

    /// Set by the canvas at every layout pass (interface emitters): the centre of the node's
    /// rectangle in pixels, the canvas's pixels per unit, and the node's pixels per unit
    /// (the canvas scale times the scale of its node and its parents). An interface emitter
    /// shown after this frame's layout waits one frame for it before it starts.
    void PlaceInInterface(const Vec2& centrePixel, float canvasScale, const Vec2& nodeScale);
    /// True once a canvas has placed this interface emitter.
    bool IsPlacedInInterface() const { return placement_.placed; }

    void AfterFrame() override;
    /// A copy of a template starts empty and stopped, with a stream of its own.
    void RemapReferences(const CloneMap& map) override;

private:
    struct Placement
    {
        bool placed = false;
        /// The frame of the latest layout pass that placed it.
        std::uint64_t frame = 0;
        Vec2 centrePixel{0.0f};
        float canvasScale = 1.0f;
        Vec2 nodeScale{1.0f};
    };
    /// The emitter's point and axes in simulation space.
    struct Origin
    {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    Origin CurrentOrigin() const;
    /// Where the node is in the world (or the canvas), for emission by distance.
    Vec3 TravelPoint() const;
    Vec3 SimulationGravity() const;
    void EnsureSeeded();
    /// Starts when first run, and afresh when its node is shown again.
    void Wake(bool shownAgain);
    Particle NewParticle(const Origin& origin);
    /// Births one particle `age` seconds before the end of the step, at `along` (0..1) of the way
    /// from the step's first origin to its last.
    bool Birth(float age, float along, const Origin& from, const Origin& to);
    void Advance(Particle& p, float seconds, const Vec3& gravity) const;
    /// Emission over the timeline span [t0, t1) of one step.
    void EmitOverStep(double t0, double t1, const Origin& from, const Origin& to, float travelled);
    /// Bursts due in [t0, end); births before `oldest` would be dead by `t1`, the step's end.
    void EmitBursts(double t0, double end, double t1, double oldest, const Origin& from, const Origin& to);
    void DropDead();

    ParticleSystemDef def_;
    std::vector<Particle> particles_;
    Random random_{1};
    bool seeded_ = false;
    bool emitting_ = false;
    /// Seconds since Play.
    double time_ = 0.0;
    float rateCarry_ = 0.0f;
    float distanceCarry_ = 0.0f;
    bool hasLastOrigin_ = false;
    Origin lastOrigin_;
    Vec3 lastTravelPoint_{0.0f};
    /// Gravity in simulation space for the step under way.
    Vec3 stepGravity_{0.0f};
    /// The frame of the latest after-frame hook (0: none yet), to see the node come back.
    std::uint64_t lastFrame_ = 0;
    /// Particles that were live at the end of the latest step.
    std::size_t settled_ = 0;
    /// Shown again and not started yet; an interface emitter may wait one frame for its layout.
    bool wakePending_ = false;
    bool waitedForLayout_ = false;
    bool shownAgain_ = false;
    Placement placement_;
};

} // namespace platform
