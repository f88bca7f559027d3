/*
 * Turns a box's local centre and size into scaled collision geometry; the setters also push the
 * change through Apply.
 */
#include "platform/physics/BoxCollider.h"

namespace platform
{

void BoxCollider::SetCenter(const Vec3& localCenter)
{
    center = localCenter;
    Apply();
}

void BoxCollider::SetSize(const Vec3& localSize)
{
    size = localSize;
    Apply();
}

ColliderGeometry BoxCollider::Geometry(const Vec3& scale) const
{
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.offset = center * scale;
    // A mirroring scale is negative, but extents must not be: size 2 at scale -3 gives 3.
    g.halfExtents = glm::abs(size * scale) * 0.5f;
    return g;
}

} // namespace platform
