#pragma once
// A physics component's tie to the object that mirrors it in a physics world.
// A copy starts untied, so a copied template node gets objects of its own.

namespace platform
{

class PhysicsWorld;

namespace detail
{

template <class Slot> struct WorldLink
{
    PhysicsWorld* world = nullptr;
    Slot* slot = nullptr;

    WorldLink() = default;
    WorldLink(const WorldLink&) noexcept {}
    WorldLink& operator=(const WorldLink&) noexcept { return *this; }

    /// Unties it (the world or the component is going).
    void Reset()
    {
        world = nullptr;
        slot = nullptr;
    }
};

} // namespace detail
} // namespace platform
