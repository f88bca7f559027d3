#pragma once
// The look of each screw colour (content/colors.json): the colour of its screws, box bodies and box
// lids. The game builds its meshes in these looks.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "board/ColorType.h"
#include "platform/base/Result.h"
#include "platform/math/Math.h"

namespace boltworks
{

/// The largest colour-table file read (docs/level-format.md, "Limits").
inline constexpr std::size_t MaxColorTableBytes = 1u << 20;

/// One row of a colour table.
struct ColorRow
{
    ColorType Type = ColorType::None;
    platform::Vec4 Color{1.0f};
};

/// The three tables; each holds at least one row once loaded, and each colour at most once.
struct ColorTable
{
    std::vector<ColorRow> ScrewColors;
    std::vector<ColorRow> ContainerColors;
    std::vector<ColorRow> LidColors;

    /// The look of a colour in one table; a colour without a row gets the table's first row
    /// (white for an empty table).
    platform::Vec4 ScrewColor(ColorType type) const;
    platform::Vec4 ContainerColor(ColorType type) const;
    platform::Vec4 LidColor(ColorType type) const;
};

/// Parses and validates colour-table text; `source` names the file in messages.
platform::Result<ColorTable> ParseColorTable(std::string_view text, std::string_view source);
/// Reads, parses and validates a colour-table file.
platform::Result<ColorTable> LoadColorTable(const std::filesystem::path& file);

} // namespace boltworks
