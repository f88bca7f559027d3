/*
 * Ties a collider to its scene's physics world: Created attaches it, Destroyed detaches it, and
 * the setters in between forward changes through Apply, which does nothing while the collider has
 * no world.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace platform
{

void Collider::SetTrigger(bool trigger)
{
    isTrigger = trigger;
    Apply();
}

void Collider::SetEnabled(bool on)
{
    enabled = on;
    Apply();
}

RigidBody* Collider::AttachedRigidBody() const
{
    // The walk starts at the collider's own node, so a body there wins over one on an ancestor.
    for (const Node* node = &GetNode(); node; node = node->Parent())
        if (RigidBody* body = node->GetComponent<RigidBody>()) return body;
    return nullptr;
}

void Collider::Created()
{
    if (PhysicsWorld* world = GetScene().Find<PhysicsWorld>(); world && !link_.world) world->Attach(*this);
}

void Collider::Destroyed()
{
    if (link_.world) link_.world->Detach(*this);
}

void Collider::Apply()
{
    if (link_.world) link_.world->Apply(*this);
}

} // namespace platform
