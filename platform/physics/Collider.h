#pragma once
// Base of the collider components. A collider puts a shape into its scene's
// physics world at its node's pose and scale; queries and trigger contacts see
// it while it is enabled and its node is active.

#include <memory>

#include "platform/math/Math.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"

namespace platform
{

class RigidBody;

namespace detail
{
struct ColliderSlot;
struct PhysicsCore;
} // namespace detail

/// What a collider's shape is built from, in world units (its node's scale applied).
struct ColliderGeometry
{
    enum class Kind
    {
        None, // nothing to collide with (no mesh, or a bad one)
        Box,
        Cylinder, // along the node's z axis; halfExtents.x is its radius
        Sphere,   // of radius halfExtents.x
        Capsule,  // along the node's z axis: radius halfExtents.x, half its whole length halfExtents.z
        TriangleMesh,
        ConvexHull,
        ConvexPieces, // the union of the hulls of the mesh's convex pieces
    };
    Kind kind = Kind::None;
    /// The shape's centre from the node's origin, along the node's axes.
    Vec3 offset{0.0f};
    /// Half the box's or the cylinder's size.
    Vec3 halfExtents{0.0f};
    /// The mesh, and the scale applied to its positions.
    std::shared_ptr<const CollisionMesh> mesh;
    Vec3 scale{1.0f};

    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component
{
public:
    /// A trigger reports contacts but nothing bumps into it.
    bool isTrigger = false;

    /// Sets isTrigger and applies it to the world at once.
    void SetTrigger(bool trigger);
    /// Sets the component's enabled flag and applies it to the world at once.
    void SetEnabled(bool on);

    /// The rigid body on this node or the nearest ancestor with one, or nullptr.
    RigidBody* AttachedRigidBody() const;

    /// The shape for a node with world scale `scale`.
    virtual ColliderGeometry Geometry(const Vec3& scale) const = 0;

    /// Joins and leaves the scene's physics world.
    void Created() override;
    void Destroyed() override;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    /// Pushes a changed field to the world now (queries and steps also pick changes up).
    void Apply();

private:
    friend struct detail::PhysicsCore;
    detail::WorldLink<detail::ColliderSlot> link_;
};

} // namespace platform
