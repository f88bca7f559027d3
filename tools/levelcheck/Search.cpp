// The search for a winning sequence of taps: the board's state after each tap,
// with every animation finished, explored depth first.

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_set>

#include "board/BoardRules.h"
#include "tools/levelcheck/Geometry.h"
#include "tools/levelcheck/LevelCheck.h"

namespace boltworks::check
{
namespace
{

// What stands in each bolt's way: the parts and the other bolts (tap box or shaft) inside its
// probe. Rails never block.
struct Blockers
{
    // Both lists are indexed by bolt, and the inner values are indices into the level's parts and
    // bolts. They are pure geometry from the start layout: whether a listed piece is still there
    // is asked of the Board each time.
    std::vector<std::vector<int>> parts;
    std::vector<std::vector<int>> bolts;
};

// Runs once per Game, so the overlap tests are not repeated for each state of the search; it tests
// every bolt against every part and every other bolt.
Blockers FindBlockers(const LevelFile& level)
{
    Blockers out;
    out.parts.resize(level.Bolts.size());
    out.bolts.resize(level.Bolts.size());
    for (std::size_t b = 0; b < level.Bolts.size(); ++b)
    {
        const Obb probe = ProbeObb(level.Bolts[b]);
        for (std::size_t p = 0; p < level.Parts.size(); ++p)
            if (Overlap(probe, PieceObb(level.Parts[p]))) out.parts[b].push_back(static_cast<int>(p));
        // The bolt itself is left out, as a probe that touched its own tap box or shaft would make
        // it block itself for as long as it had a screw.
        for (std::size_t o = 0; o < level.Bolts.size(); ++o)
            if (o != b &&
                (Overlap(probe, TapObb(level.Bolts[o])) || Overlap(probe, ShaftObb(level.Bolts[o]))))
                out.bolts[b].push_back(static_cast<int>(o));
    }
    return out;
}

// The board: boxes, wait slots and what is left on the model.
struct Board
{
    struct Box
    {
        ColorType color = ColorType::None;
        int count = 0;
        bool active = false;
        // A locked box keeps these defaults, inactive and hidden, so no screw is put in it and Won
        // does not wait for it.
        bool hidden = true;
    };
    // Screws leave from the back of the bolt's Screws list, so the count alone tells which are
    // left: with 2 of 3 left, the next to go is Screws[1].
    std::vector<int> remaining; // screws left per bolt
    std::vector<bool> fallen;   // per part
    std::array<Box, BoxCount> boxes{};
    // ColorType::None marks a free slot. The array covers the closed slots too; only the first
    // OpenWaitSlots of them count for losing.
    std::array<ColorType, WaitSlotCount> wait{};
    // Index in the colour sequence of the next colour to hand out; it only grows, which also
    // bounds how often boxes can be replaced.
    int boxIndex = 0;
    bool lost = false;

    // Two boards with the same key have the same future. The fallen parts are left out because
    // they follow from the screw counts, and the lost flag because Solve drops lost boards before
    // it looks at keys. The order of the waiting screws does count, so the same colours in other
    // slots make another key.
    std::string Key() const
    {
        std::string k;
        for (int r : remaining)
            k += static_cast<char>(r);
        // Active and hidden share one byte: an open box gives 2, a locked or finished one 1. Every
        // field has a fixed width, so keys of one level can be compared without separators.
        for (const Box& b : boxes)
            k += {static_cast<char>(b.color), static_cast<char>(b.count),
                  static_cast<char>(b.active * 2 + b.hidden)};
        for (ColorType c : wait)
            k += static_cast<char>(c);
        k += static_cast<char>(boxIndex);
        return k;
    }
};

// Holds what stays fixed for a level, while all that changes is in the Board passed in. Its
// methods are const, so one Game serves every branch of the search.
class Game
{
public:
    explicit Game(const LevelFile& level) : level_(level), blockers_(FindBlockers(level))
    {
        // The screw colours as the level controller collects them: part by part, each bolt once.
        std::vector<ColorType> screws;
        // A bolt that holds two parts is named by both. Without this list its screws would be
        // counted twice and the sequence would ask for screws that do not exist.
        std::vector<const BoltData*> counted;
        for (const PartData& part : level.Parts)
            for (const std::string& name : part.Bolts)
            {
                const BoltData* bolt = FindBolt(level, name);
                if (std::find(counted.begin(), counted.end(), bolt) != counted.end()) continue;
                counted.push_back(bolt);
                screws.insert(screws.end(), bolt->Screws.begin(), bolt->Screws.end());
            }
        // The order of this sequence is the order in which boxes get their colours, first in Start
        // and later in Place.
        colors_ = SpreadColors(BoxColors(screws));
    }

    // Open boxes take the first colours in order: with 2 open slots and 5 colours they get colours
    // 0 and 1, and boxIndex ends at 2. An open slot for which no colour is left is closed like a
    // finished box, otherwise the level could not be won.
    Board Start() const
    {
        Board b;
        for (const BoltData& bolt : level_.Bolts)
            b.remaining.push_back(static_cast<int>(bolt.Screws.size()));
        b.fallen.assign(level_.Parts.size(), false);
        for (int i = 0; i < BoxCount; ++i)
        {
            if (i >= level_.Settings.OpenSlots) continue; // locked: inactive and hidden
            Board::Box& box = b.boxes[static_cast<std::size_t>(i)];
            box.active = true;
            box.hidden = false;
            if (b.boxIndex < static_cast<int>(colors_.size()))
                box.color = colors_[static_cast<std::size_t>(b.boxIndex++)];
            else
                box.active = false, box.hidden = true;
        }
        return b;
    }

    // Counts boxes only, not screws or wait slots. Locked boxes are inactive from the start, so
    // they do not hold up a win.
    bool Won(const Board& b) const
    {
        return std::none_of(b.boxes.begin(), b.boxes.end(), [](const Board::Box& x) { return x.active; });
    }

    // The first piece in the way of the bolt's top screw: "part P" or "bolt B", or empty when free.
    std::string Blocker(const Board& b, int bolt) const
    {
        // Parts are looked at before bolts, so when both are in the way the report names a part.
        const auto u = static_cast<std::size_t>(bolt);
        for (int p : blockers_.parts[u])
            if (!b.fallen[static_cast<std::size_t>(p)])
                return "part " + level_.Parts[static_cast<std::size_t>(p)].Name;
        // A bolt in the way blocks until its last screw is gone; taking some of its screws does
        // not help.
        for (int o : blockers_.bolts[u])
            if (b.remaining[static_cast<std::size_t>(o)] > 0)
                return "bolt " + level_.Bolts[static_cast<std::size_t>(o)].Name;
        return {};
    }
    bool Blocked(const Board& b, int bolt) const { return !Blocker(b, bolt).empty(); }

    // The box a screw of colour `c` would go to, or -1.
    static int ChooseBox(const Board& b, ColorType c)
    {
        // Only the two questions about a box are answered here; the choice itself is the shared
        // rule in BoardRules. The namespace must be spelled out, since the bare name would find
        // this member function.
        return boltworks::ChooseBox(
            BoxCount,
            [&](int i)
            {
                // The hidden test matters during a tap: a full box already has its next colour but
                // stays hidden until it reopens, and must not take screws before that.
                const Board::Box& box = b.boxes[static_cast<std::size_t>(i)];
                return !box.hidden && box.color == c;
            },
            [&](int i) { return b.boxes[static_cast<std::size_t>(i)].count > 0; });
    }

    // The bolt must have a screw left, since a count of 0 would give an index outside the list.
    ColorType TopColor(const Board& b, int bolt) const
    {
        const auto u = static_cast<std::size_t>(bolt);
        return level_.Bolts[u].Screws[static_cast<std::size_t>(b.remaining[u] - 1)];
    }

    // Takes the top screw of a free bolt and lets every following animation finish.
    void Tap(Board& b, int bolt) const
    {
        const auto u = static_cast<std::size_t>(bolt);
        // The colour has to be read before the count goes down, otherwise it would be that of the
        // screw below.
        const ColorType c = TopColor(b, bolt);
        --b.remaining[u];
        std::deque<int> replacing;
        Place(b, c, replacing);
        // A part falls once all the bolts it names are empty, and only emptying a bolt can bring
        // that about, so other taps skip the scan. A part on bolts with 0 and 1 screws left stays
        // until the second reaches 0.
        if (b.remaining[u] == 0)
            for (std::size_t p = 0; p < level_.Parts.size(); ++p)
            {
                const PartData& part = level_.Parts[p];
                if (std::find(part.Bolts.begin(), part.Bolts.end(), level_.Bolts[u].Name) == part.Bolts.end())
                    continue;
                b.fallen[p] = std::all_of(part.Bolts.begin(), part.Bolts.end(),
                                          [&](const std::string& n) {
                                              // FindBolt gives a pointer into the level's bolts,
                                              // so the distance from the first one is the bolt's
                                              // index.
                                              return b.remaining[static_cast<std::size_t>(
                                                         FindBolt(level_, n) - level_.Bolts.data())] == 0;
                                          });
            }
        // A replaced box opens again and takes the waiting screws of its colour, leftmost first.
        while (!replacing.empty())
        {
            // Boxes reopen in the order they filled. A box may fill again from the waiting screws
            // and join the queue once more, so the loop runs until the queue is empty; each such
            // entry uses up a colour, so it ends.
            Board::Box& box = b.boxes[static_cast<std::size_t>(replacing.front())];
            replacing.pop_front();
            box.hidden = false;
            box.count = 0;
            // The choice is made anew for each slot because the box can fill on the way: with 3
            // slots per box and four waiting screws of its colour, three go in and the fourth
            // stays unless another box takes it. As a box was just found, Place does not touch the
            // wait row during this loop.
            for (ColorType& slot : b.wait)
                if (slot != ColorType::None && ChooseBox(b, slot) >= 0)
                {
                    const ColorType waiting = slot;
                    // Freed before the screw is placed, so that it is not both in a box and still
                    // waiting.
                    slot = ColorType::None;
                    Place(b, waiting, replacing);
                }
        }
    }

    // Where a line of play stands: "boxes Red 1/3, locked; waiting Blue, Blue (2 of 3 open slots)".
    std::string Describe(const Board& b) const
    {
        std::string boxes;
        for (int i = 0; i < BoxCount; ++i)
        {
            const Board::Box& box = b.boxes[static_cast<std::size_t>(i)];
            boxes += i ? ", " : "";
            // A locked box has never had a colour, while a finished one beyond the open slots
            // would still show its last.
            if (i >= level_.Settings.OpenSlots && box.color == ColorType::None)
                boxes += "locked";
            else if (!box.active)
                boxes += "finished";
            else
                boxes += std::string(ColorTypeName(box.color)) + " " + std::to_string(box.count) + "/" +
                         std::to_string(SlotsPerBox);
        }
        std::string waiting;
        int used = 0;
        for (int i = 0; i < WaitSlotCount; ++i)
            if (const ColorType c = b.wait[static_cast<std::size_t>(i)]; c != ColorType::None)
            {
                waiting += (waiting.empty() ? "" : ", ") + std::string(ColorTypeName(c));
                // The text lists the screws of all slots, but the count covers the open ones
                // alone.
                used += i < level_.Settings.OpenWaitSlots ? 1 : 0;
            }
        return "boxes " + boxes + "; waiting " + (waiting.empty() ? "nothing" : waiting) + " (" +
               std::to_string(used) + " of " + std::to_string(level_.Settings.OpenWaitSlots) + " open slots)";
    }

    // Why no tap goes on from `b`: every screw is held back, or every free one would lose.
    std::string Stuck(const Board& b) const
    {
        // A free bolt goes into the losing list without its tap being tried, so this holds only
        // for a board from which every free tap loses, as the deepest one is after a full search.
        std::vector<std::string> held, losing;
        for (int bolt = 0; bolt < static_cast<int>(b.remaining.size()); ++bolt)
        {
            if (b.remaining[static_cast<std::size_t>(bolt)] == 0) continue;
            const std::string& name = level_.Bolts[static_cast<std::size_t>(bolt)].Name;
            if (const std::string blocker = Blocker(b, bolt); !blocker.empty())
                held.push_back(name + " (behind " + blocker + ")");
            else
                losing.push_back(name + " (" + std::string(ColorTypeName(TopColor(b, bolt))) + ")");
        }
        const auto list = [](const std::vector<std::string>& items)
        {
            // Keeps the message short: of 8 bolts, six are named, followed by "and 2 more".
            constexpr std::size_t Shown = 6;
            std::string out;
            for (std::size_t i = 0; i < items.size() && i < Shown; ++i)
                out += (i ? ", " : "") + items[i];
            if (items.size() > Shown) out += " and " + std::to_string(items.size() - Shown) + " more";
            return out;
        };
        if (losing.empty()) return "no screw is free: " + list(held) + "; " + Describe(b);
        return "each free screw would take the last open wait slot: " + list(losing) + "; " + Describe(b);
    }

private:
    // A screw goes either to a box or to the wait row, so one call can queue a replacement or lose
    // the level, but not both.
    void Place(Board& b, ColorType c, std::deque<int>& replacing) const
    {
        if (const int i = ChooseBox(b, c); i >= 0)
        {
            Board::Box& box = b.boxes[static_cast<std::size_t>(i)];
            if (++box.count == SlotsPerBox)
            {
                box.hidden = true;
                // The next colour is claimed as soon as the box fills, so colours go out in the
                // order boxes fill. The box stays hidden with its full count until Tap reopens it.
                // With no colour left it becomes inactive, which is what Won looks for.
                if (b.boxIndex < static_cast<int>(colors_.size()))
                {
                    box.color = colors_[static_cast<std::size_t>(b.boxIndex++)];
                    replacing.push_back(i);
                }
                else
                    box.active = false;
            }
            return;
        }
        for (ColorType& slot : b.wait)
            if (slot == ColorType::None)
            {
                slot = c;
                break;
            }
        // Checked after the screw has its slot, so filling the last open slot already loses: with
        // 3 open slots the third waiting screw ends the game. With none open, the first one does.
        bool freeOpenSlot = false;
        for (int i = 0; i < level_.Settings.OpenWaitSlots; ++i)
            freeOpenSlot = freeOpenSlot || b.wait[static_cast<std::size_t>(i)] == ColorType::None;
        b.lost = b.lost || !freeOpenSlot;
    }

    // Held by reference, so the level must outlive the Game and keep its bolts in place.
    const LevelFile& level_;
    Blockers blockers_;
    std::vector<ColorType> colors_;
};

} // namespace

// Asks only about pieces in the way, not about colours or whether a tap would lose.
std::vector<int> FreeBoltsAtStart(const LevelFile& level)
{
    const Game game(level);
    const Board start = game.Start();
    std::vector<int> free;
    for (int b = 0; b < static_cast<int>(level.Bolts.size()); ++b)
        if (!game.Blocked(start, b)) free.push_back(b);
    return free;
}

// Returns the winning taps, or else the longest line found with a reason. The bound is on distinct
// boards stored, not on taps tried.
Solution Solve(const LevelFile& level, std::size_t maxStates)
{
    const Game game(level);
    Solution solution;
    std::unordered_set<std::string> seen;
    std::vector<int> taps;
    // The line of play that took the most screws, for the report when nothing wins.
    std::vector<int> deepestTaps;
    Board deepest = game.Start();

    // Depth-first, trying first the taps whose screw goes straight into a box.
    auto search = [&](auto&& self, const Board& board) -> bool
    {
        // Comes before the bookkeeping, so a won board is accepted even when the bound has been
        // reached.
        if (game.Won(board)) return true;
        // A board met before has already been searched without a win, since each tap removes a
        // screw and no line can return to its own board. The insert comes first, so with a bound
        // of 100 the 101st board pushes the size over it, and that size later tells that the
        // search gave up.
        if (!seen.insert(board.Key()).second || seen.size() > maxStates) return false;
        if (taps.size() > deepestTaps.size())
        {
            deepestTaps = taps;
            deepest = board;
        }
        std::vector<std::pair<int, int>> moves; // (rank, bolt)
        for (int b = 0; b < static_cast<int>(board.remaining.size()); ++b)
        {
            if (board.remaining[static_cast<std::size_t>(b)] == 0 || game.Blocked(board, b)) continue;
            const bool intoBox = Game::ChooseBox(board, game.TopColor(board, b)) >= 0;
            const bool empties = board.remaining[static_cast<std::size_t>(b)] == 1;
            // Ranks run from 0 to 3: into a box and emptying the bolt, into a box, waiting and
            // emptying, waiting only. Order affects how soon a win is found, not whether one
            // exists.
            moves.push_back({(intoBox ? 0 : 2) + (empties ? 0 : 1), b});
        }
        std::stable_sort(moves.begin(), moves.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [rank, b] : moves)
        {
            // Each tap works on its own copy, so the next move starts from the unchanged board.
            Board next = board;
            game.Tap(next, b);
            if (next.lost) continue;
            taps.push_back(b);
            // On a win the tap is not popped, so the list holds the whole line when the recursion
            // unwinds.
            if (self(self, next)) return true;
            taps.pop_back();
        }
        return false;
    };

    // The lambda gets itself as an argument because it cannot name itself inside its own body.
    solution.Solved = search(search, game.Start());
    solution.StatesVisited = seen.size();
    if (solution.Solved)
    {
        solution.Taps = taps;
        return solution;
    }
    solution.GaveUp = seen.size() > maxStates;
    solution.Taps = deepestTaps;
    int screws = 0;
    for (const BoltData& bolt : level.Bolts)
        screws += static_cast<int>(bolt.Screws.size());
    const std::string depth = "the deepest line of play takes " + std::to_string(deepestTaps.size()) +
                              " of " + std::to_string(screws) + " screws";
    // Stuck is used only after a full search. Each tap takes one screw, so any tap from the
    // deepest board that did not lose would have led to a deeper one.
    solution.Reason =
        solution.GaveUp
            ? "the search gave up after " + std::to_string(maxStates) + " states undecided; so far " + depth
            : "no sequence of taps wins; " + depth + ", then " + game.Stuck(deepest);
    return solution;
}

} // namespace boltworks::check
