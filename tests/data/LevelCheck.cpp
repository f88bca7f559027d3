/*
 * Checks a level without running the game: whether its pieces and bolts are well placed, which
 * bolts are free at the start, and whether some sequence of taps wins. Geometry is tested with
 * oriented boxes. Game uses the same boxes to work out once what blocks each bolt, then plays on
 * small Board values that hold all the changing state. Solve copies a Board for each tap and
 * searches depth first, while the Game stays constant. Names in a part's bolt list must match
 * bolts of the level, as the lookups are used directly.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <unordered_set>

namespace boltworks::check
{
namespace
{
using platform::Vec3;

// The probe of the blocking test, from the bolt's position outward; a little wider than the game's
// (0.03 across, 1.0 long) so that a level passing here is not left to rounding there.
constexpr float ProbeHalfWidth = 0.02f;
constexpr float ProbeLength = 1.0f;
// A bolt's collider with its screws: 0.05 across, from its base to one step beyond the last screw.
constexpr float StackHalfWidth = 0.025f;
constexpr int BoxCount = 4;
// Size of Board::wait. Settings.OpenWaitSlots must not exceed it, because Place indexes the array
// up to that number.
constexpr int WaitSlotCount = 8;

struct Obb
{
    Vec3 centre{0.0f};
    std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 half{0.0f};
};

Obb MakeObb(const Vec3& centre, const Vec3& rotation, const Vec3& half)
{
    const platform::Quat q = platform::EulerToQuat(rotation);
    return {centre, {q * Vec3(1, 0, 0), q * Vec3(0, 1, 0), q * Vec3(0, 0, 1)}, half};
}

// Separating-axis test of two oriented boxes; touching faces do not count as overlap.
bool Overlap(const Obb& a, const Obb& b)
{
    // Up to 15 axes: three face directions of each box and nine cross products of their edges. If
    // the boxes' shadows are apart on one of them, the boxes do not meet.
    std::vector<Vec3> axes(a.axes.begin(), a.axes.end());
    axes.insert(axes.end(), b.axes.begin(), b.axes.end());
    for (const Vec3& u : a.axes)
        for (const Vec3& v : b.axes)
        {
            const Vec3 c = glm::cross(u, v);
            // Parallel edges give a cross product near zero, which cannot be normalised; the face
            // axes already cover that case.
            if (glm::length(c) > 1e-4f) axes.push_back(glm::normalize(c));
        }
    const Vec3 d = b.centre - a.centre;
    for (const Vec3& axis : axes)
    {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i)
        {
            ra += a.half[i] * std::abs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[i], axis));
        }
        // ra and rb are half the lengths of the two shadows. Two aligned unit cubes with centres 1
        // apart give 1 >= 0.5 + 0.5 - 0.0001, so they count as separate.
        if (std::abs(glm::dot(d, axis)) >= ra + rb - 1e-4f) return false;
    }
    return true;
}

// shrink comes off each half size, so two pieces shrunk by 0.001 may sink about 0.002 into each
// other before they count as overlapping. A cylinder is treated as its full box, corners included.
template <class Piece> Obb PieceObb(const Piece& p, float shrink = 0.0f)
{
    return MakeObb(p.Position, p.Rotation, p.Size * 0.5f - Vec3(shrink));
}

// Turns the point into the piece's own frame, where the sides lie along the axes. A cylinder runs
// along its local z and is an ellipse across when its x and y sizes differ.
template <class Piece> bool Inside(const Piece& p, const Vec3& point)
{
    const platform::Quat q = platform::EulerToQuat(p.Rotation);
    const Vec3 local = glm::inverse(q) * (point - p.Position);
    const Vec3 h = p.Size * 0.5f;
    if (p.Shape == PartShape::Cylinder)
        return std::abs(local.z) <= h.z &&
               (local.x * local.x) / (h.x * h.x) + (local.y * local.y) / (h.y * h.y) <= 1.0f;
    return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

Vec3 ForwardOf(const BoltData& b)
{
    return platform::EulerToQuat(b.Rotation) * Vec3(0, 0, 1);
}

Obb ProbeObb(const BoltData& b)
{
    return MakeObb(b.Position + ForwardOf(b) * (ProbeLength * 0.5f), b.Rotation,
                   Vec3(ProbeHalfWidth, ProbeHalfWidth, ProbeLength * 0.5f));
}

// From just behind the bolt's base to beyond its outermost screw.
Obb StackObb(const BoltData& b)
{
    // With 3 screws 0.02 apart, for example, the stack runs from -0.004 to 0.07, so its centre is
    // 0.033 ahead of the bolt and its half length is 0.037.
    const float from = -0.004f;
    const float to = static_cast<float>(b.Screws.size()) * b.OffsetZ + 0.01f;
    return MakeObb(b.Position + ForwardOf(b) * ((from + to) * 0.5f), b.Rotation,
                   Vec3(StackHalfWidth, StackHalfWidth, (to - from) * 0.5f));
}

// What stands in each bolt's way: the parts and the other bolts inside its probe (rails never block).
struct Blockers
{
    std::vector<std::vector<int>> parts;
    std::vector<std::vector<int>> bolts;
};

// Worked out from the starting positions, as indices into Parts and Bolts. A bolt's own part is
// not left out: a bolt pointing into it stays blocked for good, since the part falls only once
// that bolt is empty.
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
        for (std::size_t o = 0; o < level.Bolts.size(); ++o)
            if (o != b && Overlap(probe, StackObb(level.Bolts[o])))
                out.bolts[b].push_back(static_cast<int>(o));
    }
    return out;
}

// The board: boxes, wait slots and what is left on the model.
struct Board
{
    // A box waiting to be replaced is hidden but still active; a locked or finished one is hidden
    // and inactive.
    struct Box
    {
        ColorType color = ColorType::None;
        int count = 0;
        bool active = false;
        bool hidden = true;
    };
    std::vector<int> remaining; // screws left per bolt
    std::vector<bool> fallen;   // per part
    std::array<Box, BoxCount> boxes{};
    std::array<ColorType, WaitSlotCount> wait{};
    int boxIndex = 0;
    bool lost = false;

    // Identifies a board for the search. fallen is left out because it follows from remaining, and
    // lost because Solve drops lost boards before they get here. Each section has a fixed length
    // for a given level, so the bytes need no separators.
    std::string Key() const
    {
        std::string k;
        for (int r : remaining)
            k += static_cast<char>(r);
        for (const Box& b : boxes)
            k += {static_cast<char>(b.color), static_cast<char>(b.count),
                  static_cast<char>(b.active * 2 + b.hidden)};
        for (ColorType c : wait)
            k += static_cast<char>(c);
        k += static_cast<char>(boxIndex);
        return k;
    }
};

class Game
{
public:
    explicit Game(const LevelFile& level) : level_(level), blockers_(FindBlockers(level))
    {
        // Box colours: grouped in order of first appearance, a box per three, then spread out.
        // Each bolt counts once, even when several parts list it.
        std::vector<ColorType> order;
        std::map<ColorType, int> counts;
        std::vector<std::string> counted;
        for (const PartData& part : level.Parts)
            for (const std::string& name : part.Bolts)
            {
                if (std::find(counted.begin(), counted.end(), name) != counted.end()) continue;
                counted.push_back(name);
                for (ColorType c : FindBolt(level, name)->Screws)
                    if (counts[c]++ == 0) order.push_back(c);
            }
        std::vector<std::pair<ColorType, int>> queues;
        for (ColorType c : order)
            if (counts[c] / 3 > 0) queues.push_back({c, counts[c] / 3});
        // Each round takes the colour with the most boxes left that differs from the last one; a
        // tie goes to the colour seen first. Three red boxes and one blue come out as red, blue,
        // red, red, the last by the fallback below.
        ColorType last = ColorType::None;
        for (;;)
        {
            int pick = -1;
            for (std::size_t i = 0; i < queues.size(); ++i)
                if (queues[i].second > 0 && queues[i].first != last &&
                    (pick < 0 || queues[i].second > queues[static_cast<std::size_t>(pick)].second))
                    pick = static_cast<int>(i);
            if (pick < 0)
                for (std::size_t i = 0; i < queues.size() && pick < 0; ++i)
                    if (queues[i].second > 0) pick = static_cast<int>(i);
            if (pick < 0) break;
            colors_.push_back(queues[static_cast<std::size_t>(pick)].first);
            --queues[static_cast<std::size_t>(pick)].second;
            last = colors_.back();
        }
    }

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
            // With fewer colours than open slots, the spare boxes become inactive so that they do
            // not hold up Won.
            if (b.boxIndex < static_cast<int>(colors_.size()))
                box.color = colors_[static_cast<std::size_t>(b.boxIndex++)];
            else
                box.active = false, box.hidden = true;
        }
        return b;
    }

    // A box is inactive when no colour was left for it. If no colour has a full set of three
    // screws, the starting board therefore already counts as won.
    bool Won(const Board& b) const
    {
        return std::none_of(b.boxes.begin(), b.boxes.end(), [](const Board::Box& x) { return x.active; });
    }

    // A part stops blocking once it has fallen, another bolt once its last screw is gone. Whether
    // this bolt has screws left itself is not tested here; Solve does that separately.
    bool Blocked(const Board& b, int bolt) const
    {
        const auto u = static_cast<std::size_t>(bolt);
        for (int p : blockers_.parts[u])
            if (!b.fallen[static_cast<std::size_t>(p)]) return true;
        for (int o : blockers_.bolts[u])
            if (b.remaining[static_cast<std::size_t>(o)] > 0) return true;
        return false;
    }

    // The box a screw of colour `c` would go to, or -1.
    static int ChooseBox(const Board& b, ColorType c)
    {
        int chosen = -1;
        for (int i = 0; i < BoxCount; ++i)
        {
            const Board::Box& box = b.boxes[static_cast<std::size_t>(i)];
            // A box already begun is preferred to an empty one: with a red box 0 that is empty and
            // a red box 2 that holds one screw, the result is 2. Of several begun boxes the last
            // wins. The hidden test keeps out locked, finished and not yet reopened boxes.
            if (!box.hidden && box.color == c && (chosen < 0 || box.count > 0)) chosen = i;
        }
        return chosen;
    }

    // Screws leave from the back of the list, so the bolt must have at least one left.
    ColorType TopColor(const Board& b, int bolt) const
    {
        const auto u = static_cast<std::size_t>(bolt);
        return level_.Bolts[u].Screws[static_cast<std::size_t>(b.remaining[u] - 1)];
    }

    // Takes the top screw of a free bolt and lets every following animation finish.
    void Tap(Board& b, int bolt) const
    {
        const auto u = static_cast<std::size_t>(bolt);
        const ColorType c = TopColor(b, bolt);
        --b.remaining[u];
        std::deque<int> replacing;
        Place(b, c, replacing);
        if (b.remaining[u] == 0)
            for (std::size_t p = 0; p < level_.Parts.size(); ++p)
            {
                const PartData& part = level_.Parts[p];
                if (std::find(part.Bolts.begin(), part.Bolts.end(), level_.Bolts[u].Name) == part.Bolts.end())
                    continue;
                // The part falls once all bolts in its list are empty. Subtracting data() turns
                // the pointer from FindBolt into an index, which needs it to point into
                // level_.Bolts.
                b.fallen[p] = std::all_of(part.Bolts.begin(), part.Bolts.end(),
                                          [&](const std::string& n) {
                                              return b.remaining[static_cast<std::size_t>(
                                                         FindBolt(level_, n) - level_.Bolts.data())] == 0;
                                          });
            }
        // A replaced box opens again and takes the waiting screws of its colour, leftmost first.
        while (!replacing.empty())
        {
            Board::Box& box = b.boxes[static_cast<std::size_t>(replacing.front())];
            replacing.pop_front();
            box.hidden = false;
            box.count = 0;
            for (ColorType& slot : b.wait)
                if (slot != ColorType::None && ChooseBox(b, slot) >= 0)
                {
                    // ChooseBox has just found a box, so Place cannot send this screw back to a
                    // wait slot. If it fills the box, that box is queued again, so three waiting
                    // screws can finish one box and bring on the next within a single tap.
                    const ColorType waiting = slot;
                    slot = ColorType::None;
                    Place(b, waiting, replacing);
                }
        }
    }

private:
    void Place(Board& b, ColorType c, std::deque<int>& replacing) const
    {
        if (const int i = ChooseBox(b, c); i >= 0)
        {
            Board::Box& box = b.boxes[static_cast<std::size_t>(i)];
            if (++box.count == 3)
            {
                box.hidden = true;
                if (b.boxIndex < static_cast<int>(colors_.size()))
                {
                    // The new colour is set at once, but the box stays hidden, so no screw enters
                    // it until Tap reopens it and resets its count.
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
        // Filling the last open slot already loses: with OpenWaitSlots at 5, four screws may wait
        // and the fifth ends the game.
        bool freeOpenSlot = false;
        for (int i = 0; i < level_.Settings.OpenWaitSlots; ++i)
            freeOpenSlot = freeOpenSlot || b.wait[static_cast<std::size_t>(i)] == ColorType::None;
        b.lost = b.lost || !freeOpenSlot;
    }

    const LevelFile& level_;
    Blockers blockers_;
    std::vector<ColorType> colors_;
};

} // namespace

std::vector<std::string> GeometryProblems(const LevelFile& level)
{
    std::vector<std::string> problems;
    auto report = [&](const std::string& s) { problems.push_back(level.Name + ": " + s); };

    // Pieces may touch but not overlap: a part that starts to fall inside another is thrown about.
    for (std::size_t a = 0; a < level.Parts.size(); ++a)
    {
        for (std::size_t b = a + 1; b < level.Parts.size(); ++b)
            if (Overlap(PieceObb(level.Parts[a], 0.001f), PieceObb(level.Parts[b], 0.001f)))
                report("parts " + level.Parts[a].Name + " and " + level.Parts[b].Name + " overlap");
        for (const RailData& rail : level.Rails)
            if (Overlap(PieceObb(level.Parts[a], 0.001f), PieceObb(rail, 0.001f)))
                report("part " + level.Parts[a].Name + " and rail " + rail.Name + " overlap");
    }

    for (std::size_t i = 0; i < level.Bolts.size(); ++i)
    {
        const BoltData& bolt = level.Bolts[i];
        const Vec3 f = ForwardOf(bolt);
        std::vector<const PartData*> holders;
        for (const PartData& part : level.Parts)
            if (std::find(part.Bolts.begin(), part.Bolts.end(), bolt.Name) != part.Bolts.end())
                holders.push_back(&part);

        // Seated: the face of a part that holds it lies 0.004 to 0.021 behind the bolt.
        std::optional<float> depth;
        // Steps back from the bolt 0.0005 at a time and keeps the first depth that lies inside a
        // holder. For a bolt at z -0.06 facing away from a face at z -0.05, that is about 0.01.
        for (float d = 0.0f; d <= 0.05f && !depth; d += 0.0005f)
            for (const PartData* part : holders)
                if (Inside(*part, bolt.Position - f * d)) depth = d;
        // A bolt with no holder, or none within 0.05, has no depth and is reported too. The limits
        // are a little wider than the range in the message.
        if (!depth || *depth < 0.004f || *depth > 0.0215f)
            report("bolt " + bolt.Name + " is not seated 0.005 to 0.02 in front of a part that lists it");

        // The stack must run free of every piece, and its own way out must not cross its own part.
        const Obb stack = StackObb(bolt);
        for (const PartData& part : level.Parts)
            if (Overlap(stack, PieceObb(part, 0.001f)))
                report("the screws of bolt " + bolt.Name + " run into part " + part.Name);
        for (const RailData& rail : level.Rails)
            if (Overlap(stack, PieceObb(rail, 0.001f)))
                report("the screws of bolt " + bolt.Name + " run into rail " + rail.Name);
        for (std::size_t o = i + 1; o < level.Bolts.size(); ++o)
            if (Overlap(stack, StackObb(level.Bolts[o])))
                report("the screws of bolts " + bolt.Name + " and " + level.Bolts[o].Name + " touch");
        for (const PartData* part : holders)
            if (Overlap(ProbeObb(bolt), PieceObb(*part)))
                report("bolt " + bolt.Name + " points into its own part " + part->Name);
    }

    // A part that drops straight down must fall clear, or come to rest out of every bolt's way:
    // a part lying in front of a bolt would hold it back for good.
    for (const PartData& part : level.Parts)
    {
        const Obb start = PieceObb(part, 0.001f);
        auto lowered = [&](float drop)
        {
            Obb o = start;
            o.centre.y -= drop;
            return o;
        };
        auto hitsAnother = [&](const Obb& o)
        {
            return std::any_of(level.Parts.begin(), level.Parts.end(),
                               [&](const PartData& other)
                               { return &other != &part && Overlap(o, PieceObb(other, 0.001f)); });
        };
        // Lowers the part while the next step is still clear of the other parts at their starting
        // positions, so drop ends at the last free place. A fall of 3.0 without contact counts as
        // clear.
        float drop = 0.0f;
        while (drop < 3.0f && !hitsAnother(lowered(drop + 0.005f)))
            drop += 0.005f;
        if (drop >= 3.0f) continue;
        // The part's own bolts are skipped, because they are empty by the time it falls.
        for (const BoltData& bolt : level.Bolts)
            if (std::find(part.Bolts.begin(), part.Bolts.end(), bolt.Name) == part.Bolts.end() &&
                Overlap(ProbeObb(bolt), lowered(drop)))
                report("part " + part.Name + " falling straight down comes to rest in the way of bolt " +
                       bolt.Name);
    }

    // Bolts of one part far enough apart to tap each one.
    for (const PartData& part : level.Parts)
        for (std::size_t a = 0; a < part.Bolts.size(); ++a)
            for (std::size_t b = a + 1; b < part.Bolts.size(); ++b)
                if (glm::distance(FindBolt(level, part.Bolts[a])->Position,
                                  FindBolt(level, part.Bolts[b])->Position) < 0.08f)
                    report("bolts " + part.Bolts[a] + " and " + part.Bolts[b] + " of " + part.Name +
                           " are closer than 0.08");
    return problems;
}

std::vector<int> FreeBoltsAtStart(const LevelFile& level)
{
    const Game game(level);
    const Board start = game.Start();
    std::vector<int> free;
    for (int b = 0; b < static_cast<int>(level.Bolts.size()); ++b)
        if (!game.Blocked(start, b)) free.push_back(b);
    return free;
}

Solution Solve(const LevelFile& level, std::size_t maxStates)
{
    const Game game(level);
    Solution solution;
    std::unordered_set<std::string> seen;
    std::vector<int> taps;

    // Depth-first, trying first the taps whose screw goes straight into a box.
    auto search = [&](auto&& self, const Board& board) -> bool
    {
        if (game.Won(board)) return true;
        // Each tap removes a screw, so a board never leads back to itself; one seen before has
        // already been tried without a win. Once maxStates is passed, further calls give up here
        // unless their board is won.
        if (!seen.insert(board.Key()).second || seen.size() > maxStates) return false;
        std::vector<std::pair<int, int>> moves; // (rank, bolt)
        for (int b = 0; b < static_cast<int>(board.remaining.size()); ++b)
        {
            if (board.remaining[static_cast<std::size_t>(b)] == 0 || game.Blocked(board, b)) continue;
            const bool intoBox = Game::ChooseBox(board, game.TopColor(board, b)) >= 0;
            const bool empties = board.remaining[static_cast<std::size_t>(b)] == 1;
            // Rank 0 fills a box and empties the bolt, 1 only goes into a box, 2 goes to a wait
            // slot but empties the bolt, 3 only waits. Emptying a bolt can free others. The stable
            // sort keeps equal ranks in bolt order.
            moves.push_back({(intoBox ? 0 : 2) + (empties ? 0 : 1), b});
        }
        std::stable_sort(moves.begin(), moves.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [rank, b] : moves)
        {
            Board next = board;
            game.Tap(next, b);
            if (next.lost) continue;
            taps.push_back(b);
            if (self(self, next)) return true;
            // Only a failed branch takes its tap back, so after a win taps holds the whole path
            // from the start.
            taps.pop_back();
        }
        return false;
    };

    solution.Solved = search(search, game.Start());
    // This can end above maxStates, because calls still open go on to add their remaining next
    // boards before those give up.
    solution.StatesVisited = seen.size();
    if (solution.Solved)
        solution.Taps = taps;
    else
        solution.Reason = seen.size() > maxStates
                              ? "search gave up after " + std::to_string(maxStates) + " states"
                              : "no sequence of taps wins";
    return solution;
}

} // namespace boltworks::check
