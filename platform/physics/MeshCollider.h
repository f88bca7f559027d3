#pragma once
// A collider made of a shared triangle mesh: the exact triangles (for static
// and kinematic objects) or their convex hull, or the box or cylinder that the
// mesh says its triangles outline.

#include <memory>
#include <vector>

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

/// Starts working out, on a thread of their own, the hulls of the convex pieces of `meshes` at `scale`,
/// which colliders of those meshes need when they join a physics world: a scene builder calls it as
/// soon as it has made them, and the colliders then take the hulls as they are (the same as they would
/// have made them themselves), working out any the thread has not begun. Meshes without pieces, or
/// with a solid of their own, are left alone.
void PrepareHulls(const std::vector<std::shared_ptr<const CollisionMesh>>& meshes,
                  const Vec3& scale = Vec3(1.0f));

} // namespace platform
