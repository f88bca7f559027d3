#pragma once
// The interface's pictures, painted from shapes once per screen density and shared by
// every scene that shows them: coins, buttons, level cells, rays, toggles,
// icons and backgrounds. Each picture carries its name, which the
// automation state reports for images.

#include <map>
#include <string>

#include "platform/render/Image.h"

namespace boltworks::sprites
{

/// The screw colours of content/colors.json, which the loading screen's screw heads are painted
/// in (a test keeps the two in step).
struct ScrewTone
{
    const char* name;
    unsigned color;
};
inline constexpr ScrewTone ScrewTones[] = {
    {"Yellow", 0xFFD23F}, {"Red", 0xE63946},       {"Blue", 0x005EED},
    {"Purple", 0x893EAF}, {"Pink", 0xFA58D0},      {"Green", 0x2DBE60},
    {"Gray", 0x44433E},   {"LightBlue", 0x1AC9FB}, {"Orange", 0xFF8A1F}};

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

/// The pictures at `density` screen pixels per canvas unit, made at the first call for
/// that density and each painted when first drawn (see paintkit::PaintedAt); 1 makes them at
/// their size in canvas units.
const InterfaceSprites& Interface(float density = 1.0f);

} // namespace boltworks::sprites
