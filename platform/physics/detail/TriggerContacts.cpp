// Trigger contacts after a step: every trigger object is tested against the
// collider objects around it, and new pairs are reported to both nodes.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/PhysicsCore.h"

namespace platform::detail
{

namespace
{

// Collects the colliders a trigger touches that make a reportable pair with it.
struct TriggerTouches : btCollisionWorld::ContactResultCallback
{
    TriggerTouches(const PhysicsCore& c, const ColliderSlot& t, std::vector<TouchPair>& out)
        : core(c), trigger(t), pairs(out)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const ColliderSlot* other =
            PhysicsCore::AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return other && core.TriggerPairAllowed(trigger, *other);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        if (point.getDistance() > TouchTolerance) return 0.0f;
        const btCollisionObject* object = a->getCollisionObject() == trigger.object.get()
                                              ? b->getCollisionObject()
                                              : a->getCollisionObject();
        if (const ColliderSlot* other = PhysicsCore::AsCollider(object); other)
        {
            const bool triggerFirst = trigger.serial < other->serial;
            const ColliderSlot& first = triggerFirst ? trigger : *other;
            const ColliderSlot& second = triggerFirst ? *other : trigger;
            pairs.push_back(TouchPair{first.serial, second.serial, first.collider, second.collider});
        }
        return 0.0f;
    }
    const PhysicsCore& core;
    const ColliderSlot& trigger;
    std::vector<TouchPair>& pairs;
};

} // namespace

void PhysicsCore::ReportTriggerContacts()
{
    std::vector<TouchPair> touching;
    for (std::size_t i = 0; i < colliders.size(); ++i)
    {
        const ColliderSlot& slot = *colliders[i];
        if (!slot.inWorld || !slot.trigger) continue;
        TriggerTouches test(*this, slot, touching);
        world->contactTest(slot.object.get(), test);
    }
    DispatchTriggerContacts(touches.Update(std::move(touching)));
}

} // namespace platform::detail
