// Ray casts and overlaps. Each first brings every collider object up to date
// with its node, so poses changed by hand since the last step count.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Overlap.h"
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

// The collider objects whose bounds meet a box.
struct NearColliders : btBroadphaseAabbCallback
{
    explicit NearColliders(std::vector<ColliderSlot*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (ColliderSlot* slot =
                PhysicsCore::AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            found.push_back(slot);
        return true;
    }
    std::vector<ColliderSlot*>& found;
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

const std::vector<ColliderSlot*>& PhysicsCore::CollectNear(const btCollisionShape& shape,
                                                           const btTransform& pose)
{
    btVector3 low;
    btVector3 high;
    shape.getAabb(pose, low, high);
    const btVector3 slack(TouchTolerance, TouchTolerance, TouchTolerance);
    nearScratch.clear();
    NearColliders collect(nearScratch);
    broadphase->aabbTest(low - slack, high + slack, collect);
    return nearScratch;
}

std::vector<Collider*> PhysicsCore::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask)
{
    if (!IsFinite(center) || !IsFinite(halfExtents)) return {};
    SyncColliders(false);
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    box.setMargin(0.0f);
    const btTransform pose = ToBullet(center, glm::normalize(rotation));
    std::vector<Collider*> found;
    for (ColliderSlot* other : CollectNear(box, pose))
        if (mask.Contains(other->layer) &&
            Touching(box, pose, *other->shape, other->object->getWorldTransform(), TouchTolerance))
            found.push_back(other->collider);
    return found;
}

std::vector<Collider*> PhysicsCore::Overlapping(const Collider& collider, LayerMask mask)
{
    if (collider.link_.world != &owner) return {};
    SyncColliders(false);
    const ColliderSlot* slot = collider.link_.slot;
    if (!slot || !slot->inWorld) return {};
    const btCollisionShape& shape = *slot->shape;
    const btTransform& pose = slot->object->getWorldTransform();
    std::vector<Collider*> found;
    for (ColliderSlot* other : CollectNear(shape, pose))
        if (other != slot && mask.Contains(other->layer) &&
            Touching(shape, pose, *other->shape, other->object->getWorldTransform(), TouchTolerance))
            found.push_back(other->collider);
    return found;
}

} // namespace platform::detail
