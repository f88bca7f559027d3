#pragma once
// A collider made of a shared triangle mesh: the exact triangles (for static
// and kinematic objects) or their convex hull, or the box or cylinder that the
// mesh says its triangles outline.

#include <memory>

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionMesh.h"

namespace platform
{

class MeshCollider : public ComponentOf<MeshCollider, Collider>
{
public:
    /// The triangles; a collider without a usable mesh stays out of the world.
    std::shared_ptr<const CollisionMesh> mesh;
    /// Collide with the mesh's convex hull instead of its triangles.
    bool convex = false;

    /// Setters that apply at once.
    void SetMesh(std::shared_ptr<const CollisionMesh> newMesh);
    void SetConvex(bool on);

    ColliderGeometry Geometry(const Vec3& scale) const override;
};

} // namespace platform
