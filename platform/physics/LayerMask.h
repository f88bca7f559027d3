#pragma once
// A set of physics layers as bits, for filtering queries.

#include <cstdint>

namespace platform
{

/// Number of physics layers; a node's layer is 0..LayerCount-1.
inline constexpr int LayerCount = 32;
/// Built-in layer every node starts on.
inline constexpr int DefaultLayer = 0;
/// Built-in layer that default ray casts skip.
inline constexpr int IgnoreRayLayer = 2;

struct LayerMask
{
    /// Bit n set: layer n is in the set.
    std::uint32_t bits = 0;

    /// Every layer.
    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    /// No layer.
    static constexpr LayerMask None() { return LayerMask{0u}; }
    /// Just `layer` (nothing when it is out of range).
    static constexpr LayerMask Of(int layer) { return LayerMask{Bit(layer)}; }

    /// Whether `layer` is in the set (never for out-of-range layers).
    constexpr bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
    /// The set with `layer` added or taken out.
    constexpr LayerMask With(int layer) const { return LayerMask{bits | Bit(layer)}; }
    constexpr LayerMask Without(int layer) const { return LayerMask{bits & ~Bit(layer)}; }

    /// Union, intersection and complement.
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask{bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask{bits & other.bits}; }
    constexpr LayerMask operator~() const { return LayerMask{~bits}; }
    constexpr bool operator==(const LayerMask&) const = default;

private:
    static constexpr std::uint32_t Bit(int layer)
    {
        return layer >= 0 && layer < LayerCount ? (1u << layer) : 0u;
    }
};

/// What ray casts see unless told otherwise: everything but "IgnoreRay".
inline constexpr LayerMask DefaultRaycastMask = LayerMask::All().Without(IgnoreRayLayer);

} // namespace platform
