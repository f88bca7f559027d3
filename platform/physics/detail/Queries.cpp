// Ray casts and box overlaps. Both first bring every collider object up to
// date with its node, so poses changed by hand since the last step count.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsCore.h"
#include "platform/scene/Node.h"

namespace platform::detail
{

namespace
{

// Nearest collider object on a layer in the mask; simulated bodies are not looked at.
struct NearestCollider : btCollisionWorld::ClosestRayResultCallback
{
    NearestCollider(const btVector3& from, const btVector3& to, LayerMask m)
        : ClosestRayResultCallback(from, to), mask(m)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const ColliderSlot* slot =
            PhysicsCore::AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return slot && mask.Contains(slot->layer);
    }
    LayerMask mask;
};

// Every collider object touching the probe, each once.
struct TouchingColliders : btCollisionWorld::ContactResultCallback
{
    TouchingColliders(const btCollisionObject& p, LayerMask m, std::uint64_t s) : probe(p), mask(m), stamp(s)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const ColliderSlot* slot =
            PhysicsCore::AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return slot && mask.Contains(slot->layer);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override
    {
        const btCollisionObject* other =
            a->getCollisionObject() == &probe ? b->getCollisionObject() : a->getCollisionObject();
        ColliderSlot* slot = PhysicsCore::AsCollider(other);
        if (slot && point.getDistance() <= 0.0f && slot->stamp != stamp)
        {
            slot->stamp = stamp;
            found.push_back(slot->collider);
        }
        return 0.0f;
    }
    const btCollisionObject& probe;
    LayerMask mask;
    std::uint64_t stamp;
    std::vector<Collider*> found;
};

bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

std::optional<RaycastHit> PhysicsCore::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask)
{
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !IsFinite(origin) || !IsFinite(direction))
        return std::nullopt;
    direction /= length;
    SyncColliders(false);

    // Bullet wants a segment: end it just past the farthest corner of
    // everything in the world, so an endless ray keeps its precision.
    btVector3 low;
    btVector3 high;
    broadphase->getBroadphaseAabb(low, high);
    float reach = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vec3 c((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                     (corner & 4) ? high.z() : low.z());
        reach = std::max(reach, glm::length(c - origin));
    }
    const float span = std::min(maxDistance, reach + 1.0f);

    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * span);
    NearestCollider nearest(from, to, mask);
    world->rayTest(from, to, nearest);
    const ColliderSlot* slot = AsCollider(nearest.m_collisionObject);
    if (!slot) return std::nullopt;

    RaycastHit hit;
    hit.collider = slot->collider;
    hit.node = &slot->collider->GetNode();
    const RigidBody* body = slot->collider->AttachedRigidBody();
    hit.rigidBodyNode = body ? &body->GetNode() : hit.node;
    hit.point = FromBullet(nearest.m_hitPointWorld);
    hit.normal = glm::normalize(FromBullet(nearest.m_hitNormalWorld));
    hit.distance = nearest.m_closestHitFraction * span;
    return hit;
}

std::vector<Collider*> PhysicsCore::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask)
{
    if (!IsFinite(center) || !IsFinite(halfExtents)) return {};
    SyncColliders(false);
    // Grown by a hair so that shapes touching at distance zero are not lost to rounding.
    const Vec3 half = glm::abs(halfExtents) + TouchTolerance;
    btBoxShape box(ToBullet(half));
    box.setMargin(0.0f);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBullet(center, glm::normalize(rotation)));
    TouchingColliders touching(probe, mask, ++queryStamp);
    world->contactTest(&probe, touching);
    return std::move(touching.found);
}

} // namespace platform::detail
