/*
 * Measures two colour tables under each kind of vision and writes the result as Markdown.
 * CheckPalette has CheckTable compute the differences within a table and to the neutrals, then
 * CollectProblems turns those below the limits into sentences, screws before boxes. FormatReport
 * only reads the finished report and measures nothing again. The parts are joined by position:
 * colour, neutral and vision indexes mean the same in the report's lists as in the inputs, so none
 * of them may be reordered on its own.
 */
#include "tools/palettecheck/PaletteCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace boltworks::palette
{
namespace
{
// A gradient counts as this many evenly spaced tones (a step of at most about 1 ΔE00 on the
// interface's gradients).
constexpr int GradientSteps = 16;

// One decimal, rounded down, so a figure shown as the threshold or above passes.
std::string Figure(double value)
{
    char text[32];
    // Plain "%.1f" would round 14.96 up to 15.0 and print a failing pair as if it met a limit of
    // 15; the floor makes it 14.9.
    std::snprintf(text, sizeof text, "%.1f", std::floor(value * 10.0) / 10.0);
    return text;
}

std::string Name(ColorType type)
{
    return std::string(ColorTypeName(type));
}

// The least difference between `color` and any tone of `neutral`, as `vision` sees both.
double ToNeutral(const Lab& color, const Neutral& neutral, Vision vision)
{
    double least = std::numeric_limits<double>::max();
    // Both ends are included, so 17 tones are measured: step 0 is From, step 4 lies a quarter of
    // the way and step 16 is To. The cast to double keeps the fraction from being cut to 0.
    for (int i = 0; i <= GradientSteps; ++i)
    {
        const Srgb tone = Mix(neutral.From, neutral.To, double(i) / GradientSteps);
        // The tone is mixed in sRGB first and only then seen through `vision`, because the
        // gradient is painted from unsimulated colours.
        least = std::min(least, DeltaE2000(color, Seen(tone, vision)));
    }
    return least;
}

// Works in three passes: each row's colour is converted once per vision, then rows are compared
// with each other, then with the neutrals. Colors, the local `seen` and ToNeutrals all follow the
// order of `rows`, which lets CollectProblems and NeutralTable look a colour up by its index.
TableReport CheckTable(std::string field, const std::vector<ColorRow>& rows,
                       const std::vector<Neutral>& neutrals)
{
    TableReport report;
    report.Field = std::move(field);
    std::vector<std::array<Lab, Visions.size()>> seen;
    for (const ColorRow& row : rows)
    {
        report.Colors.push_back(row.Type);
        std::array<Lab, Visions.size()> looks;
        for (std::size_t v = 0; v < Visions.size(); ++v)
            looks[v] = Seen({row.Color.r, row.Color.g, row.Color.b}, Visions[v]);
        seen.push_back(looks);
    }
    for (std::size_t v = 0; v < Visions.size(); ++v)
    {
        // Starting j after i leaves out a colour against itself and the mirrored pair, so 4 rows
        // give 6 pairs and a single row gives none.
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = i + 1; j < rows.size(); ++j)
                report.Pairs[v].push_back({rows[i].Type, rows[j].Type, DeltaE2000(seen[i][v], seen[j][v])});
        // ClosestPairs takes the front entry as the minimum, so the order matters. The stable sort
        // leaves equal differences in row order, which keeps the report the same from run to run.
        std::stable_sort(report.Pairs[v].begin(), report.Pairs[v].end(),
                         [](const PairDifference& x, const PairDifference& y)
                         { return x.DeltaE < y.DeltaE; });
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        std::vector<std::array<double, Visions.size()>> toNeutrals;
        for (const Neutral& neutral : neutrals)
        {
            std::array<double, Visions.size()> byVision{};
            for (std::size_t v = 0; v < Visions.size(); ++v)
                byVision[v] = ToNeutral(seen[i][v], neutral, Visions[v]);
            toNeutrals.push_back(byVision);
        }
        report.ToNeutrals.push_back(std::move(toNeutrals));
    }
    return report;
}

// "with normal vision", "under protanopia".
std::string Seeing(Vision vision)
{
    return vision == Vision::Normal ? "with normal vision" : "under " + std::string(VisionName(vision));
}

void CollectProblems(const TableReport& table, const std::vector<Neutral>& neutrals, const Thresholds& limits,
                     std::vector<std::string>& problems)
{
    for (std::size_t v = 0; v < Visions.size(); ++v)
    {
        const double least = limits.PairFor(Visions[v]);
        // The limit itself passes: with 15 needed, 15.0 is accepted and 14.99 reported. The pairs
        // are already sorted, so the closest are reported first.
        for (const PairDifference& pair : table.Pairs[v])
            if (pair.DeltaE < least)
                problems.push_back(table.Field + ": " + Name(pair.A) + " and " + Name(pair.B) + " are only " +
                                   Figure(pair.DeltaE) + " apart " + Seeing(Visions[v]) + ", at least " +
                                   Figure(least) + " needed");
    }
    // One line per colour and vision: the nearest neutral that is too close, and how many more are.
    for (std::size_t i = 0; i < table.Colors.size(); ++i)
        for (std::size_t v = 0; v < Visions.size(); ++v)
        {
            const double least = limits.NeutralFor(Visions[v]);
            // An index one past the end stands for "none found yet"; it is not used to read the
            // list, since a colour with no close neutral is skipped before its line is written.
            std::size_t nearest = neutrals.size();
            int tooClose = 0;
            for (std::size_t n = 0; n < neutrals.size(); ++n)
            {
                if (table.ToNeutrals[i][n][v] >= least) continue;
                ++tooClose;
                // On a tie the earlier neutral stays. With differences 20, 12 and 9 and a limit of
                // 15, the first is skipped, tooClose ends at 2 and the third is named.
                if (nearest == neutrals.size() || table.ToNeutrals[i][n][v] < table.ToNeutrals[i][nearest][v])
                    nearest = n;
            }
            if (tooClose == 0) continue;
            std::string line = table.Field + ": " + Name(table.Colors[i]) + " is only " +
                               Figure(table.ToNeutrals[i][nearest][v]) + " from the " +
                               std::string(neutrals[nearest].Name) + " " + Seeing(Visions[v]) +
                               ", at least " + Figure(least) + " needed";
            // The named neutral is taken off the count: 2 too close reads "1 more neutral", 3
            // reads "2 more neutrals".
            if (tooClose > 1)
                line += " (and too close to " + std::to_string(tooClose - 1) + " more neutral" +
                        (tooClose > 2 ? "s)" : ")");
            problems.push_back(std::move(line));
        }
}

void ClosestPairs(std::ostringstream& out, const PaletteReport& report)
{
    out << "\n## Closest pairs\n\n"
        << "| vision | screws | ΔE00 | boxes | ΔE00 |\n"
        << "|---|---|--:|---|--:|\n";
    // Fills two columns of the row, hence the bar inside the text. A table without pairs still
    // writes that bar, or the columns after it would shift.
    auto cell = [](const TableReport& table, std::size_t v)
    {
        if (table.Pairs[v].empty()) return std::string("(one colour) | ");
        const PairDifference& p = table.Pairs[v].front();
        return Name(p.A) + ", " + Name(p.B) + " | " + Figure(p.DeltaE);
    };
    for (std::size_t v = 0; v < Visions.size(); ++v)
        out << "| " << VisionName(Visions[v]) << " | " << cell(report.Screws, v) << " | "
            << cell(report.Boxes, v) << " |\n";
}

void NeutralTable(std::ostringstream& out, const TableReport& table, const std::vector<Neutral>& neutrals,
                  std::string_view what)
{
    // The heading reads the front neutral and the rows read index 0, so an empty list must leave
    // here.
    if (neutrals.empty()) return;
    out << "\n## " << what << " and the neutrals\n\n"
        << "ΔE00 to the " << neutrals.front().Name
        << " (normal vision), and to the nearest neutral per vision.\n\n"
        << "| " << what << " | " << neutrals.front().Name;
    for (Vision vision : Visions)
        out << " | " << VisionName(vision);
    out << " |\n|---|--:";
    // The separator row needs as many columns as the heading: two fixed ones and one per vision.
    for (std::size_t v = 0; v < Visions.size(); ++v)
        out << "|---";
    out << "|\n";
    for (std::size_t i = 0; i < table.Colors.size(); ++i)
    {
        // Neutral 0 under vision 0, which is the first neutral with normal vision, as the text
        // above the table says. Reordering Visions would make that text wrong.
        out << "| " << ColorTypeName(table.Colors[i]) << " | " << Figure(table.ToNeutrals[i][0][0]);
        for (std::size_t v = 0; v < Visions.size(); ++v)
        {
            std::size_t nearest = 0;
            for (std::size_t n = 1; n < neutrals.size(); ++n)
                if (table.ToNeutrals[i][n][v] < table.ToNeutrals[i][nearest][v]) nearest = n;
            out << " | " << Figure(table.ToNeutrals[i][nearest][v]) << " " << neutrals[nearest].Name;
        }
        out << " |\n";
    }
}

void AllPairs(std::ostringstream& out, const TableReport& table)
{
    out << "\n## Every pair of screw colours, closest first\n\n";
    for (std::size_t v = 0; v < Visions.size(); ++v)
    {
        out << "- " << VisionName(Visions[v]) << ":";
        const char* separator = " ";
        for (const PairDifference& p : table.Pairs[v])
        {
            out << separator << ColorTypeName(p.A) << "/" << ColorTypeName(p.B) << " " << Figure(p.DeltaE);
            separator = ", ";
        }
        out << "\n";
    }
}
} // namespace

// The neutrals are copied into the report so that FormatReport can match names to the stored
// differences. Their names are string views, so the text behind them must outlive the report.
PaletteReport CheckPalette(const ColorTable& table, const std::vector<Neutral>& neutrals,
                           const Thresholds& limits)
{
    PaletteReport report;
    report.Limits = limits;
    report.Neutrals = neutrals;
    report.Screws = CheckTable("screwColors", table.ScrewColors, neutrals);
    report.Boxes = CheckTable("containerColors", table.ContainerColors, neutrals);
    CollectProblems(report.Screws, neutrals, limits, report.Problems);
    CollectProblems(report.Boxes, neutrals, limits, report.Problems);
    return report;
}

std::string FormatReport(const PaletteReport& report, std::string_view source, bool allPairs)
{
    std::ostringstream out;
    const Thresholds& limits = report.Limits;
    out << "# Palette check of " << source << "\n\n"
        << "Protanopia, deuteranopia and tritanopia simulated with the matrices of Machado, Oliveira and "
           "Fernandes (2009) at severity 1.0 in linear sRGB; differences are CIEDE2000 (ΔE00). Needed: "
        << Figure(limits.Pair) << " between two colours and " << Figure(limits.Neutral)
        << " from every neutral with normal vision, " << Figure(limits.DeficiencyPair) << " and "
        << Figure(limits.DeficiencyNeutral) << " under each deficiency.\n";
    ClosestPairs(out, report);
    NeutralTable(out, report.Screws, report.Neutrals, "Screws");
    NeutralTable(out, report.Boxes, report.Neutrals, "Boxes");
    if (allPairs) AllPairs(out, report.Screws);
    return out.str();
}

} // namespace boltworks::palette
