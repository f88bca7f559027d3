/*
 * Keeps the layer names and the table of which layers collide. An empty name marks a free slot,
 * which is why lookups refuse empty names and Add fills the first empty slot. The table holds one
 * mask per layer and is kept symmetric.
 */
#include "platform/physics/PhysicsLayers.h"

#include <cassert>

namespace platform
{

namespace
{
bool InRange(int layer)
{
    return layer >= 0 && layer < LayerCount;
}
} // namespace

PhysicsLayers::PhysicsLayers()
{
    names_[DefaultLayer] = "Default";
    names_[IgnoreRayLayer] = "IgnoreRay";
    collides_.fill(LayerMask::All());
}

int PhysicsLayers::Add(std::string name)
{
    if (name.empty()) return -1;
    // Adding a name twice returns the same layer and uses no second slot.
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    for (int layer = 0; layer < LayerCount; ++layer)
        if (names_[layer].empty())
        {
            names_[layer] = std::move(name);
            return layer;
        }
    return -1;
}

bool PhysicsLayers::SetName(int layer, std::string name)
{
    if (!InRange(layer)) return false;
    // An empty name frees the slot for Add. Duplicates are not rejected; NameToLayer then finds
    // the lowest layer.
    names_[layer] = std::move(name);
    return true;
}

int PhysicsLayers::NameToLayer(std::string_view name) const
{
    if (name.empty()) return -1;
    for (int layer = 0; layer < LayerCount; ++layer)
        if (names_[layer] == name) return layer;
    return -1;
}

std::string PhysicsLayers::LayerName(int layer) const
{
    return InRange(layer) ? names_[layer] : std::string();
}

LayerMask PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const
{
    LayerMask mask;
    // An unknown name gives -1, which With ignores, so it adds nothing to the mask.
    for (std::string_view name : names)
        mask = mask.With(NameToLayer(name));
    return mask;
}

void PhysicsLayers::SetCollision(int a, int b, bool collide)
{
    assert(InRange(a) && InRange(b) && "layer out of range");
    if (!InRange(a) || !InRange(b)) return;
    // Both directions are written so that Collides(a, b) and Collides(b, a) agree.
    collides_[a] = collide ? collides_[a].With(b) : collides_[a].Without(b);
    collides_[b] = collide ? collides_[b].With(a) : collides_[b].Without(a);
    // Goes up on every accepted call, even one that leaves the masks as they were.
    ++revision_;
}

bool PhysicsLayers::Collides(int a, int b) const
{
    // Contains is false for an out-of-range b, so only a needs a check before indexing.
    return InRange(a) && collides_[a].Contains(b);
}

LayerMask PhysicsLayers::CollisionMask(int layer) const
{
    return InRange(layer) ? collides_[layer] : LayerMask::None();
}

} // namespace platform
