#pragma once
// The palette check: are the colours of content/colors.json far enough apart, from each other and
// from the game's neutrals, for players with full colour vision and for players with one of the
// common dichromacies? docs/level-format.md ("Colours") gives the thresholds and why.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "board/ColorType.h"
#include "data/ColorTable.h"
#include "tools/palettecheck/ColorScience.h"
#include "tools/palettecheck/Neutrals.h"

namespace boltworks::palette
{

/// The least CIEDE2000 difference allowed.
struct Thresholds
{
    /// Between two colours of one table, seen with full colour vision.
    double Pair = 15.0;
    /// Between two colours, seen with each dichromacy (the colour-blind symbols carry the rest).
    double DeficiencyPair = 6.0;
    /// Between a colour and a neutral, seen with full colour vision.
    double Neutral = 15.0;
    /// Between a colour and a neutral, seen with each dichromacy.
    double DeficiencyNeutral = 6.0;

    double PairFor(Vision vision) const { return vision == Vision::Normal ? Pair : DeficiencyPair; }
    double NeutralFor(Vision vision) const { return vision == Vision::Normal ? Neutral : DeficiencyNeutral; }
};

/// Two colours of a table and how far apart they look.
struct PairDifference
{
    ColorType A = ColorType::None;
    ColorType B = ColorType::None;
    double DeltaE = 0.0;
};

/// One table's figures (its rows in file order).
struct TableReport
{
    /// "screwColors" or "containerColors".
    std::string Field;
    std::vector<ColorType> Colors;
    /// Every pair, closest first, for each of `Visions`.
    std::array<std::vector<PairDifference>, Visions.size()> Pairs;
    /// [colour][neutral][vision]: the colour's difference to each neutral.
    std::vector<std::vector<std::array<double, Visions.size()>>> ToNeutrals;
};

struct PaletteReport
{
    Thresholds Limits;
    std::vector<Neutral> Neutrals;
    /// The screws' colours and the box bodies' colours.
    TableReport Screws;
    TableReport Boxes;
    /// One line per pair or colour below its threshold ("screwColors: Red and Orange: ...").
    std::vector<std::string> Problems;
};

/// Checks the screw and box tables of `table` against each other and `neutrals`.
PaletteReport CheckPalette(const ColorTable& table, const std::vector<Neutral>& neutrals,
                           const Thresholds& limits = {});

/// The report as Markdown tables: the closest pair per vision, and each colour's difference to
/// the first neutral (the locked box) and its nearest neutral per vision. With `allPairs`, also
/// every pair of screw colours per vision.
std::string FormatReport(const PaletteReport& report, std::string_view source, bool allPairs = false);

} // namespace boltworks::palette
