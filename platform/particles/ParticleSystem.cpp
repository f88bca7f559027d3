/*
 * Runs an emitter over a timeline. The frame hook works out whether the node has just appeared or
 * come back, wakes the emitter if so, and then simulates the frame's time. A step moves and prunes
 * the particles already living, then births whatever falls due in the span it covers, ageing each
 * newborn from its own moment to the step's end. Particles are held in simulation space, which is
 * either the node's own frame or the world or canvas; the draw frame maps that to the picture, and
 * its inverse brings outside points back. Definitions are put in range on entry, and the stepping
 * code relies on that.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace platform
{

namespace
{
// Shortest cycle and burst spacing, so a zero never makes a timeline fire without end.
constexpr double MinDuration = 0.001;
constexpr double MinInterval = 0.001;
constexpr float TwoPi = 6.2831853f;

float Finite(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Each end is repaired on its own and the two are not put in order, so later code must not take
// min to be the smaller.
FloatRange Finite(FloatRange r)
{
    return FloatRange(Finite(r.min, 0.0f), Finite(r.max, 0.0f));
}

/// The definition with every number in a range the simulation can live with.
ParticleSystemDef Normalized(ParticleSystemDef def)
{
    def.maxParticles = std::clamp(def.maxParticles, 0, ParticleSystemDef::MaxParticlesLimit);
    // The burst code divides by the duration to find the cycle, so it must stay above zero.
    def.duration = std::max(Finite(def.duration, 0.0f), float(MinDuration));
    def.rateOverTime = std::max(Finite(def.rateOverTime, 0.0f), 0.0f);
    def.rateOverDistance = std::max(Finite(def.rateOverDistance, 0.0f), 0.0f);
    def.coneAngle = std::clamp(Finite(def.coneAngle, 0.0f), 0.0f, 180.0f);
    def.radius = std::max(Finite(def.radius, 0.0f), 0.0f);
    // A NaN fails the first comparison and an infinity the second; both fall back to a square
    // quad.
    def.aspect = def.aspect > 0.0f && std::isfinite(def.aspect) ? def.aspect : 1.0f;
    def.drag = std::max(Finite(def.drag, 0.0f), 0.0f);
    def.velocityStretch = std::max(Finite(def.velocityStretch, 0.0f), 0.0f);
    def.startLifetime = Finite(def.startLifetime);
    def.startSpeed = Finite(def.startSpeed);
    def.startSize = Finite(def.startSize);
    def.startRotation = Finite(def.startRotation);
    def.angularVelocity = Finite(def.angularVelocity);
    def.flipSpeed = Finite(def.flipSpeed);
    // A time that isn't finite would defeat the comparisons that place a burst in a step and end
    // its repeats.
    std::erase_if(def.bursts, [](const ParticleBurst& b) { return b.count <= 0 || !std::isfinite(b.time); });
    // The evaluators walk the keys in time order. A stable sort keeps keys with equal times as
    // they were given, so two keys at 0.5 make a hard step from the first value to the second.
    std::stable_sort(def.colorOverLife.begin(), def.colorOverLife.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(def.sizeOverLife.begin(), def.sizeOverLife.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    return def;
}

/// Two unit vectors across `axis` (unit), so that (t1, t2, axis) is a right-angled frame.
void Across(const Vec3& axis, Vec3& t1, Vec3& t2)
{
    // A helper nearly parallel to the axis would give a cross product close to zero, which can't
    // be normalised; near the vertical the x axis is used instead.
    const Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    t1 = glm::normalize(glm::cross(helper, axis));
    t2 = glm::cross(axis, t1);
}
} // namespace

ParticleSystem::ParticleSystem(ParticleSystemDef def) : def_(Normalized(std::move(def))) {}

void ParticleSystem::SetDef(ParticleSystemDef def)
{
    def_ = Normalized(std::move(def));
    // Births are appended, so cutting the tail removes the youngest.
    if (particles_.size() > std::size_t(def_.maxParticles)) particles_.resize(std::size_t(def_.maxParticles));
    settled_ = std::min(settled_, particles_.size());
}

// Goes through SetDef so the new cap is clamped and the surplus trimmed in one place; a negative
// count becomes 0 and empties the emitter.
void ParticleSystem::SetMaxParticles(int count)
{
    ParticleSystemDef def = def_;
    def.maxParticles = count;
    SetDef(std::move(def));
}

void ParticleSystem::Play()
{
    // Callers that want a fresh start while emitting must clear the flag first, as Restart and
    // Wake do. After a Stop there is no resuming: the timeline and both carries begin at zero
    // again.
    if (emitting_) return;
    emitting_ = true;
    time_ = 0.0;
    rateCarry_ = 0.0f;
    distanceCarry_ = 0.0f;
    // The next step takes its own origin as the starting point, so moving the node while stopped
    // causes no births along that path.
    hasLastOrigin_ = false;
}

void ParticleSystem::Stop(bool clear)
{
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear()
{
    particles_.clear();
    settled_ = 0;
}

void ParticleSystem::Restart()
{
    Clear();
    emitting_ = false;
    Play();
}

void ParticleSystem::Emit(int count)
{
    const Origin origin = CurrentOrigin();
    stepGravity_ = SimulationGravity();
    // Age 0 and the same origin at both ends put each particle at the emitter's present place with
    // its whole life ahead. The loop ends at the cap, since further births would fail as well.
    for (int i = 0; i < count; ++i)
        if (!Birth(0.0f, 1.0f, origin, origin)) break;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const
{
    // Entries past the returned count keep whatever they held, so callers must go by the count and
    // not by the vector's size.
    if (out.size() < particles_.size()) out.resize(particles_.size());
    std::copy(particles_.begin(), particles_.end(), out.begin());
    return int(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count)
{
    const std::size_t n =
        std::min({std::size_t(std::max(count, 0)), particles.size(), std::size_t(def_.maxParticles)});
    particles_.assign(particles.begin(), particles.begin() + std::ptrdiff_t(n));
    DropDead();
    // Written-back particles count as emitted since the last step, so Wake keeps them if the node
    // is shown again before the next one.
    settled_ = 0;
}

ParticleSystem::Origin ParticleSystem::CurrentOrigin() const
{
    // In local space the emitter is the origin by definition; the node's motion comes in when
    // drawing, through DrawFrame.
    if (def_.space == SimulationSpace::Local) return Origin{};
    if (def_.layer == ParticleLayer::Interface)
        return Origin{Vec3(placement_.centrePixel / placement_.canvasScale, 0.0f),
                      Quat(1.0f, 0.0f, 0.0f, 0.0f)};
    return Origin{GetNode().Position(), GetNode().Rotation()};
}

// Unlike CurrentOrigin this ignores the simulation space: a local emitter's origin stays at zero,
// yet its node's travel must still count towards emission by distance.
Vec3 ParticleSystem::TravelPoint() const
{
    if (def_.layer == ParticleLayer::Interface)
        return Vec3(placement_.centrePixel / placement_.canvasScale, 0.0f);
    return GetNode().Position();
}

Vec3 ParticleSystem::SimulationGravity() const
{
    // Gravity pulls along the world's axes even when the particles ride on a turning node.
    if (def_.space == SimulationSpace::Local && def_.layer == ParticleLayer::Scene)
        return glm::inverse(GetNode().Rotation()) * def_.gravity;
    return def_.gravity;
}

ParticleDrawFrame ParticleSystem::DrawFrame() const
{
    const bool local = def_.space == SimulationSpace::Local;
    if (def_.layer == ParticleLayer::Scene)
    {
        if (!local) return ParticleDrawFrame{};
        // The node's scale is left out: only its position and rotation carry local particles.
        return ParticleDrawFrame{Compose(GetNode().Position(), GetNode().Rotation(), Vec3(1.0f)), 1.0f};
    }
    if (!local)
    {
        // Undoes the division in CurrentOrigin: a centre at pixel 300 with canvas scale 2 is
        // simulated at 150 and drawn at 300 again.
        const float k = placement_.canvasScale;
        return ParticleDrawFrame{glm::scale(Mat4(1.0f), Vec3(k, k, 1.0f)), k};
    }
    const Vec2 k = placement_.nodeScale;
    const Mat4 m = glm::scale(glm::translate(Mat4(1.0f), Vec3(placement_.centrePixel, 0.0f)), Vec3(k, 1.0f));
    // Sizes take the smaller scale without its sign, so a mirrored node still has visible quads: a
    // scale of (2, -3) moves points by both factors but multiplies sizes by 2.
    return ParticleDrawFrame{m, std::min(std::abs(k.x), std::abs(k.y))};
}

Vec3 ParticleSystem::WorldToSimulation(const Vec3& world) const
{
    return Vec3(glm::inverse(DrawFrame().toDraw) * Vec4(world, 1.0f));
}

Vec3 ParticleSystem::PixelToSimulation(const Vec2& pixel) const
{
    return Vec3(glm::inverse(DrawFrame().toDraw) * Vec4(pixel, 0.0f, 1.0f));
}

void ParticleSystem::PlaceInInterface(const Vec2& centrePixel, float canvasScale, const Vec2& nodeScale)
{
    placement_.placed = true;
    const Time* time = GetScene().Find<Time>();
    // The frame number lets AfterFrame tell whether this frame's layout has already placed the
    // emitter.
    placement_.frame = time ? time->FrameCount() : 0;
    placement_.centrePixel = centrePixel;
    placement_.canvasScale = canvasScale > 0.0f ? canvasScale : 1.0f;
    // A node squashed flat draws nothing, but its frame must stay invertible.
    placement_.nodeScale = Vec2(std::abs(nodeScale.x) > 1e-6f ? nodeScale.x : 1e-6f,
                                std::abs(nodeScale.y) > 1e-6f ? nodeScale.y : 1e-6f);
}

// Called from Birth once there is room, so an emitter that makes nothing takes nothing from the
// shared generator. Without a shared one the stream keeps its initial seed.
void ParticleSystem::EnsureSeeded()
{
    if (seeded_) return;
    seeded_ = true;
    // One seed from the shared generator: the emitter's own draws never shift the game's sequence.
    if (Random* shared = GetScene().Find<Random>())
    {
        // Two separate statements fix the order of the draws; the second is shifted by 31 bits to
        // sit above the first.
        const auto low = std::uint64_t(shared->Range(0, INT_MAX));
        const auto high = std::uint64_t(shared->Range(0, INT_MAX));
        random_.Seed(low | (high << 31));
    }
}

// Draws a whole particle from the emitter's own stream. The order and number of draws decide every
// later particle, so adding or moving one changes what a given seed produces.
Particle ParticleSystem::NewParticle(const Origin& origin)
{
    const auto pick = [this](FloatRange r) { return random_.Range(r.min, r.max); };
    const bool planar = def_.layer == ParticleLayer::Interface;
    Vec3 axis = def_.direction;
    if (planar) axis.z = 0.0f;
    // A zero direction, or one left empty by dropping z for the interface, falls back to straight
    // up.
    axis = glm::dot(axis, axis) > 1e-12f ? glm::normalize(axis) : Vec3(0.0f, 1.0f, 0.0f);

    Vec3 offset(0.0f), direction(axis);
    const float spread = glm::radians(def_.coneAngle);
    if (planar)
    {
        const Vec2 across(-axis.y, axis.x);
        if (def_.shape == EmitShape::Sphere)
        {
            const float angle = random_.Range(0.0f, TwoPi);
            direction = Vec3(std::cos(angle), std::sin(angle), 0.0f);
            // The square root spreads points evenly over the disc's area: a draw of 0.25 lands at
            // half the radius, inside which lies a quarter of the area.
            offset = direction * (def_.radius * std::sqrt(random_.Range(0.0f, 1.0f)));
        }
        else
        {
            const float angle = random_.Range(-spread, spread);
            direction = Vec3(axis.x * std::cos(angle) - axis.y * std::sin(angle),
                             axis.x * std::sin(angle) + axis.y * std::cos(angle), 0.0f);
            if (def_.shape == EmitShape::Cone)
                offset = Vec3(across * random_.Range(-def_.radius, def_.radius), 0.0f);
            else
                offset = Vec3(random_.Range(-0.5f, 0.5f) * def_.boxSize.x,
                              random_.Range(-0.5f, 0.5f) * def_.boxSize.y, 0.0f);
        }
    }
    else if (def_.shape == EmitShape::Sphere)
    {
        // A uniform height and a uniform angle together give directions spread evenly over the
        // sphere.
        const float z = random_.Range(-1.0f, 1.0f), angle = random_.Range(0.0f, TwoPi);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = Vec3(ring * std::cos(angle), ring * std::sin(angle), z);
        // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands at
        // half the radius.
        offset = direction * (def_.radius * std::cbrt(random_.Range(0.0f, 1.0f)));
    }
    else
    {
        Vec3 t1, t2;
        Across(axis, t1, t2);
        // Uniform over the cap of directions within the cone's half-angle.
        const float cosTheta = random_.Range(std::cos(spread), 1.0f), angle = random_.Range(0.0f, TwoPi);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        direction = (t1 * std::cos(angle) + t2 * std::sin(angle)) * sinTheta + axis * cosTheta;
        if (def_.shape == EmitShape::Cone)
        {
            // The point on the base disc is drawn apart from the direction, so a particle may
            // start on one side and fly towards the other.
            const float at = random_.Range(0.0f, TwoPi);
            offset = (t1 * std::cos(at) + t2 * std::sin(at)) *
                     (def_.radius * std::sqrt(random_.Range(0.0f, 1.0f)));
        }
        else
            offset =
                Vec3(random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)) *
                def_.boxSize;
    }

    Particle p;
    p.position = origin.position + origin.rotation * offset;
    p.velocity = origin.rotation * direction * pick(def_.startSpeed);
    // A lifetime of 0 is allowed here; Birth then discards the particle.
    p.startLifetime = p.remainingLifetime = std::max(pick(def_.startLifetime), 0.0f);
    p.startSize = std::max(pick(def_.startSize), 0.0f);
    if (!def_.palette.empty())
        p.startColor = def_.palette[std::size_t(random_.Range(int(def_.palette.size())))];
    else
        p.startColor = glm::mix(def_.startColorA, def_.startColorB, random_.Range(0.0f, 1.0f));
    p.rotation = pick(def_.startRotation);
    p.angularVelocity = pick(def_.angularVelocity);
    p.flipSpeed = pick(def_.flipSpeed);
    // Tumbling flakes start out of step with each other.
    if (def_.flipSpeed.min != 0.0f || def_.flipSpeed.max != 0.0f) p.flip = random_.Range(0.0f, 360.0f);
    return p;
}

// False means the cap is reached, which callers take as the signal to stop. A particle that is
// already dead after ageing is not stored but still returns true, so the births after it go on.
bool ParticleSystem::Birth(float age, float along, const Origin& from, const Origin& to)
{
    if (particles_.size() >= std::size_t(def_.maxParticles)) return false;
    EnsureSeeded();
    Origin origin = to;
    if (along < 1.0f)
        origin = Origin{glm::mix(from.position, to.position, along),
                        glm::slerp(from.rotation, to.rotation, along)};
    Particle p = NewParticle(origin);
    // Catches up from the moment of birth to the step's end, because Simulate has moved the older
    // particles before any birth.
    Advance(p, age, stepGravity_);
    if (p.remainingLifetime > 0.0f) particles_.push_back(p);
    return true;
}

void ParticleSystem::Advance(Particle& p, float seconds, const Vec3& gravity) const
{
    // Velocity changes before position, so the move uses the new velocity. The exponential keeps
    // drag from reversing the motion however long the step: drag 2 over 0.5 seconds leaves about
    // 37 percent.
    p.velocity += gravity * seconds;
    if (def_.drag > 0.0f) p.velocity *= std::exp(-def_.drag * seconds);
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
    p.flip += p.flipSpeed * seconds;
    p.remainingLifetime -= seconds;
}

// The negated comparison also removes particles whose lifetime is NaN, which game code could write
// back.
void ParticleSystem::DropDead()
{
    // Keeps birth order, so the oldest stay first.
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
}

void ParticleSystem::EmitOverStep(double t0, double t1, const Origin& from, const Origin& to, float travelled)
{
    const double dt = t1 - t0;
    // A one-shot timeline stops births at its duration, but ages are still measured to t1, so its
    // last particles are as old as they should be at the step's end.
    const double end = def_.looping ? t1 : std::min(t1, double(def_.duration));
    // Particles born before this moment would be dead by the step's end: they are never made.
    const double oldest = t1 - std::max(def_.startLifetime.min, def_.startLifetime.max);
    const auto born = [&](double at)
    {
        // The share of the step gone by at this moment, used to place the birth between the two
        // origins; a step of no length uses the last one.
        const float along = dt > 0.0 ? float((at - t0) / dt) : 1.0f;
        return Birth(float(t1 - at), along, from, to);
    };

    if (def_.rateOverTime > 0.0f && end > t0)
    {
        // The j-th crossing of a whole number by the running count is a birth.
        const double window = end - t0;
        const double total = double(def_.rateOverTime) * window;
        // With rate 10, a 0.25 second step and a carry of 0.7, the count runs from 0.7 to 3.2. It
        // crosses 1, 2 and 3 at 0.03, 0.13 and 0.23 seconds into the step, and 0.2 is carried on.
        const double a0 = rateCarry_, a1 = a0 + total;
        // Jumps over births too old to survive, which bounds the work after a long pause: rate 10,
        // a 10 second step, no carry and lives of 1 second start at j = 90.
        const double skip = std::ceil(a0 + (oldest - t0) / window * total);
        for (double j = std::max(1.0, skip); j <= std::floor(a1); ++j)
            if (!born(t0 + (j - a0) / total * window)) break;
        // Skipped and refused births are counted as done, so a full emitter doesn't build up a
        // backlog to release later.
        rateCarry_ = float(a1 - std::floor(a1));
    }
    if (def_.rateOverDistance > 0.0f && travelled > 0.0f)
    {
        // The same crossing count, run over distance: the births are spaced evenly through the
        // step as if the node moved at a steady speed.
        const double total = double(def_.rateOverDistance) * travelled;
        const double a0 = distanceCarry_, a1 = a0 + total;
        for (double j = 1.0; j <= std::floor(a1); ++j)
        {
            const double at = t0 + (j - a0) / total * dt;
            if (at >= oldest && !born(at)) break;
        }
        distanceCarry_ = float(a1 - std::floor(a1));
    }
    if (end > t0) EmitBursts(t0, end, t1, oldest, from, to);
}

void ParticleSystem::EmitBursts(double t0, double end, double t1, double oldest, const Origin& from,
                                const Origin& to)
{
    if (def_.bursts.empty()) return;
    const double cycle = def_.duration;
    const double dt = t1 - t0;
    // Cycles whose whole span ends before `oldest` made nothing that would still live.
    const double first = def_.looping ? std::floor(std::max(t0, oldest) / cycle) : 0.0;
    const double last = def_.looping ? std::floor(end / cycle) : 0.0;
    // A step may span several cycles, and each is handled in its own local time. With a 2 second
    // cycle and a step from 3.9 to 4.1, cycle 1 sees 1.9 to 2.1 and cycle 2 sees -0.1 to 0.1, so a
    // burst at time 0 fires once, in cycle 2, at 4.0.
    for (double c = std::max(first, 0.0); c <= last; ++c)
    {
        const double w0 = t0 - c * cycle, w1 = end - c * cycle;
        for (const ParticleBurst& burst : def_.bursts)
        {
            const double interval = std::max(double(burst.interval), MinInterval);
            const double start = std::max(w0, oldest - c * cycle);
            // Starts one repeat before the computed one in case rounding overshot; the checks in
            // the loop drop it if it is too early.
            const double from0 = std::max(0.0, std::ceil((start - burst.time) / interval) - 1.0);
            for (double i = from0;; ++i)
            {
                const double at = burst.time + i * interval;
                // Repeats end with the step, with the cycle, or with the burst's own limit; a
                // limit of 0 or less means repeating until the cycle ends.
                if (at >= w1 || at >= cycle || (burst.cycles > 0 && i >= burst.cycles)) break;
                // Each time lies in exactly one step's half-open span.
                if (at < w0 || at < 0.0 || at + c * cycle < oldest) continue;
                const double when = at + c * cycle;
                const float along = dt > 0.0 ? float((when - t0) / dt) : 1.0f;
                // Reaching the cap abandons the remaining bursts of this step as well; they are
                // not made up later.
                for (int k = 0; k < burst.count; ++k)
                    if (!Birth(float(t1 - when), along, from, to)) return;
            }
        }
    }
}

void ParticleSystem::Simulate(float seconds)
{
    // The negated test catches NaN. A step of no length still runs, so that dead particles go and
    // the origin is kept up to date.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) seconds = 0.0f;
    stepGravity_ = SimulationGravity();
    // Existing particles move before any birth, because newborns are aged inside Birth and would
    // otherwise be moved twice.
    for (Particle& p : particles_)
        Advance(p, seconds, stepGravity_);
    DropDead();

    const Origin origin = CurrentOrigin();
    const Vec3 travel = TravelPoint();
    if (!hasLastOrigin_)
    {
        // With no earlier origin the step begins where it ends, so it has no travel and its births
        // aren't strung out from an old place.
        lastOrigin_ = origin;
        lastTravelPoint_ = travel;
        hasLastOrigin_ = true;
    }
    if (emitting_)
    {
        EmitOverStep(time_, time_ + seconds, lastOrigin_, origin, glm::distance(travel, lastTravelPoint_));
        time_ += seconds;
        // Checked after emission, so the step that crosses the end still makes what was due before
        // it.
        if (!def_.looping && time_ >= def_.duration) emitting_ = false;
    }
    lastOrigin_ = origin;
    lastTravelPoint_ = travel;
    // Everything up to here belongs to a finished step; later births are appended behind this
    // mark, which is how Wake tells the two apart.
    settled_ = particles_.size();
}

void ParticleSystem::Wake(bool shownAgain)
{
    // What lived before the node was hidden is gone; what was emitted since stays.
    if (shownAgain)
        particles_.erase(particles_.begin(),
                         particles_.begin() + std::ptrdiff_t(std::min(settled_, particles_.size())));
    settled_ = 0;
    if (def_.playOnAwake)
    {
        // Play does nothing while emitting, so the flag is cleared to make the timeline start
        // over.
        emitting_ = false;
        Play();
    }
    // Also needed without playOnAwake: an emitter still emitting from before must not scatter
    // particles along the way its node moved while hidden.
    hasLastOrigin_ = false;
}

void ParticleSystem::AfterFrame()
{
    const Time* time = GetScene().Find<Time>();
    // Without a Time the count is made up to look consecutive, so the emitter wakes once and then
    // takes steps of 0 seconds.
    const std::uint64_t frame = time ? time->FrameCount() : lastFrame_ + 1;
    // A frame without this hook means the node (or the component) was switched off in between.
    if (lastFrame_ == 0 || frame != lastFrame_ + 1)
    {
        // The very first hook is a start, not a return, so particles emitted before it are kept.
        // The flag is held over a wait for layout: last seen in frame 10 and now in 14, it stays
        // set until Wake runs.
        shownAgain_ = shownAgain_ || lastFrame_ != 0;
        wakePending_ = true;
    }
    lastFrame_ = frame;
    if (wakePending_)
    {
        // Shown after this frame's layout: its place on screen is known from the next one.
        if (def_.layer == ParticleLayer::Interface && placement_.frame != frame && !waitedForLayout_)
        {
            // Waits at most once: if the next frame brings no layout either, the emitter starts
            // with the placement it has.
            waitedForLayout_ = true;
            return;
        }
        Wake(shownAgain_);
        wakePending_ = waitedForLayout_ = shownAgain_ = false;
    }
    Simulate(time ? (def_.useUnscaledTime ? time->UnscaledDeltaTime() : time->DeltaTime()) : 0.0f);
}

// Drops all running state but keeps the definition. With lastFrame_ back at 0 the copy's first
// hook counts as a first start, and with seeded_ cleared its first birth draws a new seed.
void ParticleSystem::RemapReferences(const CloneMap&)
{
    particles_.clear();
    random_ = Random(1);
    seeded_ = false;
    emitting_ = false;
    time_ = 0.0;
    rateCarry_ = distanceCarry_ = 0.0f;
    hasLastOrigin_ = false;
    lastFrame_ = 0;
    settled_ = 0;
    wakePending_ = waitedForLayout_ = shownAgain_ = false;
    placement_ = Placement{};
}

} // namespace platform
