/*
 * Keeps a bolt's stack of screws and lets the bolt go once the stack is spent. Screws stay listed
 * after they leave, so the list's size gives stack positions while the IsHide flags tell which are
 * still there. TryHideBolt starts a delayed Drop, which turns the node into a physics body.
 */
#include "board/BoltManager.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

ScrewView* BoltManager::GetLastScrew() const
{
    for (auto it = Screws.rbegin(); it != Screws.rend(); ++it)
        if (!(*it)->IsHide) return *it;
    return nullptr;
}

platform::Vec3 BoltManager::GetPosition(bool needCount) const
{
    const int n = static_cast<int>(Screws.size());
    const int k = needCount ? 1 : 0;
    const float z0 = Screws.empty() ? 0.0f : Screws.front()->GetNode().LocalPosition().z;
    // With three screws at spacing 0.0321, true gives the first screw's z plus 0.0642 (the third
    // place) and false gives plus 0.0963 (the fourth).
    return platform::Vec3(0, 0, 1) * (offsetZ * static_cast<float>(n - k) + z0);
}

ScrewView& BoltManager::AddScrew(const ScrewView& screwTemplate)
{
    platform::Node& copy = GetScene().Instantiate(screwTemplate.GetNode(), &GetNode());
    ScrewView& screw = *copy.GetComponent<ScrewView>();
    // Listed before it is placed, because GetPosition(true) must count it as the last screw; a
    // first screw keeps its own z.
    Screws.push_back(&screw);
    copy.SetLocalPosition(GetPosition(true));
    copy.SetLocalRotation(platform::Quat(1, 0, 0, 0));
    return screw;
}

void BoltManager::TryHideBolt()
{
    // Keeps repeated calls during the delay from scheduling a second drop.
    if (IsHide) return;
    for (const ScrewView* screw : Screws)
        if (!screw->IsHide) return;
    IsHide = true;
    platform::Sequence sequence;
    sequence.Interval(HideDelay).Call([this] { Drop(); });
    sequence.target = GetNode().Ref();
    GetScene().Get<platform::Tweens>().Play(std::move(sequence));
}

void BoltManager::Drop()
{
    if (level && level->GarbageCollector) GetNode().SetParent(level->GarbageCollector, true);
    // The first box is the bolt's own; any others (its shaft through the part,
    // which rails rest on) go with the bolt rather than tumble with it.
    const auto boxes = GetNode().GetComponents<platform::BoxCollider>();
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        if (i == 0)
            boxes[i]->SetTrigger(false);
        else
            boxes[i]->SetEnabled(false);
    }
    GetNode().AddComponent<platform::RigidBody>();
    OnHideAction.Invoke();
}

void BoltManager::RemapReferences(const platform::CloneMap& map)
{
    for (ScrewView*& screw : Screws)
        screw = map.Map(screw);
}

} // namespace boltworks
