#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

namespace platform
{

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> newMesh)
{
    mesh = std::move(newMesh);
    Apply();
}

void MeshCollider::SetConvex(bool on)
{
    convex = on;
    Apply();
}

ColliderGeometry MeshCollider::Geometry(const Vec3& scale) const
{
    ColliderGeometry g;
    if (!mesh) return g;
    const CollisionPrimitive& solid = mesh->primitive;
    if (solid.kind != CollisionPrimitive::Kind::None && solid.Usable())
    {
        const Vec3 half = glm::abs(solid.size * scale) * 0.5f;
        const bool round = std::abs(half.x - half.y) <= 1e-4f * std::max(half.x, half.y);
        if (solid.kind == CollisionPrimitive::Kind::Box || round)
        {
            g.kind = solid.kind == CollisionPrimitive::Kind::Box ? ColliderGeometry::Kind::Box
                                                                 : ColliderGeometry::Kind::Cylinder;
            g.offset = solid.center * scale;
            g.halfExtents = half;
            return g;
        }
    }
    g.kind = convex ? ColliderGeometry::Kind::ConvexHull : ColliderGeometry::Kind::TriangleMesh;
    g.mesh = mesh;
    g.scale = scale;
    return g;
}

} // namespace platform
