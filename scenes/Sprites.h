#pragma once
// The interface's pictures, painted from shapes once per run and shared by
// every scene that shows them: coins, buttons, level cells, rays, toggles,
// icons and backgrounds. Each picture carries its name, which the
// automation state reports for images.

#include <map>
#include <string>

#include "platform/render/Image.h"

namespace boltworks::sprites
{

struct InterfaceSprites
{
    platform::ImagePtr menuBackground;
    platform::ImagePtr loadBackground;
    platform::ImagePtr coin;
    platform::ImagePtr settings;
    platform::ImagePtr close;
    /// Level strip cells, and their hard looks.
    platform::ImagePtr level;
    platform::ImagePtr hardLevel;
    platform::ImagePtr currentLevel;
    platform::ImagePtr hardCurrentLevel;
    platform::ImagePtr rays;
    platform::ImagePtr hardRays;
    /// The start button.
    platform::ImagePtr play;
    platform::ImagePtr hardPlay;
    /// The plate under a hard current level.
    platform::ImagePtr hardPlate;
    /// The dots of the road between strip cells.
    platform::ImagePtr dot;
    /// The settings toggles: the switch and its "on" look.
    platform::ImagePtr toggleOff;
    platform::ImagePtr toggleOn;
    platform::ImagePtr speaker;
    platform::ImagePtr vibration;
    /// Screw heads of the loading screen, by colour name.
    std::map<std::string, platform::ImagePtr> screws;
};

/// The pictures, painted at the first call.
const InterfaceSprites& Interface();

} // namespace boltworks::sprites
