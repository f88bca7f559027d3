#include "tools/levelcheck/Difficulty.h"

#include <string>
#include <tuple>
#include <vector>

#include "tools/levelcheck/KeySet.h"
#include "tools/levelcheck/Solver.h"

namespace boltworks::check
{

namespace
{
// A small generator of its own, so the figures are the same with every standard library.
class SplitMix
{
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, n).
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t state_;
};

// Random playouts: the share that win, and the share of random taps that end a playout
// (lose it, or leave nothing to tap).
std::pair<double, double> Playouts(const Rules& rules, int playouts, std::uint64_t seed)
{
    SplitMix random(seed);
    int wins = 0, ends = 0;
    long taps = 0;
    for (int p = 0; p < playouts; ++p)
    {
        State state = rules.Start();
        while (!state.won && !state.lost)
        {
            const std::vector<int> moves = rules.Moves(state);
            if (moves.empty()) break;
            rules.Tap(state, moves[random.Below(moves.size())]);
            ++taps;
        }
        wins += state.won ? 1 : 0;
        ends += state.won ? 0 : 1;
    }
    return {playouts > 0 ? static_cast<double>(wins) / playouts : 0.0,
            taps > 0 ? static_cast<double>(ends) / static_cast<double>(taps) : 0.0};
}
} // namespace

Difficulty Measure(const Rules& rules, const DifficultyOptions& options)
{
    Difficulty d;
    d.playouts = options.playouts;
    std::tie(d.playoutWins, d.tapRisk) = Playouts(rules, options.playouts, options.seed);

    // Fewer wait slots never win more: the first number that wins is the least.
    const int open = rules.OpenWaitSlots();
    for (int slots = 1; slots <= open && d.minWaitSlots == 0; ++slots)
    {
        const Rules tighter(rules.Model(), slots);
        const SolveResult result = Solve(tighter, options.bound);
        if (result.verdict == Verdict::Winnable)
            d.minWaitSlots = slots;
        else if (result.verdict == Verdict::Unknown)
            d.minWaitSlotsExact = false;
    }

    // The distinct states a few taps in, each asked whether a win is left.
    Knowledge known(rules.KeySize());
    KeySet seen(rules.KeySize());
    std::string key;
    std::vector<State> layer{rules.Start()};
    for (int depth = 0; depth <= options.deadEndDepth && !layer.empty(); ++depth)
    {
        std::vector<State> next;
        for (const State& state : layer)
        {
            rules.Key(state, key);
            if (!seen.Insert(key)) continue;
            ++d.nearStates;
            const Verdict verdict = Decide(rules, state, options.bound, known);
            d.deadEnds += verdict == Verdict::NotWinnable ? 1 : 0;
            d.undecided += verdict == Verdict::Unknown ? 1 : 0;
            if (depth == options.deadEndDepth) continue;
            for (int bolt : rules.Moves(state))
            {
                State after = state;
                rules.Tap(after, bolt);
                if (!after.lost && !after.won) next.push_back(std::move(after));
            }
        }
        layer = std::move(next);
    }

    d.hard = d.tapRisk >= HardTapRisk || (d.minWaitSlots > 0 && d.minWaitSlots >= open - HardSpareWaitSlots);
    return d;
}

} // namespace boltworks::check
