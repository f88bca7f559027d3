/*
 * Rebuilds the quad list from an emitter's live particles on every call. Each particle's age picks
 * its colour and size from the curves, the emitter's draw frame moves it into draw space, and
 * tumbling and stretching then reshape the quad. When sorting is asked for, quads are gathered in
 * one buffer and copied in depth order into the other; the returned reference is overwritten by
 * the next Build.
 */
#include "platform/particles/ParticleBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/particles/ParticleCurves.h"
#include "platform/particles/ParticleSystem.h"

namespace platform
{

const std::vector<ParticleInstance>& ParticleBatchBuilder::Build(const ParticleSystem& system,
                                                                 const ParticleView& view)
{
    const ParticleSystemDef& def = system.Def();
    const ParticleDrawFrame frame = system.DrawFrame();
    const glm::mat3 linear(frame.toDraw);
    std::vector<ParticleInstance>& out = view.sortFarFirst ? unsorted_ : instances_;
    out.clear();
    Vec3 low(0.0f), high(0.0f);
    for (const Particle& p : system.Particles())
    {
        const float age = p.NormalizedAge();
        Vec4 color = p.startColor * EvaluateGradient(def.colorOverLife, age);
        const float size = p.startSize * EvaluateCurve(def.sizeOverLife, age) * frame.sizeScale;
        // Written as negated comparisons so that a NaN alpha or size is skipped too.
        if (!(color.a > 0.0f) || !(size > 0.0f)) continue;
        ParticleInstance q;
        q.center = Vec3(frame.toDraw * Vec4(p.position, 1.0f));
        q.rotation = glm::radians(p.rotation);
        q.halfSize = Vec2(size * def.aspect, size) * 0.5f;
        if (p.flip != 0.0f || p.flipSpeed != 0.0f)
        {
            // A tumbling flake narrows to its edge and darkens as it turns away.
            const float facing = std::abs(std::cos(glm::radians(p.flip)));
            // At a flip of 60 degrees facing is 0.5: half the width, and colour times 0.81.
            q.halfSize.x *= facing;
            color = Vec4(Vec3(color) * (0.62f + 0.38f * facing), color.a);
        }
        if (def.velocityStretch > 0.0f)
        {
            const Vec3 v = linear * p.velocity;
            const Vec2 onScreen(glm::dot(v, view.right), glm::dot(v, view.up));
            const float speed = glm::length(onScreen);
            if (speed > 1e-6f)
            {
                // The width axis follows the on-screen motion, replacing the particle's own turn.
                q.rotation = std::atan2(onScreen.y, onScreen.x);
                q.halfSize.x += speed * def.velocityStretch * 0.5f;
            }
        }
        q.color = color;
        // The first quad seeds the bounds, so the origin doesn't pull the centre; with no quads it
        // is zero.
        if (out.empty()) low = high = q.center;
        low = glm::min(low, q.center);
        high = glm::max(high, q.center);
        out.push_back(q);
    }
    centre_ = (low + high) * 0.5f;
    if (!view.sortFarFirst) return instances_;

    order_.clear();
    for (std::size_t i = 0; i < unsorted_.size(); ++i)
        order_.emplace_back(glm::dot(unsorted_[i].center - view.eye, view.forward), std::uint32_t(i));
    // Stable, so quads at equal depth keep their particle order and don't flicker.
    std::stable_sort(order_.begin(), order_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    instances_.clear();
    for (const auto& [depth, index] : order_)
        instances_.push_back(unsorted_[index]);
    return instances_;
}

} // namespace platform
