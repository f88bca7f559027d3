#pragma once
// Internal to platform/physics: turns collider geometry into Bullet shapes.
// Triangle trees are built once per mesh and shared by every collider using it.
// Convex shapes get no collision margin: Bullet rounds edges and corners by
// the margin, and a box query must find what touches its very corner.

#include <memory>
#include <unordered_map>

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

    std::unordered_map<const CollisionMesh*, std::weak_ptr<btBvhTriangleMeshShape>> trees_;
};

} // namespace platform::detail
