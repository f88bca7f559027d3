#pragma once
// Every timed motion of the board's pieces: screws backing out, flying into
// slots and shaking when blocked; boxes closing, flying and recolouring; the
// wrench of a new wait slot. The rules start these and hand over follow-up
// work as callbacks; the sequences only move things, switch layers and flags,
// and play sounds through the callback they are given.

#include <functional>

#include "audio/SoundType.h"
#include "board/ColorControllerSO.h"

namespace platform
{
class Node;
class Scene;
} // namespace platform

namespace boltworks
{

class ScrewView;
class BoltManager;
class SlotView;
class SlotBoxView;
struct Spark;

using SoundAction = std::function<void(SoundType)>;
using ScrewAction = std::function<void(ScrewView&)>;

class KinevoExtension
{
public:
    KinevoExtension() = delete;

    static constexpr float BlockBoltOffset = 0.03f;
    static constexpr float BoltOffset = 0.1f;
    static constexpr float BoltShortOffset = 0.045f;
    static constexpr float SlotOffset = 0.014f;
    static constexpr float ScrewSlotScale = 0.55f;
    static constexpr float ScrewFlyTime = 0.5f;
    static constexpr float ScrewUpTime = 0.3f;
    static constexpr float ScrewBlockUpTime = 0.2f;
    static constexpr float ScrewDownTime = 0.6f;
    static constexpr float BoxAnimTime = 0.4f;
    static constexpr float BoxDownTime = 0.2f;
    static constexpr float BoostAnimTime = 0.3f;
    static constexpr float BoxScale = 52.7f;
    static constexpr float SparkEffectTime = 0.8f;

    /// Layer of a screw in flight ("Fly") and of one that has landed ("Containers") in the physics
    /// layers of `scene`'s runtime; -1 where it has no such layer.
    static int FlyLayer(const platform::Scene& scene);
    static int ContainersLayer(const platform::Scene& scene);

    /// The screw backs out of its bolt under `root`; 0.3 s later `action` gets it and the bolt may drop.
    static void ScrewUpAnim(ScrewView& screw, BoltManager& bolt, platform::Node& root, ScrewAction action);
    /// The screw flies to its reserved slot (lifted out of a wait slot first) and screws itself in.
    static void ScrewDownAnim(ScrewView& screw, SlotView& slot, bool isWait, SoundAction action);
    /// A blocked screw shakes twice and sparks; the spark goes back to its pool afterwards.
    static void ScrewBlockUpAnim(ScrewView& screw, Spark& spark);
    /// One half-turn of a blocked screw, up and out or back down.
    static void ScrewBlockStateAnim(ScrewView& screw, bool isUp);
    /// Shows a pooled spark on a screw for a moment.
    static void EffectAnim(ScrewView& screw, Spark& spark);

    /// A full box closes, flies up, comes back empty in its next colour; then `action`.
    static void BoxUpdateAnim(SlotBoxView& box, ColorLook boxLook, ColorLook lidLook,
                              std::function<void()> action, SoundAction soundAction);
    /// A full box with no colour left closes for good.
    static void BoxLidAnim(SlotBoxView& box, SoundAction soundAction);
    /// A bought box rises, takes its colour and comes back open; then `action`.
    static void BoxUnlockAnim(SlotBoxView& box, ColorLook boxLook, ColorLook lidLook,
                              std::function<void()> action, SoundAction soundAction);
    /// The wrench flies to a new wait slot and turns while the slot appears.
    static void WrenchAnim(platform::Node& wrench, platform::Node& effect, platform::Node& slot,
                           SoundAction soundAction);
};

} // namespace boltworks
