#pragma once
// The per-level numbers.

#include <cstdint>

namespace boltworks
{

struct LevelSettings
{
    /// Boxes open at the start; the ones after them are locked.
    std::int32_t OpenSlots = 0;
    /// Open wait slots; one more each time a wait slot is added.
    std::int32_t OpenWaitSlots = 0;
    /// Model distance from the origin at zoom value 0.
    float MinZoom = 0.0f;
    /// Model distance from the origin at zoom value 1.
    float MaxZoom = 0.0f;
};

} // namespace boltworks
