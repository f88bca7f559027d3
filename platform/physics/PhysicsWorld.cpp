/*
 * Hands the work to a PhysicsCore, which holds the Bullet world, so the public header needs no
 * Bullet types. Input comes from two sides: components attach, apply and detach themselves as they
 * come, change and go, while callers drive Step and the queries. A collider or body must be
 * attached before Apply, because the core reaches it through the slot that Attach ties to it.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsCore.h"
#include "platform/scene/Scene.h"

namespace platform
{

namespace
{
// A scene being cleared takes everything out at once, at the first component that goes.
template <class Part> void DetachFrom(detail::PhysicsCore& core, Part& part)
{
    // DropAll unties every component, so the Destroyed calls that follow find no world and never
    // get here.
    if (core.scene.IsClearing())
        core.DropAll();
    else
        core.Detach(part);
}
} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsLayers& layers)
    : core_(std::make_unique<detail::PhysicsCore>(*this, scene, layers))
{
    // Takes nothing in before the scene has started. Bodies go in before colliders, so a collider
    // can already find its body's slot when it is first synced.
    core_->AdoptRunningScene();
}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::Gravity() const
{
    return detail::FromBullet(core_->world->getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity)
{
    core_->world->setGravity(detail::ToBullet(gravity));
    core_->WakeBodies();
}

const PhysicsLayers& PhysicsWorld::Layers() const
{
    return core_->layers;
}

void PhysicsWorld::Step(float dt)
{
    // Time short of a full step carries over: from an empty accumulator, 0.02 s counts as one step
    // and keeps about 0.0033 s, while 0.2 s would need twelve, so five are taken and the rest is
    // dropped.
    core_->Step(dt);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask)
{
    return core_->Raycast(origin, direction, maxDistance, mask);
}

std::optional<RaycastHit> PhysicsWorld::RaycastFromCamera(const Camera& camera, const Screen& screen,
                                                          Vec2 pixel, float maxDistance, LayerMask mask)
{
    const Ray ray = camera.ScreenPointToRay(pixel, screen);
    return core_->Raycast(ray.origin, ray.direction, maxDistance, mask);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask)
{
    return core_->OverlapBox(center, halfExtents, rotation, mask);
}

std::vector<Collider*> PhysicsWorld::Overlapping(const Collider& collider, LayerMask mask)
{
    return core_->Overlapping(collider, mask);
}

const PhysicsCounters& PhysicsWorld::Counters() const
{
    return core_->counters;
}

void PhysicsWorld::Attach(Collider& collider)
{
    core_->Attach(collider);
}
void PhysicsWorld::Detach(Collider& collider)
{
    DetachFrom(*core_, collider);
}
void PhysicsWorld::Apply(Collider& collider)
{
    core_->Apply(collider);
}
void PhysicsWorld::Attach(RigidBody& body)
{
    core_->Attach(body);
}
void PhysicsWorld::Detach(RigidBody& body)
{
    DetachFrom(*core_, body);
}
void PhysicsWorld::Apply(RigidBody& body)
{
    core_->Apply(body);
}
void PhysicsWorld::Attach(TriggerReceiver& receiver)
{
    core_->Attach(receiver);
}
void PhysicsWorld::Detach(TriggerReceiver& receiver)
{
    DetachFrom(*core_, receiver);
}

} // namespace platform
