#pragma once
// The pictures of the level's end screens, painted from shapes once per screen density:
// the title ribbons, the stars and the glow and sparkles behind them, the
// roulette's bar with its sectors, their highlight and the cursor, and the
// wait slot the loss screen shows full.

#include "platform/render/Image.h"

namespace boltworks::sprites
{

/// The roulette's sectors from left to right by their multipliers: the largest in the middle.
inline constexpr int RouletteSectors[] = {2, 3, 4, 5, 4, 3, 2};

struct EndSprites
{
    /// Title ribbons of the win and the loss screen.
    platform::ImagePtr winRibbon;
    platform::ImagePtr lossRibbon;
    /// Three gold stars over the reward.
    platform::ImagePtr stars;
    /// The soft glow and the ring of sparkles that pulse behind the stars.
    platform::ImagePtr rayGlow;
    platform::ImagePtr sparkles;
    /// The roulette: its bar (one colour per multiplier), a sector's highlight, the cursor.
    platform::ImagePtr rouletteBar;
    platform::ImagePtr sectorLight;
    platform::ImagePtr cursor;
    /// A wait slot, for the loss screen's full row.
    platform::ImagePtr waitSlot;
};

/// The pictures at `density` screen pixels per canvas unit, made at the first call for
/// that density and each painted when first drawn (see paintkit::PaintedAt); 1 makes them at
/// their size in canvas units.
const EndSprites& End(float density = 1.0f);

} // namespace boltworks::sprites
