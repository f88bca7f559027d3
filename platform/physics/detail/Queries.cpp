// Ray casts and overlaps. Each first brings every collider object up to date
// with its node, so poses changed by hand since the last step count.

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Overlap.h"
#include "platform/physics/detail/PhysicsCore.h"
#include "platform/physics/detail/Rays.h"
#include "platform/scene/Node.h"

namespace platform::detail
{

namespace
{

// Lists the collider objects among the broadphase entries it is shown.
template <class Callback> struct CollectColliders : Callback
{
    // The list belongs to the caller and must outlive this object. Entries are appended, so the
    // caller clears it first.
    explicit CollectColliders(std::vector<ColliderSlot*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        // The broadphase also holds the simulated bodies; AsCollider gives null for those, so they
        // never show up in a query.
        if (ColliderSlot* slot =
                PhysicsCore::AsCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            found.push_back(slot);
        return true;
    }
    std::vector<ColliderSlot*>& found;
};

// The collider objects whose bounds meet a box.
using NearColliders = CollectColliders<btBroadphaseAabbCallback>;

// The collider objects whose bounds a ray passes through.
struct CollidersAlongRay : CollectColliders<btBroadphaseRayCallback>
{
    // Bullet's broadphase ray test reads the inverse direction, signs and length from the
    // callback, so they must be filled in before rayTest runs.
    CollidersAlongRay(const btVector3& from, const btVector3& to, std::vector<ColliderSlot*>& out)
        : CollectColliders(out)
    {
        const btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i)
        {
            // An axis the ray doesn't move along gets a huge inverse instead of a division by
            // zero. A ray straight down z, (0, 0, -1), gives (large, large, -1) and signs 0, 0, 1.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // With a unit direction this dot product is the segment's length, which stops the search
        // at its end.
        m_lambda_max = direction.dot(to - from);
    }
};

bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Gathers candidates by their bounds, then casts at each one exactly and keeps the nearest.
// Triggers are not filtered out here; only the layer mask decides.
std::optional<RaycastHit> PhysicsCore::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask)
{
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails them too. An infinite maxDistance passes,
    // as the span below cuts it short.
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !IsFinite(origin) || !IsFinite(direction))
        return std::nullopt;
    direction /= length;
    SyncColliders(false);

    // The broadphase wants a segment: end it just past the farthest corner of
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
    // With the world's bounds from -10 to 10 on each axis and the origin at the centre, reach is
    // about 17.3, so an endless ray is cut to about 18.3, while a maxDistance of 5 stays 5.
    const float span = std::min(maxDistance, reach + 1.0f);

    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * span);
    // This scratch list is shared with CollectNear, so a list obtained from there is overwritten
    // by a ray cast.
    nearScratch.clear();
    CollidersAlongRay along(from, to, nearScratch);
    broadphase->rayTest(from, to, along);
    ColliderSlot* slot = nullptr;
    RayContact nearest;
    for (ColliderSlot* candidate : nearScratch)
    {
        if (!mask.Contains(candidate->layer)) continue;
        // Once something is hit, later casts only look as far as that hit. CastRay may still
        // return exactly the limit, so the strict comparison below keeps the first of two equally
        // near colliders.
        const float limit = slot ? nearest.distance : span;
        if (const auto contact = CastRay(*candidate->object, origin, direction, limit);
            contact && (!slot || contact->distance < nearest.distance))
        {
            slot = candidate;
            nearest = *contact;
        }
    }
    if (!slot) return std::nullopt;

    RaycastHit hit;
    hit.collider = slot->collider;
    hit.node = &slot->collider->GetNode();
    const RigidBody* body = slot->collider->AttachedRigidBody();
    // A collider without a rigid body reports its own node here, so the field is set on every hit.
    hit.rigidBodyNode = body ? &body->GetNode() : hit.node;
    hit.point = origin + direction * nearest.distance;
    hit.normal = nearest.normal;
    hit.distance = nearest.distance;
    return hit;
}

// Does a coarse bounds test only, and doesn't sync: callers run SyncColliders first and pass the
// results through Touching.
const std::vector<ColliderSlot*>& PhysicsCore::CollectNear(const btCollisionShape& shape,
                                                           const btTransform& pose)
{
    btVector3 low;
    btVector3 high;
    shape.getAabb(pose, low, high);
    // Bounds grow by the tolerance that Touching allows; otherwise a pair separated by less than
    // that could be dropped before the exact test.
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
    // Negative half extents count by their size: (-1, 2, 3) is the same box as (1, 2, 3).
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    // Bullet keeps a box's outer size when its margin changes, so with none the box's core reaches
    // the full half extents.
    box.setMargin(0.0f);
    const btTransform pose = ToBullet(center, glm::normalize(rotation));
    std::vector<Collider*> found;
    for (ColliderSlot* other : CollectNear(box, pose))
        if (mask.Contains(other->layer) &&
            Touching(box, pose, *other->shape, other->object->getWorldTransform(), TouchTolerance))
            found.push_back(other->collider);
    return found;
}

// Uses the collider's own shape at its synced pose. The result is empty for a collider that
// belongs to another world or has no object in this one.
std::vector<Collider*> PhysicsCore::Overlapping(const Collider& collider, LayerMask mask)
{
    if (collider.link_.world != &owner) return {};
    SyncColliders(false);
    // Read after the sync, so that inWorld, shape and pose are the current ones.
    const ColliderSlot* slot = collider.link_.slot;
    if (!slot || !slot->inWorld) return {};
    const btCollisionShape& shape = *slot->shape;
    const btTransform& pose = slot->object->getWorldTransform();
    std::vector<Collider*> found;
    // The collider's own object is in the broadphase too and would always be found, so it is
    // skipped.
    for (ColliderSlot* other : CollectNear(shape, pose))
        if (other != slot && mask.Contains(other->layer) &&
            Touching(shape, pose, *other->shape, other->object->getWorldTransform(), TouchTolerance))
            found.push_back(other->collider);
    return found;
}

} // namespace platform::detail
