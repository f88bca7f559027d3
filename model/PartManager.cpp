#include "model/PartManager.h"

#include "core/BoltManager.h"
#include "core/LevelManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void PartManager::AddBolt(BoltManager& bolt, bool isShort)
{
    bolt.SetShortState(isShort);
    Bolts.push_back(&bolt);
}

void PartManager::FirstFrame()
{
    if (!LevelManager::Instance)
        return;
    for (BoltManager* bolt : Bolts)
        bolt->OnHideAction.Add([this] { TrySetPhysic(); });
}

void PartManager::TrySetPhysic()
{
    for (const BoltManager* bolt : Bolts)
        if (!bolt->IsHide)
            return;
    const LevelManager* level = LevelManager::Instance;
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
