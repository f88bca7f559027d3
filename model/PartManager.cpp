/*
 * Each bolt's OnHideAction calls TrySetPhysic, which lets the part go only when no bolt is left.
 * With three bolts the first two calls return early and the third releases it, provided IsHide is
 * already set when the action runs.
 */
#include "model/PartManager.h"

#include "board/BoltManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void PartManager::FirstFrame()
{
    if (!level) return;
    for (BoltManager* bolt : Bolts)
        bolt->OnHideAction.Add([this] { TrySetPhysic(); });
}

void PartManager::TrySetPhysic()
{
    for (const BoltManager* bolt : Bolts)
        if (!bolt->IsHide) return;
    if (!level)
        return;
    platform::Node& node = GetNode();
    if (level->GarbageCollector)
        node.SetParent(level->GarbageCollector, true);
    if (auto* collider = node.GetComponent<platform::MeshCollider>())
        collider->SetConvex(true);
    if (auto* body = node.GetComponent<platform::RigidBody>())
        body->SetKinematic(false);
}

} // namespace boltworks
