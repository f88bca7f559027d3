#pragma once
// How hard a level is, in figures a designer can read, all on the board's rules: the share of
// random playouts that win (a player tapping any tappable bolt at random), the least number of
// open wait slots a win needs, and the dead ends near the start (states a few taps in from which
// no win is left). A documented threshold turns them into a suggestion for the level list's
// IsHard flag.

#include <cstddef>
#include <cstdint>

#include "tools/levelcheck/Rules.h"

namespace boltworks::check
{

struct DifficultyOptions
{
    /// Random playouts, and the seed of their generator.
    int playouts = 1000;
    std::uint64_t seed = 1;
    /// Taps from the start within which dead ends are counted.
    int deadEndDepth = 3;
    /// States each search may explore (for the wait slots and for each dead end).
    std::size_t bound = 200000;
};

struct Difficulty
{
    /// Share of random playouts that win, 0 to 1.
    double playoutWins = 0.0;
    int playouts = 0;
    /// Share of the random playouts' taps that ended one without a win: how often a tap at
    /// random is a mistake, whatever the level's size.
    double tapRisk = 0.0;
    /// The least open wait slots with which some order wins (0 when none does with the level's
    /// own); `minWaitSlotsExact` false when a smaller number stayed undecided within the bound.
    int minWaitSlots = 0;
    bool minWaitSlotsExact = true;
    /// Distinct states within `deadEndDepth` taps of the start, those from which no win is left,
    /// and those the bound left undecided.
    int nearStates = 0;
    int deadEnds = 0;
    int undecided = 0;
    /// The IsHard suggestion (see HardThreshold).
    bool hard = false;
};

/// A level is suggested hard when at least this share of random taps lose it (the share of
/// random playouts that win falls with a level's size alone, so it does not decide)...
inline constexpr double HardTapRisk = 0.06;
/// ...or when a win needs every open wait slot but at most this many.
inline constexpr int HardSpareWaitSlots = 1;

/// Measures `rules`' level.
Difficulty Measure(const Rules& rules, const DifficultyOptions& options = {});

} // namespace boltworks::check
