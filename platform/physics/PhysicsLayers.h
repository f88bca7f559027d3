#pragma once
// Named physics layers and which layers collide with which. One per runtime,
// shared by every scene's physics world.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/physics/LayerMask.h"

namespace platform
{

class PhysicsLayers
{
public:
    /// Layer 0 is "Default" and layer 2 "IgnoreRay"; every pair collides.
    PhysicsLayers();
    PhysicsLayers(const PhysicsLayers&) = delete;
    PhysicsLayers& operator=(const PhysicsLayers&) = delete;

    /// Names the lowest unnamed layer and returns it; an existing name returns its layer; -1 when full or
    /// empty.
    int Add(std::string name);
    /// Names a given layer (an empty name frees it); false when out of range.
    bool SetName(int layer, std::string name);
    /// The layer with this name, or -1.
    int NameToLayer(std::string_view name) const;
    /// The layer's name ("" when unnamed or out of range).
    std::string LayerName(int layer) const;
    /// The layers with these names; unknown names are left out.
    LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

    /// Whether objects on layers `a` and `b` touch (both ways).
    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    /// Every layer that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

    /// Goes up on every collision-matrix change, so worlds know to refilter.
    std::uint64_t Revision() const { return revision_; }

private:
    std::array<std::string, LayerCount> names_;
    std::array<LayerMask, LayerCount> collides_;
    std::uint64_t revision_ = 0;
};

} // namespace platform
