// The colour table: any bytes as content/colors.json.

#include <cstdint>
#include <set>
#include <string_view>

#include "data/ColorTable.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view source = "content/colors.json";
    const auto table =
        boltworks::ParseColorTable(std::string_view(reinterpret_cast<const char*>(data), size), source);
    if (fuzz::Refused(table, source)) return 0;
    // The same promises hold for each of the three tables. The set of types is made anew per
    // table, so a colour may appear once in each of them.
    for (const auto* rows :
         {&table.Value().ScrewColors, &table.Value().ContainerColors, &table.Value().LidColors})
    {
        fuzz::Check(!rows->empty(), "an accepted colour table that is empty");
        std::set<boltworks::ColorType> types;
        for (const boltworks::ColorRow& row : *rows)
        {
            fuzz::Check(types.insert(row.Type).second, "a colour listed twice in one table");
            // Written as what must hold, so a NaN fails too: both of its comparisons are false.
            for (int i = 0; i < 4; ++i)
                fuzz::Check(row.Color[i] >= 0.0f && row.Color[i] <= 1.0f,
                            "a colour component outside 0 to 1");
        }
    }
    return 0;
}
