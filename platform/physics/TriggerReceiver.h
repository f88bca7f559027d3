#pragma once
// Base of the components that hear trigger contacts. A world tests only the
// pairs of colliders where a node on one side carries a receiver, and calls
// TriggerContact only on receivers: a component that overrides TriggerContact
// without deriving from this hears nothing.

#include "platform/physics/WorldLink.h"
#include "platform/scene/Component.h"

namespace platform
{

namespace detail
{
struct PhysicsCore;
} // namespace detail

class TriggerReceiver : public Component
{
public:
    /// Hear only colliders of bodies that simulate (falling ones, not kinematic
    /// ones); read when the receiver joins the world.
    bool simulatedOnly = false;

    /// Joins and leaves the scene's physics world; a receiver's own set-up goes in FirstFrame.
    void Created() final;
    void Destroyed() final;

protected:
    TriggerReceiver() = default;
    TriggerReceiver(const TriggerReceiver&) = default;

private:
    friend struct detail::PhysicsCore;
    // No slot of its own: the world keeps a list of its receivers.
    detail::WorldLink<void> link_;
};

} // namespace platform
