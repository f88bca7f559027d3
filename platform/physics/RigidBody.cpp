/*
 * Setters store the value and have the world rebuild the simulated body at once; without a world
 * the value just waits in its field until the body joins one.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform
{

void RigidBody::SetKinematic(bool kinematic)
{
    isKinematic = kinematic;
    Apply();
}

void RigidBody::SetUseGravity(bool on)
{
    useGravity = on;
    Apply();
}

void RigidBody::SetMass(float kilograms)
{
    mass = kilograms;
    Apply();
}

void RigidBody::Created()
{
    // The world may have adopted this body already, and Attach asserts against a second time.
    if (PhysicsWorld* world = GetScene().Find<PhysicsWorld>(); world && !link_.world) world->Attach(*this);
}

void RigidBody::Destroyed()
{
    if (link_.world) link_.world->Detach(*this);
}

void RigidBody::Apply()
{
    if (link_.world) link_.world->Apply(*this);
}

} // namespace platform
