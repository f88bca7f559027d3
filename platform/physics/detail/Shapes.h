#pragma once
// Internal to platform/physics: turns collider geometry into Bullet shapes.
// Triangle trees are built once per mesh and shared by every collider using it; a convex hull's
// corners are worked out once per mesh and scale, and every collider using them gets a shape of its own.
// Convex shapes get no collision margin: Bullet rounds edges and corners by
// the margin, and a box query must find what touches its very corner.

#include <memory>
#include <unordered_map>
#include <vector>

#include <LinearMath/btVector3.h>

#include "platform/physics/Collider.h"

class btCollisionShape;
class btBvhTriangleMeshShape;

namespace platform::detail
{

/// A Bullet shape that keeps alive everything it points at.
using ShapePtr = std::shared_ptr<btCollisionShape>;

class ShapeFactory
{
public:
    /// The shape for `geometry`, or null when there is nothing to collide with.
    ShapePtr Build(const ColliderGeometry& geometry);

private:
    std::shared_ptr<btBvhTriangleMeshShape> Tree(const std::shared_ptr<const CollisionMesh>& mesh);
    /// The corners of the hull around `points` (the whole mesh, or its convex piece `piece`) at `scale`.
    const std::vector<btVector3>& Corners(const std::shared_ptr<const CollisionMesh>& mesh, int piece,
                                          const std::vector<Vec3>& points, const Vec3& scale);
    ShapePtr Pieces(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale);

    std::unordered_map<const CollisionMesh*, std::weak_ptr<btBvhTriangleMeshShape>> trees_;
    struct HullCorners
    {
        std::weak_ptr<const CollisionMesh> mesh;
        int piece = -1;
        Vec3 scale{1.0f};
        std::vector<btVector3> corners;
    };
    std::vector<HullCorners> hulls_;
};

} // namespace platform::detail
