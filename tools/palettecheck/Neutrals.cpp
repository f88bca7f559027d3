/*
 * Builds the list of greys and whites that the palette check measures screw and box colours
 * against. Collect joins the game's own colour constants and the default render style with hex
 * tones for interface pictures, a flat tone being a gradient whose two ends are equal.
 * GameNeutrals runs it once and hands out the same list from then on.
 */
#include "tools/palettecheck/Neutrals.h"

#include "platform/math/Math.h"
#include "platform/render/GlRenderer.h"
#include "scenes/Looks.h"

namespace boltworks::palette
{
namespace
{
Srgb From(const platform::Vec4& c)
{
    return {c.r, c.g, c.b};
}

Srgb Hex(unsigned rgb)
{
    // Dividing by 255.0 keeps the fraction: 0x6B7285 gives 107, 114 and 133, so about 0.42, 0.45
    // and 0.52.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Neutral Tone(std::string_view name, Srgb color, std::string_view picture = {})
{
    return {name, color, color, picture};
}

Neutral Gradient(std::string_view name, unsigned from, unsigned to, std::string_view picture)
{
    return {name, Hex(from), Hex(to), picture};
}

std::vector<Neutral> Collect()
{
    const platform::RenderStyle style;
    // The locked box must stay first: FormatReport gives the front entry a column of its own.
    return {
        Tone("locked box", From(looks::LockedBoxColor)),
        Tone("bolt", From(looks::BoltColor)),
        Tone("wait slot tray", From(looks::TrayColor)),
        Tone("concealed screw", From(looks::UnknownScrewColor)),
        {"level background", From(style.backgroundBottom), From(style.backgroundTop), {}},
        Tone("white", Hex(0xFFFFFF)),
        // The interface's panels and buttons, with the colours their pictures are painted in
        // (scenes/LevelSprites.cpp, scenes/Sprites.cpp; the picture test keeps them in step).
        Tone("grey button lip", Hex(0x6B7285), "greyButton"),
        Gradient("grey button", 0x9AA1B2, 0xC8CDD8, "greyButton"),
        Gradient("switched-off toggle", 0x8E95A6, 0xC3C8D4, "soundOff"),
        Gradient("settings switch, off", 0xA3AAB8, 0xC8CED8, "toggleOff"),
        Gradient("locked booster cover", 0xAEB4C2, 0xD3D8E2, "boosterLocked"),
        Tone("booster button rim", Hex(0xB9C4DE), "boosterButton"),
        Gradient("booster button", 0xE6ECF8, 0xFFFFFF, "boosterButton"),
        Tone("level strip cell rim", Hex(0xC9D3EA), "iconCell"),
        Tone("metal details", Hex(0x9AA3B5), "sliderHandle"),
    };
}
} // namespace

const std::vector<Neutral>& GameNeutrals()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Neutral> neutrals = Collect();
    return neutrals;
}

} // namespace boltworks::palette
