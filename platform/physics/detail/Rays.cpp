/*
 * Finds where a ray first meets one collision object, as a distance and a world-space normal.
 * Boxes and cylinders along z are solved directly in the shape's own space; every other shape goes
 * to Bullet's general ray test. The direction must have unit length, so that distances found in
 * local space hold in the world as well and only normals need turning back. A ray starting inside
 * a directly solved shape hits it at distance zero.
 */
#include "platform/physics/detail/Rays.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/BulletMath.h"

namespace platform::detail
{

namespace
{

// Below this a direction component counts as zero, which avoids dividing by it. The cylinder's
// side compares it with a squared length.
constexpr float Parallel = 1e-12f;

// A ray in a shape's own space.
struct LocalRay
{
    Vec3 origin;
    Vec3 direction;
};

// The basis is a pure rotation, so its transpose is its inverse. Only the origin is shifted; the
// direction is just turned.
LocalRay ToLocal(const btTransform& pose, const Vec3& origin, const Vec3& direction)
{
    const btMatrix3x3 back = pose.getBasis().transpose();
    return {FromBullet(back * (ToBullet(origin) - pose.getOrigin())), FromBullet(back * ToBullet(direction))};
}

// There is no surface point to take a normal from, so it points back along the ray.
std::optional<RayContact> Inside(const Vec3& direction)
{
    return RayContact{0.0f, -direction};
}

// Slabs: the ray is inside the box between its latest entry and earliest exit.
std::optional<RayContact> CastBox(const LocalRay& ray, const Vec3& half, const btMatrix3x3& basis,
                                  const Vec3& worldDirection, float reach)
{
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i)
    {
        const float o = ray.origin[i];
        const float d = ray.direction[i];
        if (std::abs(d) < Parallel)
        {
            // A ray parallel to this pair of faces either misses for good or is not limited by
            // them.
            if (std::abs(o) > half[i]) return std::nullopt;
            continue;
        }
        float t0 = (-half[i] - o) / d;
        float t1 = (half[i] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        // For half extents of 1, origin (-3, 0, 0) and direction +x, the x faces give 2 and 4 and
        // the other axes are skipped: the hit is at 2 with normal -x.
        if (t0 > enter)
        {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    // In order: the slabs have no stretch in common, the box lies behind the origin, or it starts
    // beyond reach.
    if (enter > leave || leave < 0.0f || enter > reach) return std::nullopt;
    if (enter < 0.0f || axis < 0) return Inside(worldDirection);
    Vec3 normal(0.0f);
    normal[axis] = ray.direction[axis] > 0.0f ? -1.0f : 1.0f;
    return RayContact{enter, glm::normalize(FromBullet(basis * ToBullet(normal)))};
}

// A round cylinder along z: its side, then the cap the ray comes in through.
std::optional<RayContact> CastCylinder(const LocalRay& ray, float radius, float halfLength,
                                       const btMatrix3x3& basis, const Vec3& worldDirection, float reach)
{
    const Vec3& o = ray.origin;
    const Vec3& d = ray.direction;
    // Negative within the radius, zero on the side, positive outside, whatever the height along z.
    const float c = o.x * o.x + o.y * o.y - radius * radius;
    if (c <= 0.0f && std::abs(o.z) <= halfLength) return Inside(worldDirection);

    std::optional<RayContact> best;
    const auto take = [&](float t, const Vec3& localNormal)
    {
        // On equal distances the earlier candidate stays, so a hit right on the rim keeps the
        // side's normal.
        if (t < 0.0f || t > reach || (best && best->distance <= t)) return;
        best = RayContact{t, glm::normalize(FromBullet(basis * ToBullet(localNormal)))};
    };
    const float a = d.x * d.x + d.y * d.y;
    if (a > Parallel)
    {
        // This is half the usual linear term, so the factors 2 and 4 drop out. Radius 1, origin
        // (-3, 0, 0), direction +x: a = 1, b = -3, c = 8, disc = 1, t = 2.
        const float b = o.x * d.x + o.y * d.y;
        const float disc = b * b - a * c;
        if (disc >= 0.0f)
        {
            // Only the nearer root matters, as the farther one is where the ray leaves. From
            // beyond an end but within the radius this root is negative and the cap decides.
            const float t = (-b - std::sqrt(disc)) / a;
            const Vec3 p = o + d * t;
            if (std::abs(p.z) <= halfLength) take(t, Vec3(p.x, p.y, 0.0f));
        }
    }
    if (std::abs(d.z) > Parallel)
    {
        // A ray going up z can only enter through the lower cap, and one going down through the
        // upper.
        const float cap = d.z > 0.0f ? -halfLength : halfLength;
        const float t = (cap - o.z) / d.z;
        const Vec3 p = o + d * t;
        if (p.x * p.x + p.y * p.y <= radius * radius) take(t, Vec3(0.0f, 0.0f, cap > 0.0f ? 1.0f : -1.0f));
    }
    return best;
}

} // namespace

std::optional<RayContact> CastRay(btCollisionObject& object, const Vec3& origin, const Vec3& direction,
                                  float reach)
{
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        const auto& box = static_cast<const btBoxShape&>(shape);
        return CastBox(ToLocal(pose, origin, direction), FromBullet(box.getHalfExtentsWithMargin()),
                       pose.getBasis(), direction, reach);
    }
    case CYLINDER_SHAPE_PROXYTYPE:
    {
        const auto& cylinder = static_cast<const btCylinderShape&>(shape);
        // The direct solution assumes the z axis; cylinders along x or y take the general test
        // below.
        if (cylinder.getUpAxis() != 2) break;
        const btVector3 half = cylinder.getHalfExtentsWithMargin();
        return CastCylinder(ToLocal(pose, origin, direction), half.x(), half.z(), pose.getBasis(), direction,
                            reach);
    }
    default:
        break;
    }
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * reach);
    // The general test works on a segment, so reach must be finite here.
    btCollisionWorld::ClosestRayResultCallback nearest(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                    btTransform(btMatrix3x3::getIdentity(), to), &object, &shape, pose,
                                    nearest);
    if (!nearest.hasHit()) return std::nullopt;
    // Bullet reports a fraction of the segment: 0.25 with a reach of 20 is a distance of 5.
    return RayContact{nearest.m_closestHitFraction * reach,
                      glm::normalize(FromBullet(nearest.m_hitNormalWorld))};
}

} // namespace platform::detail
