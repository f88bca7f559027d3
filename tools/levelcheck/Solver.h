#pragma once
// The search for a winning order of taps: depth first over the board's states, the most
// promising tap first, each state expanded once (memoised by its key), lines that can no longer
// get the screws some box needs cut off. It answers winnable only with a winning order, not
// winnable only once every reachable state has been explored, and unknown when its bound on
// states runs out first.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "tools/levelcheck/KeySet.h"
#include "tools/levelcheck/Rules.h"

namespace boltworks::check
{

enum class Verdict
{
    Winnable,
    NotWinnable,
    Unknown,
};

/// "winnable", "not winnable", "unknown".
const char* VerdictName(Verdict verdict);

struct SolveResult
{
    Verdict verdict = Verdict::Unknown;
    /// The winning order (bolt indices); otherwise the taps of the deepest line of play.
    std::vector<int> taps;
    /// Not winnable or unknown: why, ending with where the deepest line got stuck.
    std::string reason;
    /// Distinct states explored.
    std::size_t states = 0;
    double seconds = 0.0;
};

/// Taps the game refused in a state although the rules allowed them (keys from BanKey).
using Bans = std::unordered_set<std::string>;
/// The key of one refused tap; with AnyTap, of a state left out altogether.
std::string BanKey(const Rules& rules, const State& state, int bolt);
inline constexpr int AnyTap = -1;

/// The default bound on explored states.
inline constexpr std::size_t DefaultBound = 2000000;

/// Searches from the start of `rules`' board; `maxStates` bounds the explored states.
SolveResult Solve(const Rules& rules, std::size_t maxStates = DefaultBound, const Bans* bans = nullptr);
/// Searches on from `start`, a state of `rules`' board.
SolveResult SolveFrom(const Rules& rules, const State& start, std::size_t maxStates, const Bans* bans);

/// What is known of states beyond one search: those that lie on a line that wins, and those
/// from which nothing wins. Searches that share it stop as soon as they reach either.
struct Knowledge
{
    explicit Knowledge(std::size_t keySize) : wins(keySize), dead(keySize) {}
    KeySet wins;
    KeySet dead;
};

/// Whether some order wins from `state`, with at most `maxStates` new states explored; adds
/// what it learns to `known`.
Verdict Decide(const Rules& rules, const State& state, std::size_t maxStates, Knowledge& known);

/// The order in which the search tries the taps of `state` (best first).
std::vector<int> OrderedMoves(const Rules& rules, const State& state);

} // namespace boltworks::check
