// The colour-blind symbols: every colour of the shipped table has one of its own, and no two look
// alike however the model is turned (each is drawn into a small grid at every angle and compared).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "board/ColorSymbol.h"
#include "data/ColorTable.h"
#include "scenes/Symbols.h"

using namespace boltworks;

namespace
{
constexpr int Grid = 40;

bool Inside(const looks::MarkTriangle& t, platform::Vec2 p)
{
    const auto side = [](platform::Vec2 a, platform::Vec2 b, platform::Vec2 q)
    { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    const float d1 = side(t.a, t.b, p), d2 = side(t.b, t.c, p), d3 = side(t.c, t.a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The symbol's face (with its rim when `grow` is given) on a grid over [-1.2, 1.2], turned by `degrees`.
std::vector<bool> Drawn(const std::vector<looks::MarkTriangle>& shape, float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f;
    std::vector<bool> cells(Grid * Grid, false);
    for (int y = 0; y < Grid; ++y)
        for (int x = 0; x < Grid; ++x)
        {
            const platform::Vec2 at((x + 0.5f) / Grid * 2.4f - 1.2f, (y + 0.5f) / Grid * 2.4f - 1.2f);
            // Turning the shape by a is looking at it through the point turned back by a.
            const platform::Vec2 p(std::cos(a) * at.x + std::sin(a) * at.y,
                                   -std::sin(a) * at.x + std::cos(a) * at.y);
            cells[y * Grid + x] = std::any_of(shape.begin(), shape.end(),
                                              [&](const looks::MarkTriangle& t) { return Inside(t, p); });
        }
    return cells;
}

// The share of cells two pictures disagree on, out of the cells either covers.
float Difference(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int differ = 0, covered = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        differ += a[i] != b[i];
        covered += a[i] || b[i];
    }
    return covered ? static_cast<float>(differ) / static_cast<float>(covered) : 0.0f;
}
} // namespace

TEST(Symbols, EveryColourOfTheShippedTableHasItsOwnSymbol)
{
    const auto table = LoadColorTable(std::filesystem::path(BOLTWORKS_TEST_CONTENT_DIR) / "colors.json");
    ASSERT_TRUE(table) << table.Error();
    std::set<ColorSymbol> used;
    for (const auto* rows : {&table.Value().ScrewColors, &table.Value().ContainerColors})
        for (const ColorRow& row : *rows)
        {
            const ColorSymbol symbol = SymbolOf(row.Type);
            EXPECT_NE(symbol, ColorSymbol::None) << ColorTypeName(row.Type);
            if (rows == &table.Value().ScrewColors)
            {
                EXPECT_TRUE(used.insert(symbol).second)
                    << ColorTypeName(row.Type) << " shares the " << ColorSymbolName(symbol);
            }
            EXPECT_NE(looks::SymbolMark(symbol, 1.0f, 0.01f), nullptr) << ColorTypeName(row.Type);
        }
    EXPECT_EQ(SymbolOf(ColorType::None), ColorSymbol::None);
    EXPECT_EQ(looks::SymbolMark(ColorSymbol::None, 1.0f, 0.01f), nullptr);
}

TEST(Symbols, NoTwoLookAlikeAtAnyTurnAndEachStaysOnItsMark)
{
    std::vector<ColorSymbol> symbols;
    for (std::size_t i = 1; i < ColorSymbolNames.size(); ++i)
        symbols.push_back(static_cast<ColorSymbol>(i));
    for (const ColorSymbol symbol : symbols)
    {
        // Face and rim stay within the mark's radius, give or take the rim's corners.
        for (const auto& t : looks::SymbolShape(symbol, 0.16f))
            for (const platform::Vec2 p : {t.a, t.b, t.c})
                EXPECT_LE(glm::length(p), 1.45f) << ColorSymbolName(symbol);
        EXPECT_FALSE(looks::SymbolShape(symbol, 0.0f).empty()) << ColorSymbolName(symbol);
    }
    // A square against a diamond (the square turned 45 degrees) would differ in about a third of their
    // cells at 0 degrees and not at all at 45: every pair must differ by a fifth at every turn.
    for (std::size_t i = 0; i < symbols.size(); ++i)
    {
        const std::vector<bool> upright = Drawn(looks::SymbolShape(symbols[i], 0.0f), 0.0f);
        for (std::size_t j = i + 1; j < symbols.size(); ++j)
        {
            const auto other = looks::SymbolShape(symbols[j], 0.0f);
            float least = 1.0f;
            for (float degrees = 0.0f; degrees < 360.0f; degrees += 15.0f)
                least = std::min(least, Difference(upright, Drawn(other, degrees)));
            EXPECT_GE(least, 0.2f) << ColorSymbolName(symbols[i]) << " and " << ColorSymbolName(symbols[j]);
        }
    }
}
