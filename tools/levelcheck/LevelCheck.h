#pragma once
// Checks of a level's playability: its geometry (pieces that overlap, bolts
// not seated on their part, screws running into pieces) and a search over the
// board's rules for a sequence of taps that wins it. The blocking test is the
// game's: the probe, the bolts' tap boxes and shafts and the box rules come
// from board/BoardRules.h.

#include <cstddef>
#include <string>
#include <vector>

#include "data/LevelFile.h"

namespace boltworks::check
{

/// One message per geometry problem; empty when the level's pieces fit together.
std::vector<std::string> GeometryProblems(const LevelFile& level);

/// The outcome of the search.
struct Solution
{
    bool Solved = false;
    /// The winning taps (bolt indices, in order); unsolved, the taps of the deepest line of play.
    std::vector<int> Taps;
    /// Unsolved: why, ending with where the deepest line of play got stuck.
    std::string Reason;
    std::size_t StatesVisited = 0;
    /// The search stopped at its state limit before it could decide.
    bool GaveUp = false;
};

/// Searches for a sequence of taps that wins with the level's open boxes and wait slots, without
/// buying anything. A patient player is assumed: every animation ends before the next tap, and
/// the model is turned as needed (a tap reaches any free bolt).
Solution Solve(const LevelFile& level, std::size_t maxStates = 400000);

/// The bolts (indices) whose screws can come out before any tap.
std::vector<int> FreeBoltsAtStart(const LevelFile& level);

} // namespace boltworks::check
