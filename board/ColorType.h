#pragma once
// The colours of screws and boxes.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace boltworks
{

enum class ColorType : std::int32_t
{
    None = 0,
    Yellow = 1,
    Red = 2,
    Blue = 3,
    Purple = 4,
    Pink = 5,
    Green = 6,
    Gray = 7,
    LightBlue = 8,
    Orange = 9,
};

inline constexpr std::array<std::string_view, 10> ColorTypeNames = {
    "None", "Yellow", "Red", "Blue", "Purple", "Pink", "Green", "Gray", "LightBlue", "Orange"};

/// The name of a colour ("Red"); "None" for values outside the enumeration.
constexpr std::string_view ColorTypeName(ColorType c)
{
    const auto i = static_cast<std::size_t>(c);
    return i < ColorTypeNames.size() ? ColorTypeNames[i] : ColorTypeNames[0];
}

/// The colour with this exact name, or nothing.
constexpr std::optional<ColorType> ColorTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < ColorTypeNames.size(); ++i)
        if (ColorTypeNames[i] == name) return static_cast<ColorType>(i);
    return std::nullopt;
}

} // namespace boltworks
