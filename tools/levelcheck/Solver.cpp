/*
 * Looks for a winning order of taps by depth-first search over the states that Rules produces, and
 * reports a verdict with the taps or a reason. OrderedMoves decides which taps are tried first,
 * and a Search object carries the visited keys, the current path and the deepest state through the
 * recursion. Bans cut chosen states or taps out of a search, while Knowledge carries proven wins
 * and dead ends from one Decide call to the next.
 */
#include "tools/levelcheck/Solver.h"

#include <algorithm>
#include <chrono>

#include "board/BoardRules.h"

namespace boltworks::check
{

const char* VerdictName(Verdict verdict)
{
    switch (verdict)
    {
    case Verdict::Winnable:
        return "winnable";
    case Verdict::NotWinnable:
        return "not winnable";
    case Verdict::Unknown:
        break;
    }
    return "unknown";
}

// Visit builds its key for a ban on the whole state in the same way, with AnyTap in place of the
// bolt, so the two must change together.
std::string BanKey(const Rules& rules, const State& state, int bolt)
{
    std::string key;
    rules.Key(state, key);
    key += std::to_string(bolt);
    return key;
}

std::vector<int> OrderedMoves(const Rules& rules, const State& state)
{
    // Screws that complete a box first, then screws into a box, then screws that must wait
    // (those whose box comes soonest first); among equals, a tap that empties its bolt (and may
    // free what is behind it) first.
    std::vector<std::pair<int, int>> ranked;
    std::vector<int> tappable;
    std::vector<bool> present;
    rules.Moves(state, tappable, present);
    for (int bolt : tappable)
    {
        const ColorType c = rules.Top(state, bolt);
        const int box = rules.BoxFor(state, c);
        int rank = 0;
        // The tiers lie 1000 apart and the additions below come to at most 900, so they never mix:
        // a completing tap with both additions ranks 900, still ahead of a plain tap into a box at
        // 1000.
        if (box >= 0)
            rank = state.boxes[static_cast<std::size_t>(box)].count + 1 == SlotsPerBox ? 0 : 1000;
        else
        {
            const auto& colors = rules.Model().levelColors;
            // Counts how many colours come before the screw's own: if it is third in line the rank
            // is 2002. A colour that no longer comes gets the distance to the end. The cap of 500
            // stays below the 600 added next, so distance alone cannot outweigh emptying a bolt.
            const auto next = std::find(colors.begin() + state.boxIndex, colors.end(), c);
            rank = 2000 +
                   static_cast<int>(std::min<std::ptrdiff_t>(next - colors.begin() - state.boxIndex, 500));
        }
        if (state.remaining[static_cast<std::size_t>(bolt)] != 1) rank += 600;
        // A bolt the start pose shows spares the player a turn.
        if (!rules.TappableFrom(state, present, bolt, 0)) rank += 300;
        ranked.push_back({rank, bolt});
    }
    // Equal ranks keep the bolt order that Moves gives, so the same state always yields the same
    // order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> moves;
    for (const auto& [rank, bolt] : ranked)
        moves.push_back(bolt);
    return moves;
}

namespace
{
// Good for one search only: the seen keys, path and give-up flag are not reset between calls.
class Search
{
public:
    Search(const Rules& rules, std::size_t maxStates, const Bans* bans, Knowledge* known = nullptr)
        : rules_(rules), maxStates_(maxStates), bans_(bans), known_(known), seen_(rules.KeySize())
    {
    }

    /// Searches from `start`; true when some line wins.
    bool From(const State& start)
    {
        // Set before the visit, so the report has a valid state even when the search ends at once.
        deepest_ = start;
        const bool won = Visit(start);
        // The path is replayed because it stores bolts, not states. It may stop at a state already
        // known to win, which still proves every state before it.
        if (known_ && won)
        {
            // Every state on the winning line can still win.
            State s = start;
            rules_.Key(s, key_);
            known_->wins.Insert(key_);
            for (int bolt : path_)
            {
                rules_.Tap(s, bolt);
                rules_.Key(s, key_);
                known_->wins.Insert(key_);
            }
        }
        // Only a search that ran to its end proves its states dead; after giving up, some are
        // merely undecided. The one caller that passes Knowledge passes no bans, so a dead end
        // never depends on a ban.
        if (known_ && !won && !gaveUp_)
            seen_.ForEach([this](const std::string& key) { known_->dead.Insert(key); });
        return won;
    }
    bool GaveUp() const { return gaveUp_; }

    SolveResult Run(const State& start)
    {
        const auto began = std::chrono::steady_clock::now();
        const bool won = From(start);
        SolveResult result;
        result.states = seen_.Size();
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (won)
        {
            result.verdict = Verdict::Winnable;
            result.taps = path_;
            return result;
        }
        result.taps = deepestPath_;
        const std::string depth = "the deepest line of play takes " + std::to_string(deepest_.taken) +
                                  " of " + std::to_string(rules_.ScrewCount()) + " screws";
        if (gaveUp_)
        {
            result.verdict = Verdict::Unknown;
            result.reason = "the search stopped at its bound of " + std::to_string(maxStates_) +
                            " states undecided; so far " + depth;
            return result;
        }
        result.verdict = Verdict::NotWinnable;
        std::string unsupplied;
        // If the start itself lacks supply, Visit stopped there, and the bolts at fault explain
        // more than a depth of 0.
        if (!rules_.Supplied(start, &unsupplied))
            result.reason = "a screw can never get out: " + unsupplied;
        else
            result.reason = "no order of taps wins; " + depth + ", then " + rules_.Stuck(deepest_);
        return result;
    }

private:
    bool Visit(const State& state)
    {
        if (state.won) return true;
        // The key buffer is shared by the whole recursion, so it is valid only until the first
        // deeper visit; every use of it comes before the loop, and BanKey builds its own.
        rules_.Key(state, key_);
        // Known states are answered before the insert, so they do not use up the bound.
        if (known_ && known_->wins.Contains(key_)) return true;
        if (known_ && known_->dead.Contains(key_)) return false;
        if (!seen_.Insert(key_)) return false;
        if (bans_ && !bans_->empty() && bans_->count(key_ + std::to_string(AnyTap))) return false;
        if (seen_.Size() > maxStates_)
        {
            gaveUp_ = true;
            return false;
        }
        // Cuts the branch early when a box can no longer be filled. The state is already in the
        // seen set, so it is recorded as dead with the others.
        if (!rules_.Supplied(state)) return false;
        if (state.taken > deepest_.taken)
        {
            deepest_ = state;
            deepestPath_ = path_;
        }
        for (int bolt : OrderedMoves(rules_, state))
        {
            if (bans_ && !bans_->empty() && bans_->count(BanKey(rules_, state, bolt))) continue;
            State next = state;
            rules_.Tap(next, bolt);
            if (next.lost) continue;
            path_.push_back(bolt);
            if (Visit(next)) return true;
            path_.pop_back();
            // Without this the remaining moves would still be tried at every level on the way up.
            if (gaveUp_) return false;
        }
        return false;
    }

    const Rules& rules_;
    std::size_t maxStates_;
    // Not owned, and may be null, which means nothing is banned.
    const Bans* bans_;
    Knowledge* known_;
    KeySet seen_;
    std::string key_;
    std::vector<int> path_;
    State deepest_;
    std::vector<int> deepestPath_;
    bool gaveUp_ = false;
};
} // namespace

SolveResult Solve(const Rules& rules, std::size_t maxStates, const Bans* bans)
{
    return Search(rules, maxStates, bans).Run(rules.Start());
}

SolveResult SolveFrom(const Rules& rules, const State& start, std::size_t maxStates, const Bans* bans)
{
    return Search(rules, maxStates, bans).Run(start);
}

// Adds to `known` when the answer is certain and leaves it alone when it is Unknown. The keys come
// from `rules`, so `known` must be used with the same rules throughout.
Verdict Decide(const Rules& rules, const State& state, std::size_t maxStates, Knowledge& known)
{
    Search search(rules, maxStates, nullptr, &known);
    if (search.From(state)) return Verdict::Winnable;
    return search.GaveUp() ? Verdict::Unknown : Verdict::NotWinnable;
}

} // namespace boltworks::check
