/*
 * Builds each board motion as a sequence of timed steps and plays it on the Tweens service of the
 * piece's own scene. Most entry points read the piece's pose when called, derive the target poses
 * from it, and capture those by value for steps that run later. Pieces are captured by reference,
 * and nearly every sequence names its main node as target so that it ends with that node. Rule
 * code joins in through callbacks: `action` follow-ups are mostly checked for being empty, while
 * sound callbacks are called directly and so must be set.
 */
#include "anim/KinevoExtension.h"

#include "anim/ScrewEffects.h"

#include "board/BoltManager.h"
#include "board/ScrewView.h"
#include "board/SlotBoxView.h"
#include "board/SlotView.h"
#include "board/Spark.h"
#include "meta/SaveExtension.h"
#include "platform/feedback/Haptics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

using platform::Easing;
using platform::Node;
using platform::Sequence;
using platform::TweenOptions;
using platform::Vec3;

namespace
{
const Vec3 OwnZ(0, 0, 1);

platform::Tweens& TweensOf(const Node& node) { return node.GetScene().Get<platform::Tweens>(); }

TweenOptions Eased(Easing ease)
{
    TweenOptions options;
    options.ease = ease;
    return options;
}

// Limits a tween to the x axis, so callers can pass targets such as Vec3(58, 0, 0): the zeros for
// y and z are ignored and the node keeps its scale there.
TweenOptions XOnly(Easing ease = platform::DefaultEasing)
{
    TweenOptions options;
    options.ease = ease;
    options.axes = platform::AxisX;
    return options;
}

// Impact feedback only when the player has vibration on (stored exactly 1).
void Impact(const Node& node, platform::Impact strength)
{
    const platform::Scene& scene = node.GetScene();
    auto* haptics = scene.Find<platform::Haptics>();
    auto* settings = scene.Find<platform::Settings>();
    // Both services are looked up with Find and tested before the save is read, so a scene without
    // haptics or settings simply gives no feedback.
    if (haptics && settings && SaveExtension::GetSave(*settings, KeyConstants::Vibration) == 1)
        haptics->Play(strength);
}

// The close-squash-settle shared by a box that is replaced and one that is
// finished: from the lid's drop at 0.8 to the squash at 1.4. The sequence
// ends with the box, so it stops if the box goes.
Sequence LidCloseSequence(SlotBoxView& box, const Vec3& downPos, const SoundAction& soundAction)
{
    Node& node = box.GetNode();
    if (box.LidEffect)
        box.LidEffect->SetActive(false);
    Sequence sequence;
    sequence.target = node.Ref();
    // Width runs 58 by 1.4 s, then 45 by 1.5 s. The drop to downPos starts at 1.3 s and takes
    // BoxDownTime (0.2 s), so it also ends at 1.5 s, which is where both callers append their next
    // step.
    sequence.At(0.8f, [&box] { box.SetLid(SlotBoxView::LidCloseTime); });
    sequence.At(1.2f, [&node] { TweensOf(node).ScaleTo(node, Vec3(58.0f, 0, 0), 0.2f, XOnly(Easing::InCubic)); });
    sequence.At(1.3f, [&box, &node, downPos, soundAction] {
        soundAction(SoundType::Lid);
        // The screws are hidden only now, 0.5 s after the lid began to close, so they don't vanish
        // from a box that is still open.
        box.HideScrews();
        if (box.LidEffect)
            box.LidEffect->SetActive(true);
        TweensOf(node).MoveTo(node, downPos, KinevoExtension::BoxDownTime, Eased(Easing::OutCirc));
    });
    sequence.At(1.4f, [&node] { TweensOf(node).ScaleTo(node, Vec3(45.0f, 0, 0), 0.1f, XOnly()); });
    return sequence;
}
} // namespace

namespace
{
// Looked up on every use: each runtime (and so each test) names its own layers.
int LayerNamed(const platform::Scene& scene, const char* name)
{
    const auto* layers = scene.Find<platform::PhysicsLayers>();
    return layers ? layers->NameToLayer(name) : -1;
}
} // namespace

int KinevoExtension::FlyLayer(const platform::Scene& scene)
{
    return LayerNamed(scene, "Fly");
}

int KinevoExtension::ContainersLayer(const platform::Scene& scene)
{
    return LayerNamed(scene, "Containers");
}

void KinevoExtension::ScrewUpAnim(ScrewView& screw, BoltManager& bolt, Node& root, ScrewAction action)
{
    Node& node = screw.GetNode();
    Impact(node, platform::Impact::Medium);
    // Reparented before the sequence starts, keeping the world pose, so the screw no longer hangs
    // under its bolt when the bolt is hidden or moves.
    node.SetParent(&root, true);

    Sequence sequence;
    sequence.target = node.Ref();
    sequence.At(0.0f, [&node] {
        const Vec3 p = node.Position();
        const Vec3 f = node.Forward();
        auto& tweens = TweensOf(node);
        tweens.SpinBy(node, -270.0f, OwnZ, ScrewUpTime);
        tweens.MoveTo(node, p + f * BoltOffset, ScrewUpTime);
    });
    // The follow-up runs before TryHideBolt, so the bolt's check comes after whatever the rules
    // did with the screw in `action`.
    sequence.At(ScrewUpTime, [&screw, &bolt, action] {
        if (action)
            action(screw);
        bolt.TryHideBolt();
    });
    TweensOf(node).Play(std::move(sequence));
}

void KinevoExtension::ScrewDownAnim(ScrewView& screw, SlotView& slot, bool isWait, SoundAction action)
{
    Node& node = screw.GetNode();
    const Node& slotNode = slot.GetNode();
    const int flyLayer = FlyLayer(node.GetScene());
    const int containersLayer = ContainersLayer(node.GetScene());
    // All target poses are fixed at the call, so a slot that moves during the flight is not
    // followed. The screw first arrives 0.045 above the slot along its up axis, then sinks to
    // 0.014 while it screws in.
    const Vec3 slotDownPos = slotNode.Position() + slotNode.Up() * SlotOffset;
    const Vec3 slotUpPos = slotNode.Position() + slotNode.Up() * BoltShortOffset;
    const Vec3 screwUpPos = node.Position() + node.Forward() * BoltShortOffset;
    const Vec3 slotEuler = slotNode.Euler() + Vec3(-90.0f, 0.0f, 0.0f);

    // A screw still flying to its wait slot turns to the box at once.
    if (isWait && node.Layer() == flyLayer) isWait = false;

    auto& tweens = TweensOf(node);
    // An earlier flight has to stop before a new one starts. Otherwise its landing step would
    // still fire, putting the screw on the Containers layer and sending it down into the old slot.
    tweens.Kill(screw.Sequence);

    Sequence sequence;
    sequence.target = node.Ref();
    // Only a screw resting in a wait slot needs this lift along its own axis. It delays the rest
    // by ScrewUpTime, so the screw lands at 0.3 + 0.5 = 0.8 s instead of 0.5 s.
    if (isWait)
    {
        sequence.Call([&node, screwUpPos, action] {
            action(SoundType::ScrewUp);
            TweensOf(node).MoveTo(node, screwUpPos, ScrewUpTime);
            TweensOf(node).SpinBy(node, -270.0f, OwnZ, ScrewUpTime);
        });
        sequence.Interval(ScrewUpTime);
    }
    sequence.Call(
        [&screw, &node, slotUpPos, slotEuler, flyLayer]
        {
            // The Fly layer marks the screw as under way until it lands. The check on isWait above
            // relies on it when the screw is redirected in mid-flight.
            node.SetLayer(flyLayer);
            if (ScrewTrails* trails = ScrewTrails::Of(node.GetScene()))
                trails->Follow(node, screw.isUnknown ? ColorType::None : screw.Color);
            auto& t = TweensOf(node);
            t.MoveTo(node, slotUpPos, ScrewFlyTime, Eased(Easing::InOutCubic));
            t.ScaleTo(node, Vec3(ScrewSlotScale), ScrewFlyTime, Eased(Easing::InCubic));
            t.TurnTo(node, slotEuler, ScrewFlyTime);
        });
    sequence.Interval(ScrewFlyTime);
    sequence.Call(
        [&node, slotDownPos, action, containersLayer]
        {
            action(SoundType::ScrewDown);
            node.SetLayer(containersLayer);
            if (ScrewTrails* trails = ScrewTrails::Of(node.GetScene())) trails->Release(node);
            // Squash drives only the scale, while the two tweens below drive position and turn, so
            // they can overlap. Its rest scale equals the one the flight's ScaleTo ended on, so
            // the size doesn't jump.
            screw_effects::Squash(node, Vec3(ScrewSlotScale));
            auto& t = TweensOf(node);
            t.MoveTo(node, slotDownPos, ScrewDownTime);
            t.SpinBy(node, 270.0f, OwnZ, ScrewDownTime);
        });
    // The handle is kept on the screw so that the next call can kill this flight.
    screw.Sequence = tweens.Play(std::move(sequence));
}

void KinevoExtension::ScrewBlockUpAnim(ScrewView& screw, Spark& spark)
{
    Node& node = screw.GetNode();
    Impact(node, platform::Impact::Heavy);
    // Stays set from the first shake until the spark is over: 4 * 0.2 + 0.8 = 1.6 s. The last step
    // below clears it.
    screw.IsBlockAnim = true;

    Sequence sequence;
    sequence.target = node.Ref();
    for (int i = 0; i < 4; ++i)
    {
        // Even steps go up and odd ones down: up at 0 s, down at 0.2, up at 0.4, down at 0.6. The
        // count must stay even, or the screw would end raised and half a turn off.
        const bool up = i % 2 == 0;
        sequence.At(static_cast<float>(i) * ScrewBlockUpTime, [&screw, up] { ScrewBlockStateAnim(screw, up); });
    }
    sequence.At(4 * ScrewBlockUpTime, [&screw, &spark] { EffectAnim(screw, spark); });
    sequence.At(4 * ScrewBlockUpTime + SparkEffectTime, [&screw] { screw.IsBlockAnim = false; });
    TweensOf(node).Play(std::move(sequence));
}

void KinevoExtension::ScrewBlockStateAnim(ScrewView& screw, bool isUp)
{
    Node& node = screw.GetNode();
    auto& tweens = TweensOf(node);
    if (isUp)
    {
        // Both directions are measured from the stored LocalPos, not from where the node is now,
        // so repeated shakes can't add up to a drift. The turns of -180 and +180 degrees cancel
        // out in the same way.
        tweens.MoveLocalTo(node, screw.LocalPos + Vec3(0, 0, BlockBoltOffset), ScrewBlockUpTime, Eased(Easing::OutQuad));
        tweens.SpinBy(node, -180.0f, OwnZ, ScrewBlockUpTime);
    }
    else
    {
        tweens.MoveLocalTo(node, screw.LocalPos, ScrewBlockUpTime, Eased(Easing::InQuad));
        tweens.SpinBy(node, 180.0f, OwnZ, ScrewBlockUpTime);
    }
}

void KinevoExtension::EffectAnim(ScrewView& screw, Spark& spark)
{
    Node& node = screw.GetNode();
    // No target is set, unlike in the other sequences here, so the step that clears IsBusy is not
    // bound to the screw's node.
    Sequence sequence;
    sequence.At(0.0f, [&node, &spark] {
        if (!spark.Effect)
            return;
        // Reparenting keeps the world pose, but the next two lines replace position and turn with
        // fixed local values. A pooled spark therefore sits the same way on each screw, wherever
        // it was used last.
        spark.Effect->SetParent(&node, true);
        spark.Effect->SetLocalPosition(Vec3(0, 0, -0.02f));
        spark.Effect->SetLocalEuler(Vec3(90.0f, 0, 0));
        spark.Effect->SetActive(true);
    });
    sequence.At(SparkEffectTime, [&spark] {
        if (spark.Effect)
            spark.Effect->SetActive(false);
        spark.IsBusy = false;
    });
    TweensOf(node).Play(std::move(sequence));
}

void KinevoExtension::BoxUpdateAnim(SlotBoxView& box, ColorLook boxLook, ColorLook lidLook,
                                    std::function<void()> action, SoundAction soundAction)
{
    Node& node = box.GetNode();
    // Taken as the resting place the box returns to, so the box must not be moving when this is
    // called. A call in mid-flight would make that passing position its new home.
    const Vec3 defaultPos = node.Position();
    const Vec3 upPos = defaultPos + Vec3(0, 1, 0);
    Sequence sequence = LidCloseSequence(box, defaultPos - Vec3(0, 0.02f, 0), soundAction);
    sequence.At(1.5f, [&node, upPos] {
        auto& t = TweensOf(node);
        t.ScaleTo(node, Vec3(BoxScale, 0, 0), 0.25f, XOnly());
        t.MoveTo(node, upPos, BoxAnimTime, Eased(Easing::InQuint));
    });
    sequence.At(1.6f, [soundAction] { soundAction(SoundType::BoxFly); });
    // The flight up began at 1.5 s and takes 0.4 s, so the colours change at the top. The way down
    // ends at 2.3 s, and 0.1 s later the box is released to the rules.
    sequence.At(1.9f, [&box, &node, boxLook, lidLook, defaultPos] {
        box.SetVisualColor(boxLook, lidLook);
        TweensOf(node).MoveTo(node, defaultPos, BoxAnimTime);
    });
    sequence.At(2.4f, [&box, action] {
        box.IsHide = false;
        if (action)
            action();
    });
    TweensOf(node).Play(std::move(sequence));
}

void KinevoExtension::BoxLidAnim(SlotBoxView& box, SoundAction soundAction)
{
    Node& node = box.GetNode();
    const Vec3 defaultPos = node.Position();
    Sequence sequence = LidCloseSequence(box, defaultPos - Vec3(0, 0.02f, 0), soundAction);
    // Shares the closing with BoxUpdateAnim but then only settles back from the 0.02 drop. Neither
    // IsHide nor the colours are touched, and there is no follow-up callback.
    sequence.At(1.5f, [&node, defaultPos] {
        auto& t = TweensOf(node);
        t.ScaleTo(node, Vec3(BoxScale, 0, 0), 0.25f, XOnly());
        t.MoveTo(node, defaultPos, BoxDownTime, Eased(Easing::InOutSine));
    });
    TweensOf(node).Play(std::move(sequence));
}

void KinevoExtension::BoxUnlockAnim(SlotBoxView& box, ColorLook boxLook, ColorLook lidLook,
                                    std::function<void()> action, SoundAction soundAction)
{
    Node& node = box.GetNode();
    const Vec3 defaultPos = node.Position();
    const Vec3 upPos = defaultPos + Vec3(0, 1, 0);
    soundAction(SoundType::BoxFly);

    Sequence sequence;
    sequence.target = node.Ref();
    sequence.At(0.0f, [&node, upPos] { TweensOf(node).MoveTo(node, upPos, BoxAnimTime, Eased(Easing::InSine)); });
    // Runs as the rise ends (BoxAnimTime is 0.4 s), so the buy button goes and the colours change
    // at the top. The box is back at 0.8 s, and IsHide is cleared at 0.9 s.
    sequence.At(0.4f, [&box, &node, boxLook, lidLook, defaultPos] {
        if (box.buyButton)
            box.buyButton->SetActive(false);
        box.SetVisualColor(boxLook, lidLook);
        TweensOf(node).MoveTo(node, defaultPos, BoxAnimTime);
    });
    sequence.At(0.9f, [&box, action] {
        box.IsHide = false;
        if (action)
            action();
    });
    TweensOf(node).Play(std::move(sequence));
}

void KinevoExtension::WrenchAnim(Node& wrench, Node& effect, Node& slot, SoundAction soundAction)
{
    Sequence sequence;
    // Only the wrench's life ends this sequence. The effect and slot are captured by reference
    // too, so they must exist until the last step that uses them, at 0.75 s.
    sequence.target = wrench.Ref();
    sequence.At(0.0f, [&wrench, &effect, &slot] {
        const Vec3 p = slot.Position();
        auto& t = TweensOf(wrench);
        t.ScaleTo(wrench, Vec3(1.0f), 0.3f);
        t.MoveTo(wrench, p, 0.5f);
        effect.SetPosition(p);
    });
    sequence.At(0.5f, [&wrench, &effect, soundAction] {
        effect.SetActive(true);
        TweensOf(wrench).TurnTo(wrench, Vec3(0, 0, 10), 0.25f);
        soundAction(SoundType::AddSlot);
    });
    // The slot appears at the first swing back, a quarter second after the wrench arrives. The
    // swings between 10 and -40 degrees follow each other without a gap and end at 1.5 s.
    sequence.At(0.75f, [&wrench, &slot] {
        slot.SetActive(true);
        TweensOf(wrench).TurnTo(wrench, Vec3(0, 0, -40), 0.25f);
    });
    sequence.At(1.0f, [&wrench] { TweensOf(wrench).TurnTo(wrench, Vec3(0, 0, 10), 0.25f); });
    sequence.At(1.25f, [&wrench] { TweensOf(wrench).TurnTo(wrench, Vec3(0, 0, -40), 0.25f); });
    TweensOf(wrench).Play(std::move(sequence));
}

} // namespace boltworks
