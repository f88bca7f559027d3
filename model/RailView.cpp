#include "model/RailView.h"

#include <algorithm>

#include "board/BoltManager.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void RailView::FirstFrame()
{
    if (!level) return;
    meshCollider = GetNode().GetComponent<platform::MeshCollider>();
    if (meshCollider)
    {
        meshCollider->SetConvex(true);
        meshCollider->SetTrigger(true);
    }
}

void RailView::TriggerContact(platform::Collider& other)
{
    if (isHide || !level) return;
    BoltManager* bolt = other.GetNode().GetComponent<BoltManager>();
    if (!bolt || std::find(holdBolts.begin(), holdBolts.end(), bolt) != holdBolts.end())
        return;
    holdBolts.push_back(bolt);
    bolt->OnHideAction.Add([this] { TrySetPhysic(); });
}

void RailView::TrySetPhysic()
{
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
    meshCollider = map.Map(meshCollider);
}

} // namespace boltworks
