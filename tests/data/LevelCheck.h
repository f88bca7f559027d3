#pragma once
// Test-side checks of a level's playability: its geometry (pieces that overlap, bolts not seated on
// their part, screws running into pieces) and a search over the board's rules proving that tapping
// can win it. The blocking test is modelled as a thin box laid in front of each bolt, as in the game.

#include <cstddef>
#include <string>
#include <vector>

#include "data/LevelFile.h"

namespace boltworks::check
{

/// One message per geometry problem; empty when the level's pieces fit together.
std::vector<std::string> GeometryProblems(const LevelFile& level);

/// The outcome of the search: the winning taps (bolt indices, in order) or why none was found.
struct Solution
{
    bool Solved = false;
    std::vector<int> Taps;
    std::string Reason;
    std::size_t StatesVisited = 0;
};

/// Searches for a sequence of taps that wins with the level's open boxes and wait slots, without
/// buying anything. A patient player is assumed: every animation ends before the next tap.
Solution Solve(const LevelFile& level, std::size_t maxStates = 400000);

/// The bolts (indices) whose screws can come out before any tap.
std::vector<int> FreeBoltsAtStart(const LevelFile& level);

} // namespace boltworks::check
