#pragma once
// Makes the colliders on its own node one moving body. A dynamic body falls
// and bumps, and writes its pose back to the node after every step; a
// kinematic body follows its node. Colliders on descendant nodes stay
// separate, node-driven objects that report this body as theirs.

#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"

namespace platform
{

namespace detail
{
struct BodySlot;
struct PhysicsCore;
} // namespace detail

class RigidBody : public ComponentOf<RigidBody>
{
public:
    /// Follows the node instead of being moved by forces.
    bool isKinematic = false;
    /// Whether the world's gravity pulls it (dynamic bodies only).
    bool useGravity = true;
    /// Mass in kilograms (dynamic bodies only; kept above zero).
    float mass = 1.0f;

    /// Setters that apply at once.
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool on);
    void SetMass(float kilograms);

    /// Joins and leaves the scene's physics world.
    void Created() override;
    void Destroyed() override;

private:
    void Apply();
    friend struct detail::PhysicsCore;
    detail::WorldLink<detail::BodySlot> link_;
};

} // namespace platform
