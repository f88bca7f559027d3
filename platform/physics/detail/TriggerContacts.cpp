// Trigger contacts after a step. Only colliders whose node carries a receiver
// are tested, each against the colliders around it that make a reportable
// pair with it; new pairs are reported to the receivers on both nodes.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/TriggerReceiver.h"
#include "platform/physics/detail/Overlap.h"
#include "platform/physics/detail/PhysicsCore.h"

namespace platform::detail
{

void PhysicsCore::RefreshListeners()
{
    if (!listenersStale) return;
    listenersStale = false;
    listeners.clear();
    for (auto& c : colliders)
        c->listener = Listener::None;
    for (TriggerReceiver* receiver : receivers)
        for (Collider* collider : receiver->GetNode().GetComponents<Collider>())
        {
            ColliderSlot* slot = collider->link_.slot;
            if (!slot || collider->link_.world != &owner) continue;
            if (slot->listener == Listener::None) listeners.push_back(slot);
            // One receiver hearing everything makes the collider hear everything.
            if (!receiver->simulatedOnly)
                slot->listener = Listener::Everything;
            else if (slot->listener == Listener::None)
                slot->listener = Listener::SimulatedOnly;
        }
    hearsEverything = false;
    for (const ColliderSlot* slot : listeners)
        hearsEverything = hearsEverything || slot->listener == Listener::Everything;
}

bool PhysicsCore::Simulating(const ColliderSlot& slot)
{
    const RigidBody* body = slot.attached;
    const BodySlot* simulated = body ? body->link_.slot : nullptr;
    return simulated && simulated->inWorld && !simulated->kinematic;
}

void PhysicsCore::ReportTriggerContacts(bool dynamics)
{
    RefreshListeners();
    std::vector<TouchPair> touching;
    for (ColliderSlot* slot : listeners)
    {
        if (!slot->inWorld) continue;
        const bool simulatedOnly = slot->listener == Listener::SimulatedOnly;
        // With nothing simulating, such a listener has nothing to hear.
        if (simulatedOnly && !dynamics) continue;
        const btCollisionShape& shape = *slot->shape;
        const btTransform& pose = slot->object->getWorldTransform();
        for (ColliderSlot* other : CollectNear(shape, pose))
        {
            if (!TriggerPairAllowed(*slot, *other) || (simulatedOnly && !Simulating(*other))) continue;
            ++counters.triggerTests;
            if (!Touching(shape, pose, *other->shape, other->object->getWorldTransform(), TouchTolerance))
                continue;
            const bool slotFirst = slot->serial < other->serial;
            const ColliderSlot& first = slotFirst ? *slot : *other;
            const ColliderSlot& second = slotFirst ? *other : *slot;
            touching.push_back(TouchPair{first.serial, second.serial, first.collider, second.collider});
        }
    }
    DispatchTriggerContacts(touches.Update(std::move(touching)));
}

} // namespace platform::detail
