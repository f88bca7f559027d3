/*
 * Chooses the shape for a mesh, from most to least specific: the primitive it outlines, then its
 * convex pieces, then its hull or raw triangles. Only the last three carry the mesh and scale
 * along; a primitive is fully described by its offset and half extents.
 */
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
    // The default kind is None, so a collider without a mesh has nothing to collide with.
    if (!mesh) return g;
    using Kind = CollisionPrimitive::Kind;
    const CollisionPrimitive& solid = mesh->primitive;
    if (solid.kind != Kind::None && solid.Usable())
    {
        const Vec3 half = glm::abs(solid.size * scale) * 0.5f;
        // The tolerance is relative, so it works at any size: 1 and 1.00005 count as equal, 1 and
        // 1.001 do not.
        const auto same = [](float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(a, b); };
        // Round solids stay themselves only while the node's scale keeps them round.
        bool exact = true;
        ColliderGeometry::Kind kind = ColliderGeometry::Kind::Box;
        switch (solid.kind)
        {
        case Kind::None:
        case Kind::Box:
            break;
        case Kind::Cylinder:
            kind = ColliderGeometry::Kind::Cylinder;
            exact = same(half.x, half.y);
            break;
        case Kind::Sphere:
            kind = ColliderGeometry::Kind::Sphere;
            exact = same(half.x, half.y) && same(half.x, half.z);
            break;
        case Kind::Capsule:
            kind = ColliderGeometry::Kind::Capsule;
            // The length includes both round ends, so it cannot be less than the diameter: size
            // (1, 1, 3) scaled by 0.25 along z has half length 0.375 against radius 0.5, and falls
            // through to the mesh.
            exact = same(half.x, half.y) && half.z >= half.x;
            break;
        }
        if (exact)
        {
            g.kind = kind;
            g.offset = solid.center * scale;
            g.halfExtents = half;
            return g;
        }
    }
    g.kind = !mesh->convexPieces.empty() ? ColliderGeometry::Kind::ConvexPieces
             : convex                    ? ColliderGeometry::Kind::ConvexHull
                                         : ColliderGeometry::Kind::TriangleMesh;
    g.mesh = mesh;
    g.scale = scale;
    return g;
}

} // namespace platform
