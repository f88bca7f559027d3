// Taps on the board: a press may offer a locked box, a release over a bolt
// tries to take its top screw, which comes out only when nothing but rails
// stands in its way.

#include "anim/KinevoExtension.h"
#include "audio/AudioManager.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

namespace
{
// The nearest collider under the pointer on the layers in `mask`, with no length limit.
std::optional<platform::RaycastHit> HitUnderPointer(platform::Scene& scene,
                                                    platform::LayerMask mask = platform::DefaultRaycastMask)
{
    auto* world = scene.Find<platform::PhysicsWorld>();
    const platform::Camera* camera = platform::Camera::Main(scene);
    if (!world || !camera)
        return std::nullopt;
    const platform::Vec2 pointer = scene.Get<platform::Input>().PointerPosition();
    return world->RaycastFromCamera(*camera, scene.Get<platform::Screen>(), pointer,
                                    platform::PhysicsWorld::Infinity, mask);
}

// The layers of the model's own parts and bolts: all that a screw can meet on its way out.
platform::LayerMask PieceLayers(const ModelManager& model)
{
    platform::LayerMask mask;
    for (const PartManager* part : model.Parts)
    {
        mask = mask.With(part->GetNode().Layer());
        for (const BoltManager* bolt : part->Bolts)
            mask = mask.With(bolt->GetNode().Layer());
    }
    return mask;
}
} // namespace

void LevelManager::AfterFrame()
{
    RefitWhenChanged();
    if (IsBlock)
        return;
    EaseModel();
    const auto& input = GetScene().Get<platform::Input>();
    if (input.GetPointerDown(0))
    {
        TryHitContainer();
        IsZoom = false;
    }
    if (input.GetPointerUp(0))
        TryExtractScrew(false);
}

void LevelManager::TryHitContainer()
{
    if (boxIndex >= static_cast<int>(levelColors.size()))
        return;
    const auto hit = HitUnderPointer(GetScene());
    if (!hit)
        return;
    for (SlotBoxView* box : slotBoxes)
        if (&box->GetNode() == hit->node && box->IsBlock)
        {
            buySlotBox = box;
            if (canvasManager)
                canvasManager->HitContainer();
            return;
        }
}

BoltManager* LevelManager::TryHitBolt()
{
    // Rails never stop a screw, so they never stop a tap: the ray passes through them.
    const auto hit = HitUnderPointer(GetScene(), platform::DefaultRaycastMask.Without(railLayer));
    if (!hit || !modelManager)
        return nullptr;
    for (PartManager* part : modelManager->Parts)
        for (BoltManager* bolt : part->Bolts)
            if (&bolt->GetNode() == hit->node)
                return bolt;
    return nullptr;
}

void LevelManager::TryExtractScrew(bool isForce)
{
    BoltManager* bolt = TryHitBolt();
    if (!bolt)
        return;
    if (!isForce && ((modelManager && modelManager->IsMove) || IsZoom))
        return;
    ScrewView* screw = bolt->GetLastScrew();
    if (!screw)
        return;
    if (IsCanExtract(*bolt))
    {
        --screwsAmount;
        if (canvasManager)
            canvasManager->SetScrewText(screwsAmount, screwsMax);
        screw->IsHide = true;
        if (ScrewView* next = bolt->GetLastScrew())
            next->ResetColor();
        PlayClip(SoundType::ScrewUp);
        LiftScrew(*screw, *bolt);
        return;
    }
    if (!screw->IsBlockAnim)
    {
        PlayClip(SoundType::ScrewDown);
        KinevoExtension::ScrewBlockUpAnim(*screw, GetOrCreateSpark());
    }
}

bool LevelManager::IsCanExtract(BoltManager& bolt)
{
    if (!checkCollider)
        return true;
    platform::Node& probe = checkCollider->GetNode();
    // Stand the probe on the bolt with the bolt's rotation, keeping its own scale.
    probe.SetParent(&bolt.GetNode(), true);
    probe.SetLocalRotation(platform::Quat(1, 0, 0, 0));
    probe.SetLocalPosition(platform::Vec3(0.0f));
    probe.SetParent(nullptr, true);

    const platform::Vec3 centre = probe.TransformPoint(checkCollider->center);
    const platform::Vec3 halfExtents = checkCollider->size * 0.5f * probe.LossyScale();
    auto* world = GetScene().Find<platform::PhysicsWorld>();
    if (!world || !modelManager)
        return true;
    // Only the model's own pieces stand in the way: the long probe of a turned
    // model may reach the box row or a falling piece, and neither blocks.
    const platform::Node& model = modelManager->GetNode();
    for (platform::Collider* collider :
         world->OverlapBox(centre, halfExtents, probe.Rotation(), PieceLayers(*modelManager)))
    {
        if (&collider->GetNode() == &bolt.GetNode() || !collider->GetNode().IsChildOf(model))
            continue;
        if (collider->GetNode().Layer() == railLayer)
            continue;
        return false;
    }
    return true;
}

Spark& LevelManager::GetOrCreateSpark()
{
    for (Spark& spark : effects)
        if (!spark.IsBusy)
        {
            spark.IsBusy = true;
            return spark;
        }
    platform::Node* effect = sparksEffect ? &GetScene().Instantiate(*sparksEffect) : nullptr;
    effects.push_back(Spark{effect, true});
    return effects.back();
}

} // namespace boltworks
