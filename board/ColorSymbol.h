#pragma once
// The symbol each screw colour carries in colour-blind mode, so that no two colours are told apart
// by hue alone. Shapes that stay distinct however the model is turned: no shape is another one
// rotated (no diamond beside the square, no cross beside the plus), and none is the hexagon of a
// screw's head.

#include <array>
#include <string_view>

#include "board/ColorType.h"

namespace boltworks
{

enum class ColorSymbol
{
    None,
    Star,
    Heart,
    Square,
    Crescent,
    Ring,
    Triangle,
    Bar,
    Circle,
    Plus,
};

/// Symbols by ColorType value: Yellow a star, Red a heart, Blue a square, Purple a crescent, Pink a
/// ring, Green a triangle, Gray a bar, LightBlue a circle, Orange a plus; None has none.
inline constexpr std::array<ColorSymbol, ColorTypeNames.size()> ColorSymbols = {
    ColorSymbol::None, ColorSymbol::Star,     ColorSymbol::Heart, ColorSymbol::Square, ColorSymbol::Crescent,
    ColorSymbol::Ring, ColorSymbol::Triangle, ColorSymbol::Bar,   ColorSymbol::Circle, ColorSymbol::Plus};

inline constexpr std::array<std::string_view, 10> ColorSymbolNames = {
    "none", "star", "heart", "square", "crescent", "ring", "triangle", "bar", "circle", "plus"};

/// The symbol of a colour; None for None and for values outside the enumeration.
constexpr ColorSymbol SymbolOf(ColorType c)
{
    const auto i = static_cast<std::size_t>(c);
    return i < ColorSymbols.size() ? ColorSymbols[i] : ColorSymbol::None;
}

/// The symbol's name ("star"), as the automation state reports it.
constexpr std::string_view ColorSymbolName(ColorSymbol s)
{
    const auto i = static_cast<std::size_t>(s);
    return i < ColorSymbolNames.size() ? ColorSymbolNames[i] : ColorSymbolNames[0];
}

} // namespace boltworks
