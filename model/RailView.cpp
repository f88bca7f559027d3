/*
 * Collects the bolts touching the rail once, subscribes to each, and drops the rail when the last
 * one reports itself hidden. A rail that touched no bolt has no subscription and so is never
 * released from here.
 */
#include "model/RailView.h"

#include <algorithm>

#include "board/BoltManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

void RailView::FirstFrame()
{
    if (!level) return;
    meshCollider = GetNode().GetComponent<platform::MeshCollider>();
    if (!meshCollider)
        return;
    meshCollider->SetConvex(true);
    // As a trigger the rail overlaps the bolts without pushing against them; TrySetPhysic makes it
    // solid again when it falls.
    meshCollider->SetTrigger(true);
    // The bolts it rests on are found once, here: the model moves as one piece,
    // so they change only when a bolt drops, and a dropped bolt holds nothing.
    if (auto* world = GetScene().Find<platform::PhysicsWorld>())
        for (platform::Collider* other :
             world->Overlapping(*meshCollider, world->Layers().CollisionMask(GetNode().Layer())))
            TryAddHoldBolt(*other);
}

void RailView::TryAddHoldBolt(const platform::Collider& touching)
{
    if (isHide || !level) return;
    BoltManager* bolt = touching.GetNode().GetComponent<BoltManager>();
    // A bolt found through a second collider is skipped, so it is neither listed nor subscribed
    // twice.
    if (!bolt || std::find(holdBolts.begin(), holdBolts.end(), bolt) != holdBolts.end())
        return;
    holdBolts.push_back(bolt);
    bolt->OnHideAction.Add([this] { TrySetPhysic(); });
}

void RailView::TrySetPhysic()
{
    // Every hidden bolt calls this, but only the call that finds them all hidden goes on; isHide
    // then keeps later calls from releasing the rail again.
    for (const BoltManager* bolt : holdBolts)
        if (!bolt->IsHide) return;
    if (!level || isHide)
        return;
    isHide = true;
    platform::Node& node = GetNode();
    if (level->GarbageCollector)
        node.SetParent(level->GarbageCollector, true);
    if (meshCollider)
        meshCollider->SetTrigger(false);
    if (auto* body = node.GetComponent<platform::RigidBody>())
        body->SetKinematic(false);
}

void RailView::RemapReferences(const platform::CloneMap& map)
{
    for (BoltManager*& bolt : holdBolts)
        bolt = map.Map(bolt);
    // Without remapping, a copied rail would watch the bolts and switch the collider of the
    // original.
    meshCollider = map.Map(meshCollider);
}

} // namespace boltworks
