#include "data/ColorTable.h"

#include "data/JsonFields.h"

namespace boltworks
{
namespace
{
using namespace fields;

platform::Vec4 Lookup(const std::vector<ColorRow>& rows, ColorType type)
{
    for (const ColorRow& row : rows)
        if (row.Type == type) return row.Color;
    return rows.empty() ? platform::Vec4(1.0f) : rows.front().Color;
}

std::vector<ColorRow> ReadRows(const Json& root, std::string_view key)
{
    const std::string path(key);
    constexpr std::string_view what = "a non-empty array of {\"type\", \"color\"} rows";
    // One row per colour at most (ColorTypeNames starts with None, which has no row).
    const Json& rows = ReadArray(Require(root, "", key, what), path, what, true, ColorTypeNames.size() - 1);
    std::vector<ColorRow> out;
    bool seen[ColorTypeNames.size()] = {};
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const std::string at = Element(path, i);
        ReadObject(rows[i], at, "an object with \"type\" and \"color\"");
        CheckFields(rows[i], at, {"type", "color"});
        const Json& type = Require(rows[i], at, "type", "a colour name");
        const std::optional<ColorType> t =
            type.is_string() ? ColorTypeFromName(type.get<std::string>()) : std::nullopt;
        if (!t || *t == ColorType::None)
            Expected(Member(at, "type"),
                     "a colour name (Yellow, Red, Blue, Purple, Pink, Green, Gray, LightBlue or Orange)",
                     type);
        if (seen[static_cast<std::size_t>(*t)])
            Expected(Member(at, "type"), "a colour that has no row yet in " + path, type);
        seen[static_cast<std::size_t>(*t)] = true;
        const platform::Vec4 color = ReadColor(
            Require(rows[i], at, "color", "a colour \"#RRGGBB\" or \"#RRGGBBAA\""), Member(at, "color"));
        out.push_back({*t, color});
    }
    return out;
}

ColorTable ReadTable(const Json& root)
{
    ReadObject(root, "", "a JSON object with screwColors, containerColors and lidColors");
    CheckFields(root, "", {"screwColors", "containerColors", "lidColors"});
    ColorTable table;
    table.ScrewColors = ReadRows(root, "screwColors");
    table.ContainerColors = ReadRows(root, "containerColors");
    table.LidColors = ReadRows(root, "lidColors");
    return table;
}

} // namespace

platform::Vec4 ColorTable::ScrewColor(ColorType type) const
{
    return Lookup(ScrewColors, type);
}
platform::Vec4 ColorTable::ContainerColor(ColorType type) const
{
    return Lookup(ContainerColors, type);
}
platform::Vec4 ColorTable::LidColor(ColorType type) const
{
    return Lookup(LidColors, type);
}

platform::Result<ColorTable> ParseColorTable(std::string_view text, std::string_view source)
{
    return ParseGuarded<ColorTable>(text, source, MaxColorTableBytes, ReadTable);
}

platform::Result<ColorTable> LoadColorTable(const std::filesystem::path& file)
{
    return LoadGuarded<ColorTable>(file, MaxColorTableBytes, ReadTable);
}

} // namespace boltworks
