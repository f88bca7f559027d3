#pragma once
// The pictures of the level's opening, its tutorials and the debug panel,
// painted from shapes once per screen density: the glow behind the opening's counter, the
// pointing finger, the pulsing circles, the turn hint's arrows, and the text
// field's box.

#include "platform/render/Image.h"

namespace boltworks::sprites
{

struct GuideSprites
{
    /// A soft warm glow behind the opening's counter.
    platform::ImagePtr counterGlow;
    /// A hand pointing up with its index finger; its tip is at the top, a little left of the middle.
    platform::ImagePtr finger;
    /// Two rings that mark what to tap.
    platform::ImagePtr circles;
    /// A curved double arrow: drag to turn.
    platform::ImagePtr rotate;
    /// The box of a text field.
    platform::ImagePtr field;
};

/// The pictures at `density` screen pixels per canvas unit, made at the first call for
/// that density and each painted when first drawn (see paintkit::PaintedAt); 1 makes them at
/// their size in canvas units.
const GuideSprites& Guide(float density = 1.0f);

} // namespace boltworks::sprites
