#pragma once
// The greys and whites the game shows around the screws and boxes: the locked box, the bolts, the
// wait slots' trays, a concealed screw, the level's background and the interface's panels and
// buttons. No screw or box colour may look like one of them.

#include <string_view>
#include <vector>

#include "tools/palettecheck/ColorScience.h"

namespace boltworks::palette
{

/// One neutral tone, or a vertical gradient between two (every tone between them counts).
struct Neutral
{
    std::string_view Name;
    Srgb From;
    Srgb To;
    /// The interface picture it is painted in (its name, as in scenes/Sprites.h and
    /// scenes/LevelSprites.h), or empty when it is not a picture's.
    std::string_view Picture;
};

/// The game's neutrals, the locked box first.
const std::vector<Neutral>& GameNeutrals();

} // namespace boltworks::palette
