/*
 * Ties a receiver to its scene's world on creation, unless already tied, and unties it when
 * destroyed.
 */
#include "platform/physics/TriggerReceiver.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform
{

void TriggerReceiver::Created()
{
    if (PhysicsWorld* world = GetScene().Find<PhysicsWorld>(); world && !link_.world) world->Attach(*this);
}

void TriggerReceiver::Destroyed()
{
    if (link_.world) link_.world->Detach(*this);
}

} // namespace platform
