#pragma once
// The small effects that show where a screw goes: the spark burst of a
// blocked screw, the short trail behind a flying one (lent from the level's
// pool), and the squash when it lands in its slot, which settles back on the
// tween clock.

#include <map>
#include <vector>

#include "board/ColorType.h"

#include "platform/math/Math.h"
#include "platform/particles/ParticleSystemDef.h"
#include "platform/scene/Component.h"
#include "platform/scene/NodeRef.h"
#include "platform/tween/Tweens.h"

namespace platform
{
class Node;
class Scene;
} // namespace platform

namespace boltworks
{

namespace screw_effects
{
/// Seconds of the landing squash, from the touch down to rest.
inline constexpr float SquashTime = 0.28f;
/// Share of its length a landing screw loses along its axis at the deepest of the squash.
inline constexpr float SquashDepth = 0.3f;
/// Longest life of a trail's particle, so a landed screw's trail is gone this long after it.
inline constexpr float TrailLife = 0.12f;

/// A blocked screw's spark: one burst of hot sparks off the screw's face, all gone within 0.6 s.
platform::ParticleSystemDef SparkBurst();
/// The trail a flying screw sheds as it goes, in `tint` (fading from a light version of it).
platform::ParticleSystemDef Trail(const platform::Vec4& tint = platform::Vec4(1.0f));
/// Squashes `node` along its own z (widening it a little) and lets it settle back to `rest`
/// exactly, over SquashTime; the tween ends with the node.
platform::TweenHandle Squash(platform::Node& node, const platform::Vec3& rest);
} // namespace screw_effects

/// The level's pool of screw trails: a flying screw borrows one, and it comes back once the
/// particles it shed have faded.
class ScrewTrails : public platform::ComponentOf<ScrewTrails>
{
public:
    /// The pool of `scene`, or nullptr where it has none (then screws fly without trails).
    static ScrewTrails* Of(const platform::Scene& scene);

    /// The trail's tint for each screw colour; a colour without one (a concealed screw's) gets a
    /// soft white.
    std::map<ColorType, platform::Vec4> colors;

    /// A trail in the tint of `color` follows `screw` from now on (the one it has already, when it
    /// is still flying).
    void Follow(platform::Node& screw, ColorType color);
    /// The trail of `screw` stops shedding; what it shed fades where it is.
    void Release(const platform::Node& screw);
    /// Trails lent now, and in the pool in all.
    int LentCount() const;
    int PooledCount() const { return static_cast<int>(trails_.size()); }

    /// Takes back the trails whose particles have all faded.
    void Frame() override;

private:
    struct Lent
    {
        platform::NodeRef trail;
        /// The screw it follows; empty once released.
        platform::NodeRef screw;
        bool lent = false;
    };

    std::vector<Lent> trails_;
};

} // namespace boltworks
