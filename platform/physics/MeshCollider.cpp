#include "platform/physics/MeshCollider.h"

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
    g.kind = convex ? ColliderGeometry::Kind::ConvexHull : ColliderGeometry::Kind::TriangleMesh;
    g.mesh = mesh;
    g.scale = scale;
    return g;
}

} // namespace platform
