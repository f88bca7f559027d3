/*
 * Finds which touching pairs are new since the last step and calls the receivers on both nodes.
 * Update subtracts the pairs it kept from the last call, so a pair that parts and meets again
 * counts as new. DispatchTriggerContacts gathers its calls first, then checks each one again just
 * before making it.
 */
#include "platform/physics/detail/TouchTracker.h"

#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.h"
#include "platform/physics/TriggerReceiver.h"
#include "platform/scene/Node.h"

namespace platform::detail
{

std::vector<TouchPair> TouchTracker::Update(std::vector<TouchPair> touching)
{
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
    std::vector<TouchPair> begun;
    // Both ranges must be sorted by the same order: with (1,2) kept and (1,2), (1,3) touching now,
    // only (1,3) is begun.
    std::set_difference(touching.begin(), touching.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(begun));
    touching_ = std::move(touching);
    return begun;
}

void TouchTracker::Forget(const Collider& collider)
{
    // Erasing keeps the rest in order, as the next Update needs.
    std::erase_if(touching_,
                  [&](const TouchPair& p) { return p.first == &collider || p.second == &collider; });
}

namespace
{

struct Call
{
    NodeRef node;
    Component* receiver;
    Collider* other;
};

bool StillReceives(const Call& call)
{
    const Node* node = call.node.Get();
    // The node is checked first, so the receiver is not read once its node is gone.
    if (!node || node->IsDestroyed() || !node->ActiveInHierarchy() || !call.receiver->enabled) return false;
    // A component removed by an earlier callback is still in memory but no longer listed.
    const auto live = node->GetComponents<Component>();
    return std::find(live.begin(), live.end(), call.receiver) != live.end();
}

} // namespace

void DispatchTriggerContacts(const std::vector<TouchPair>& begun)
{
    // Collect every call first: callbacks may add components or destroy nodes.
    std::vector<Call> calls;
    const auto collect = [&calls](Collider& side, Collider& other)
    {
        Node& node = side.GetNode();
        for (TriggerReceiver* receiver : node.GetComponents<TriggerReceiver>())
            if (receiver->enabled) calls.push_back(Call{node.Ref(), receiver, &other});
    };
    for (const TouchPair& pair : begun)
    {
        collect(*pair.first, *pair.second);
        collect(*pair.second, *pair.first);
    }
    for (const Call& call : calls)
        if (StillReceives(call)) call.receiver->TriggerContact(*call.other);
}

} // namespace platform::detail
