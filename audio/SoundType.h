/*
 * Numbers the sound effects and converts them to and from text through one array indexed by enum
 * value.
 */
#pragma once
// The game's sound effects.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace boltworks
{

enum class SoundType : std::int32_t
{
    ScrewUp = 0,
    ScrewDown = 1,
    Tap = 2,
    Win = 3,
    Lose = 4,
    AddSlot = 5,
    Recolor = 6,
    Magnet = 7,
    Lid = 8,
    BoxFly = 9,
    Buster = 10,
    Shine = 11,
    Counter = 12,
    Pap = 13,
    Poof = 14,
    Money = 15,
};

// The order must follow the enum: Magnet is 7, so its name sits at index 7.
inline constexpr std::array<std::string_view, 16> SoundTypeNames = {
    "ScrewUp", "ScrewDown", "Tap",    "Win",    "Lose",    "AddSlot", "Recolor", "Magnet",
    "Lid",     "BoxFly",    "Buster", "Shine",  "Counter", "Pap",     "Poof",    "Money"};

/// The name of a sound ("ScrewUp").
constexpr std::string_view SoundTypeName(SoundType s)
{
    // A negative value wraps to a huge index, so the single bound check below rejects -1 as well
    // as 16.
    const auto i = static_cast<std::size_t>(s);
    return i < SoundTypeNames.size() ? SoundTypeNames[i] : std::string_view("Unknown");
}

/// The sound with this exact name, or nothing.
constexpr std::optional<SoundType> SoundTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < SoundTypeNames.size(); ++i)
        if (SoundTypeNames[i] == name)
            return static_cast<SoundType>(i);
    // "Unknown" also ends here, so that fallback name does not convert back.
    return std::nullopt;
}

} // namespace boltworks
