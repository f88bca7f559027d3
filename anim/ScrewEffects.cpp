/*
 * Supplies the particle definitions for sparks and trails, the landing squash, and the pool that
 * lends trails to flying screws. A pooled trail goes through three states: free, following a
 * screw, and released but still fading. Follow takes a free trail or creates one and hangs it
 * under the screw, Release hands it back to the pool's node and stops its emitter, and Frame frees
 * it once its particles are gone. Release alone therefore doesn't make a trail available again.
 */
#include "anim/ScrewEffects.h"

#include <cmath>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

using platform::Node;
using platform::Vec3;
using platform::Vec4;

namespace screw_effects
{

platform::ParticleSystemDef SparkBurst()
{
    platform::ParticleSystemDef def;
    def.looping = false;
    def.duration = 0.6f;
    // At 0.6 s the burst is shorter than KinevoExtension::SparkEffectTime (0.8 s), so the sparks
    // are over before the node is switched off.
    def.maxParticles = 48;
    def.space = platform::SimulationSpace::World;
    // Off the screw's face: the spark's node turns its up axis along the screw.
    def.bursts = {platform::ParticleBurst{0.0f, 22, 1, 0.1f}, platform::ParticleBurst{0.09f, 10, 1, 0.1f}};
    def.shape = platform::EmitShape::Cone;
    def.coneAngle = 70.0f;
    def.radius = 0.01f;
    def.startLifetime = platform::FloatRange(0.22f, 0.45f);
    def.startSpeed = platform::FloatRange(0.35f, 0.8f);
    def.startSize = platform::FloatRange(0.008f, 0.015f);
    def.gravity = Vec3(0.0f, -1.6f, 0.0f);
    def.drag = 3.0f;
    def.palette = {Vec4(1.0f, 0.93f, 0.55f, 1.0f), Vec4(1.0f, 0.72f, 0.2f, 1.0f),
                   Vec4(1.0f, 1.0f, 0.9f, 1.0f)};
    def.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.35f}};
    def.colorOverLife = {{0.0f, Vec4(1.0f)}, {0.6f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 0.6f, 0.3f, 0.0f)}};
    def.velocityStretch = 0.035f;
    return def;
}

platform::ParticleSystemDef Trail(const Vec4& tint)
{
    platform::ParticleSystemDef def;
    def.maxParticles = 80;
    def.duration = 1.0f;
    def.space = platform::SimulationSpace::World;
    // Emission depends on distance travelled, so a screw that stands still sheds nothing, and
    // world space leaves the particles behind along the path.
    def.rateOverDistance = 220.0f;
    def.shape = platform::EmitShape::Sphere;
    def.radius = 0.004f;
    def.startLifetime = platform::FloatRange(0.07f, TrailLife);
    def.startSpeed = platform::FloatRange(0.0f, 0.03f);
    def.startSize = platform::FloatRange(0.022f, 0.03f);
    // Lighter than the screw near it, so the trail reads as its glow on any background.
    const Vec3 light = glm::mix(Vec3(tint), Vec3(1.0f), 0.35f);
    def.startColorA = Vec4(light, 0.75f);
    def.startColorB = Vec4(glm::mix(Vec3(tint), Vec3(1.0f), 0.6f), 0.55f);
    def.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.15f}};
    def.colorOverLife = {{0.0f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    return def;
}

platform::TweenHandle Squash(Node& node, const Vec3& rest)
{
    constexpr float Pi = 3.14159265f;
    platform::TweenOptions options;
    options.ease = platform::Easing::Linear;
    options.target = node.Ref();
    Node* squashed = &node;
    // One deep squash, a smaller stretch and a last small squash, dying out to rest at the end.
    return node.GetScene().Get<platform::Tweens>().Value(
        0.0f, 1.0f, SquashTime,
        [squashed, rest](float t)
        {
            // The sine makes three half-waves, and (1 - t)^2 damps them. Dividing by 0.72 brings
            // the first peak, near t = 0.14, to about 1, so the length falls to about 0.7 and the
            // width grows to 1.15. At t = 0.5 give is about -0.35, a stretch to 1.1. The ease must
            // stay linear, or these phases would shift.
            const float give = std::sin(3.0f * Pi * t) * (1.0f - t) * (1.0f - t) / 0.72f;
            const float along = 1.0f - SquashDepth * give;
            const float across = 1.0f + 0.5f * SquashDepth * give;
            squashed->SetLocalScale(t >= 1.0f ? rest : rest * Vec3(across, across, along));
        },
        options);
}

} // namespace screw_effects

ScrewTrails* ScrewTrails::Of(const platform::Scene& scene)
{
    const auto& pools = scene.Listed<ScrewTrails>();
    return pools.empty() ? nullptr : pools.front();
}

void ScrewTrails::Follow(Node& screw, ColorType color)
{
    // A screw redirected in flight still has its trail, since the killed flight never reached
    // Release. Returning here keeps it from getting a second one.
    for (const Lent& entry : trails_)
        if (entry.lent && entry.screw.Get() == &screw) return;
    Lent* free = nullptr;
    for (Lent& entry : trails_)
        if (!entry.lent && entry.trail)
        {
            free = &entry;
            break;
        }
    if (!free)
    {
        Node& trail = GetScene().CreateNode("Trail", &GetNode());
        trail.AddComponent<platform::ParticleSystem>(screw_effects::Trail());
        trail.SetActive(false);
        // push_back may move the entries, so the pointer is taken only afterwards.
        trails_.push_back(Lent{trail.Ref(), {}, false});
        free = &trails_.back();
    }
    Node& trail = *free->trail.Get();
    const auto tint = colors.find(color);
    // Set on each loan, because a reused trail still carries the tint of its last screw. A colour
    // missing from the map gives white.
    trail.GetComponent<platform::ParticleSystem>()->SetDef(
        screw_effects::Trail(tint == colors.end() ? Vec4(1.0f) : tint->second));
    trail.SetParent(&screw, false);
    trail.SetLocalPosition(Vec3(0.0f));
    trail.SetActive(true);
    free->screw = screw.Ref();
    free->lent = true;
}

void ScrewTrails::Release(const Node& screw)
{
    for (Lent& entry : trails_)
        if (entry.lent && entry.screw.Get() == &screw && entry.trail)
        {
            Node& trail = *entry.trail.Get();
            // Kept where it is in the world, so its particles fade along the way the screw came.
            trail.SetParent(&GetNode(), true);
            if (auto* emitter = trail.GetComponent<platform::ParticleSystem>()) emitter->Stop();
            // `lent` stays true on purpose: the entry is now fading, so Follow won't take it yet
            // and LentCount still includes it.
            entry.screw = {};
        }
}

int ScrewTrails::LentCount() const
{
    int count = 0;
    for (const Lent& entry : trails_)
        count += entry.lent;
    return count;
}

void ScrewTrails::Frame()
{
    // A trail whose screw went with it (destroyed as its child) leaves the pool.
    std::erase_if(trails_, [](const Lent& entry) { return !entry.trail; });
    for (Lent& entry : trails_)
    {
        // Skips free trails and those still following a screw, leaving only released ones. They
        // are freed when the emitter has no live particles.
        if (!entry.lent || entry.screw) continue;
        Node& trail = *entry.trail.Get();
        const auto* emitter = trail.GetComponent<platform::ParticleSystem>();
        if (emitter && emitter->IsAlive()) continue;
        trail.SetActive(false);
        entry.lent = false;
    }
}

} // namespace boltworks
