/*
 * Models the game on plain data: which pieces are still there, which bolts can be tapped, and what
 * one tap does to boxes and wait slots. The constructor turns the board model into tables that
 * stay fixed afterwards, while all that changes in play sits in a State the caller owns, so
 * searches can copy states freely. For a given state the pieces present are worked out first, then
 * tested against blockers and poses to give the moves, and a tap changes the state in place.
 * Checks on the supply of screws give up hopeless states early, and the text methods explain a
 * dead end from the same tests.
 */
#include "tools/levelcheck/Rules.h"

#include <algorithm>
#include <iterator>

#include "board/BoardRules.h"

namespace boltworks::check
{

namespace
{
// Colour values serve directly as positions in the tables per colour, so those tables need an
// entry for the highest value in use.
std::size_t Index(ColorType c)
{
    return static_cast<std::size_t>(c);
}

// A list for messages: the first few items, then how many more.
std::string List(const std::vector<std::string>& items)
{
    // Eight items give the first six, then " and 2 more".
    constexpr std::size_t Shown = 6;
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < Shown; ++i)
        out += (i ? ", " : "") + items[i];
    if (items.size() > Shown) out += " and " + std::to_string(items.size() - Shown) + " more";
    return out;
}
} // namespace

// A negative openWaitSlots takes the number from the model; any other value replaces it, so the
// same board can be judged with more or fewer slots.
Rules::Rules(const BoardModel& model, int openWaitSlots)
    : model_(model), openWaitSlots_(openWaitSlots < 0 ? model.openWaitSlots : openWaitSlots)
{
    for (const auto& screws : model_.screws)
    {
        screwCount_ += static_cast<int>(screws.size());
        for (ColorType c : screws)
            ++screwsOf_[Index(c)];
    }
    // One byte per bolt, three per box, one per wait slot and two for the box index. With 10
    // bolts, 4 boxes and 5 wait slots that is 10 + 12 + 5 + 2 = 29. Key writes exactly these
    // bytes, so a change there must be made here too.
    keySize_ = static_cast<std::size_t>(model_.BoltCount()) + 3 * model_.boxes.size() +
               static_cast<std::size_t>(model_.waitSlotCount) + 2;

    for (int b = 0; b < model_.BoltCount(); ++b)
    {
        // What blocks the bolt must be gone before it can be tapped at all, so it is left out of
        // what hides it; then a set that holds another adds nothing.
        const auto& blockers = model_.blockers[static_cast<std::size_t>(b)];
        std::vector<std::vector<int>> all;
        for (const BoardModel::Sight& sight : model_.sights[static_cast<std::size_t>(b)])
        {
            std::vector<int> o;
            std::set_difference(sight.occluders.begin(), sight.occluders.end(), blockers.begin(),
                                blockers.end(), std::back_inserter(o));
            all.push_back(std::move(o));
        }
        std::vector<std::vector<int>> sets;
        for (const auto& o : all)
        {
            // Only a strictly smaller set counts, or each set would be covered by itself. Sets
            // {3}, {3, 7} and {5} leave {3} and {5}, since whenever 3 and 7 are gone 3 is gone.
            // Equal sets do not cover each other; the search in sets below drops the repeats. An
            // empty set, a pose with nothing in the way, removes all the larger ones.
            const bool covered =
                std::any_of(all.begin(), all.end(),
                            [&](const std::vector<int>& other) {
                                return other.size() < o.size() &&
                                       std::includes(o.begin(), o.end(), other.begin(), other.end());
                            });
            if (!covered && std::find(sets.begin(), sets.end(), o) == sets.end()) sets.push_back(o);
        }
        // The pose that needs the least gone is tried first.
        std::stable_sort(sets.begin(), sets.end(),
                         [](const auto& x, const auto& y) { return x.size() < y.size(); });
        reachSets_.push_back(std::move(sets));
    }

    // Entry i holds the screws per colour that the boxes from position i of the list onwards will
    // need. It is filled from the back, each entry adding one box to the one after it, and the
    // extra last entry stays zero for when no box is left to come.
    comingNeed_.resize(model_.levelColors.size() + 1);
    for (std::size_t i = model_.levelColors.size(); i-- > 0;)
    {
        comingNeed_[i] = comingNeed_[i + 1];
        comingNeed_[i][Index(model_.levelColors[i])] += SlotsPerBox;
    }
    // Has to come last, since it uses the reach sets built above.
    FindNeverFree();
}

State Rules::Start() const
{
    State s;
    // The counts are kept in one byte, so a bolt can have at most 255 screws.
    for (const auto& screws : model_.screws)
        s.remaining.push_back(static_cast<std::uint8_t>(screws.size()));
    for (const BoxStart& box : model_.boxes)
        s.boxes.push_back({box.color, static_cast<std::uint8_t>(box.count), box.active, box.hidden});
    s.boxIndex = model_.boxIndex;
    // The same test as after a filled box, so a level with no active box counts as won before the
    // first tap.
    s.won = std::none_of(s.boxes.begin(), s.boxes.end(), [](const BoxState& b) { return b.active; });
    return s;
}

std::vector<bool> Rules::Present(const State& state) const
{
    std::vector<bool> present;
    Present(state, present);
    return present;
}

// Fills a buffer the caller can use again, which spares an allocation per state. assign resets
// each entry first, so old contents do no harm.
void Rules::Present(const State& state, std::vector<bool>& present) const
{
    present.assign(static_cast<std::size_t>(model_.PieceCount()), false);
    // A part or rail stays until the last of its bolts is empty. One that lists no bolts has
    // nothing to release it, so it counts as present for good.
    const auto held = [&](const std::vector<int>& bolts)
    {
        return bolts.empty() ||
               std::any_of(bolts.begin(), bolts.end(),
                           [&](int b) { return state.remaining[static_cast<std::size_t>(b)] > 0; });
    };
    for (int p = 0; p < model_.PartCount(); ++p)
        present[static_cast<std::size_t>(p)] = held(model_.partBolts[static_cast<std::size_t>(p)]);
    for (int b = 0; b < model_.BoltCount(); ++b)
        present[static_cast<std::size_t>(model_.BoltPiece(b))] =
            state.remaining[static_cast<std::size_t>(b)] > 0;
    for (int r = 0; r < model_.RailCount(); ++r)
        present[static_cast<std::size_t>(model_.RailPiece(r))] =
            held(model_.railBolts[static_cast<std::size_t>(r)]);
}

bool Rules::Blocked(const std::vector<bool>& present, int bolt) const
{
    const auto u = static_cast<std::size_t>(bolt);
    return std::any_of(model_.blockers[u].begin(), model_.blockers[u].end(),
                       [&](int piece) { return present[static_cast<std::size_t>(piece)]; });
}

// One set with all its pieces gone is enough. An empty set passes at once, while a bolt without
// any set is never reachable. The answer leaves blockers out of account, so it means something
// only together with Blocked.
bool Rules::Reachable(const std::vector<bool>& present, int bolt) const
{
    for (const std::vector<int>& set : reachSets_[static_cast<std::size_t>(bolt)])
        if (std::none_of(set.begin(), set.end(),
                         [&](int piece) { return present[static_cast<std::size_t>(piece)]; }))
            return true;
    return false;
}

bool Rules::Tappable(const State& state, const std::vector<bool>& present, int bolt) const
{
    return state.remaining[static_cast<std::size_t>(bolt)] > 0 && !Blocked(present, bolt) &&
           Reachable(present, bolt);
}

// Reads the raw sights because the reach sets no longer know their view. Blockers may still be
// listed among the occluders here, but they are already known to be gone once Blocked has said no.
bool Rules::TappableFrom(const State& state, const std::vector<bool>& present, int bolt, int view) const
{
    if (state.remaining[static_cast<std::size_t>(bolt)] == 0 || Blocked(present, bolt)) return false;
    for (const BoardModel::Sight& sight : model_.sights[static_cast<std::size_t>(bolt)])
        if (sight.view == view &&
            std::none_of(sight.occluders.begin(), sight.occluders.end(),
                         [&](int piece) { return present[static_cast<std::size_t>(piece)]; }))
            return true;
    return false;
}

std::vector<int> Rules::Moves(const State& state) const
{
    std::vector<int> moves;
    std::vector<bool> present;
    Moves(state, moves, present);
    return moves;
}

void Rules::Moves(const State& state, std::vector<int>& moves, std::vector<bool>& present) const
{
    moves.clear();
    // Done before the test for a finished game, so the caller gets a valid list of pieces even
    // when there are no moves.
    Present(state, present);
    if (state.won || state.lost) return;
    for (int b = 0; b < model_.BoltCount(); ++b)
        if (Tappable(state, present, b)) moves.push_back(b);
}

// The list runs from the bottom to the screw that comes off first: with 3 screws remaining, the
// one at index 2 is on top. The bolt must have a screw left, or the index would wrap below zero.
ColorType Rules::Top(const State& state, int bolt) const
{
    const auto u = static_cast<std::size_t>(bolt);
    return model_.screws[u][static_cast<std::size_t>(state.remaining[u]) - 1];
}

int Rules::BoxFor(const State& state, ColorType c) const
{
    // The choice between several boxes of one colour is left to the board's own function, which is
    // told whether a box matches and whether it already holds a screw. Hidden boxes never match,
    // which keeps screws out of boxes that are full or finished.
    return ChooseBox(
        static_cast<int>(state.boxes.size()),
        [&](int i)
        {
            const BoxState& box = state.boxes[static_cast<std::size_t>(i)];
            return !box.hidden && box.color == c;
        },
        [&](int i) { return state.boxes[static_cast<std::size_t>(i)].count > 0; });
}

// Puts one screw into a box or a wait slot. A box that fills is hidden at once and added to
// replacing, but its count is reset only in Tap, so that boxes come back one after another.
void Rules::Place(State& state, ColorType c, std::vector<int>& replacing) const
{
    if (const int i = BoxFor(state, c); i >= 0)
    {
        BoxState& box = state.boxes[static_cast<std::size_t>(i)];
        if (++box.count < SlotsPerBox) return;
        box.hidden = true;
        if (state.boxIndex < static_cast<int>(model_.levelColors.size()))
        {
            // The next colour is taken at the moment of filling, so two boxes that fill in one tap
            // get their colours in the order they filled.
            box.color = model_.levelColors[static_cast<std::size_t>(state.boxIndex++)];
            replacing.push_back(i);
            return;
        }
        // No colour is left for this box. It stays hidden and is not added to replacing, so it
        // takes no more screws.
        box.active = false;
        state.won =
            std::none_of(state.boxes.begin(), state.boxes.end(), [](const BoxState& b) { return b.active; });
        return;
    }
    // The first free wait slot, open or not; with none free the screw stays in no slot.
    if (static_cast<int>(state.waiting.size()) < model_.waitSlotCount)
        state.waiting.insert(std::upper_bound(state.waiting.begin(), state.waiting.end(), c), c);
    // The screw that takes the last open wait slot (or finds none) loses.
    state.lost = state.lost || static_cast<int>(state.waiting.size()) >= openWaitSlots_;
}

void Rules::Tap(State& state, int bolt) const
{
    // Has to be read before the count goes down, as Top looks at the count. The caller must have
    // checked that the bolt can be tapped.
    const ColorType c = Top(state, bolt);
    --state.remaining[static_cast<std::size_t>(bolt)];
    ++state.taken;
    ++state.takenOf[Index(c)];
    std::vector<int> replacing;
    // Waiting screws are kept sorted by colour, so two orders of play that leave the same screws
    // waiting give the same key and are searched once.
    Place(state, c, replacing);
    // Each replaced box comes back empty in its new colour and takes the waiting screws of that
    // colour, leftmost first; boxes come back in the order they filled.
    for (std::size_t next = 0; next < replacing.size(); ++next)
    {
        BoxState& box = state.boxes[static_cast<std::size_t>(replacing[next])];
        box.hidden = false;
        box.count = 0;
        for (std::size_t w = 0; w < state.waiting.size();)
        {
            const ColorType waiting = state.waiting[w];
            // Tested anew for each screw, because the box may have filled and hidden itself with
            // the one before. Without it a screw with no box would go back into the waiting list
            // and be taken out again without end.
            const bool open = std::any_of(state.boxes.begin(), state.boxes.end(),
                                          [&](const BoxState& b) { return !b.hidden && b.color == waiting; });
            if (!open)
            {
                ++w;
                continue;
            }
            // The position is not moved on, since the next screw slides into the gap. The screw
            // leaves the list before it is placed, and Place may add another box to replacing,
            // which is why the outer loop counts by index.
            state.waiting.erase(state.waiting.begin() + static_cast<std::ptrdiff_t>(w));
            Place(state, waiting, replacing);
        }
    }
}

// The key has a fixed length and fixed positions, so no separators are needed. The counts of taken
// screws are left out because they follow from what remains on each bolt.
void Rules::Key(const State& state, std::string& out) const
{
    out.assign(keySize_, '\0');
    std::size_t k = 0;
    for (std::uint8_t r : state.remaining)
        out[k++] = static_cast<char>(r);
    for (const BoxState& box : state.boxes)
    {
        out[k++] = static_cast<char>(box.color);
        out[k++] = static_cast<char>(box.count);
        out[k++] = static_cast<char>((box.active ? 2 : 0) | (box.hidden ? 1 : 0));
    }
    for (std::size_t w = 0; w < static_cast<std::size_t>(model_.waitSlotCount); ++w)
        out[k++] = static_cast<char>(w < state.waiting.size() ? state.waiting[w] : ColorType::None);
    // Low byte first, so an index of 258 gives the bytes 2 and 1.
    out[k++] = static_cast<char>(state.boxIndex & 0xFF);
    out[k++] = static_cast<char>(state.boxIndex >> 8);
}

// Ignoring colours and wait slots makes this generous: a bolt it cannot free is stuck in every
// order of play, while one it frees may still prove out of reach in a real game.
void Rules::FindNeverFree()
{
    // Free every bolt that can ever be emptied, colours aside, until nothing more comes free.
    State all = Start();
    std::vector<bool> freed(static_cast<std::size_t>(model_.BoltCount()), false);
    for (bool changed = true; changed;)
    {
        changed = false;
        // Worked out once per round, so a bolt freed now helps others only from the next round.
        // The result is the same, because freeing a bolt only removes pieces, and each round but
        // the last frees at least one.
        const std::vector<bool> present = Present(all);
        for (int b = 0; b < model_.BoltCount(); ++b)
            if (!freed[static_cast<std::size_t>(b)] && !Blocked(present, b) && Reachable(present, b))
            {
                freed[static_cast<std::size_t>(b)] = true;
                all.remaining[static_cast<std::size_t>(b)] = 0;
                changed = true;
            }
    }
    const std::vector<bool> present = Present(all);
    neverFree_.assign(static_cast<std::size_t>(model_.BoltCount()), {});
    for (int b = 0; b < model_.BoltCount(); ++b)
    {
        const auto u = static_cast<std::size_t>(b);
        if (freed[u]) continue;
        // All screws of a stuck bolt are written off, so Supplied can leave them out of what is
        // still to come.
        for (ColorType c : model_.screws[u])
            ++stuckOf_[Index(c)];
        // Each stuck bolt must end with some text, as an empty reason is how other methods
        // recognise a bolt that can come free.
        std::string& why = neverFree_[u];
        if (Blocked(present, b))
        {
            std::vector<std::string> in;
            for (int piece : model_.blockers[u])
                if (present[static_cast<std::size_t>(piece)]) in.push_back(model_.PieceName(piece));
            why = "behind " + List(in);
        }
        else if (reachSets_[u].empty() && model_.coveredPoses[u] > 0)
            why = "the interface covers it in every pose that shows it";
        else if (reachSets_[u].empty())
            why = "no turn of the model lets a tap reach it";
        else
            why = "every turn that shows it is covered for good";
    }
}

// A necessary condition, not a sufficient one: false means no order can win from here, while true
// only says that the numbers still allow it. The reason is put together only when asked for, and
// names the first colour that falls short.
bool Rules::Supplied(const State& state, std::string* why) const
{
    std::array<int, ColorTypeNames.size()> need = comingNeed_[static_cast<std::size_t>(state.boxIndex)];
    for (const BoxState& box : state.boxes)
        if (box.active) need[Index(box.color)] += SlotsPerBox - box.count;
    for (std::size_t c = 1; c < need.size(); ++c)
    {
        if (need[c] == 0) continue;
        const int waiting = static_cast<int>(
            std::count(state.waiting.begin(), state.waiting.end(), static_cast<ColorType>(c)));
        // Waiting screws were counted as taken but can still go into a box, so they are added
        // back. With 9 red screws, 4 taken, 3 stuck and 1 waiting, 9 - 4 - 3 + 1 = 3 are
        // available, and red boxes that need 4 make the state hopeless.
        const int available = screwsOf_[c] - state.takenOf[c] - stuckOf_[c] + waiting;
        if (available >= need[c]) continue;
        if (why)
        {
            std::vector<std::string> bolts;
            for (int b = 0; b < model_.BoltCount(); ++b)
            {
                const auto u = static_cast<std::size_t>(b);
                if (!neverFree_[u].empty() && std::find(model_.screws[u].begin(), model_.screws[u].end(),
                                                        static_cast<ColorType>(c)) != model_.screws[u].end())
                    bolts.push_back(model_.boltNames[u] + " (" + neverFree_[u] + ")");
            }
            *why = std::string(ColorTypeName(static_cast<ColorType>(c))) + " boxes need " +
                   std::to_string(need[c]) + " more screws but only " + std::to_string(available) +
                   " can come out; never free: " + List(bolts);
        }
        return false;
    }
    return true;
}

std::string Rules::Describe(const State& state) const
{
    std::string boxes;
    for (std::size_t i = 0; i < state.boxes.size(); ++i)
    {
        // Boxes keep the order of the model, so the same index gives the locked flag, which the
        // state does not carry.
        const BoxState& box = state.boxes[i];
        boxes += i ? ", " : "";
        if (model_.boxes[i].locked)
            boxes += "locked";
        else if (!box.active)
            boxes += "finished";
        else
            boxes += std::string(ColorTypeName(box.color)) + " " + std::to_string(box.count) + "/" +
                     std::to_string(SlotsPerBox);
    }
    std::vector<std::string> waiting;
    for (ColorType c : state.waiting)
        waiting.emplace_back(ColorTypeName(c));
    return "boxes " + boxes + "; waiting " + (waiting.empty() ? "nothing" : List(waiting)) + " (" +
           std::to_string(state.waiting.size()) + " of " + std::to_string(openWaitSlots_) + " open slots)";
}

// Explains a state from which no win was found. It does not search itself: a tap that neither
// loses at once nor starves a box is reported as failing later on the strength of the caller's
// result.
std::string Rules::Stuck(const State& state) const
{
    std::string unsupplied;
    if (!Supplied(state, &unsupplied)) return unsupplied + "; " + Describe(state);
    const std::vector<bool> present = Present(state);
    std::vector<std::string> held, hidden, losing, doomed, tried;
    for (int b = 0; b < model_.BoltCount(); ++b)
    {
        const auto u = static_cast<std::size_t>(b);
        if (state.remaining[u] == 0) continue;
        const std::string& name = model_.boltNames[u];
        if (Blocked(present, b))
        {
            std::vector<std::string> in;
            for (int piece : model_.blockers[u])
                if (present[static_cast<std::size_t>(piece)]) in.push_back(model_.PieceName(piece));
            held.push_back(name + " (behind " + List(in) + ")");
            continue;
        }
        if (!Reachable(present, b))
        {
            hidden.push_back(name);
            continue;
        }
        // Each tap is tried on a copy, so all bolts are judged from the same position. The colour
        // is then read from the old state, because the new one may have no screw left on that
        // bolt.
        State next = state;
        Tap(next, b);
        const std::string move = name + " (" + std::string(ColorTypeName(Top(state, b))) + ")";
        if (next.lost)
            losing.push_back(move);
        else if (!Supplied(next))
            doomed.push_back(move);
        else
            tried.push_back(move);
    }
    std::vector<std::string> parts;
    if (!losing.empty())
        parts.push_back("each free screw would take the last open wait slot: " + List(losing));
    if (!doomed.empty()) parts.push_back("these taps leave too few screws for a box: " + List(doomed));
    if (!tried.empty()) parts.push_back("these taps lead only to lines that fail: " + List(tried));
    if (!held.empty()) parts.push_back("held back: " + List(held));
    if (!hidden.empty()) parts.push_back("no turn shows: " + List(hidden));
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "; ") + p;
    // Nothing in any group means that all the bolts are empty, which gets a message of its own.
    return (out.empty() ? "no screw is left to tap" : out) + "; " + Describe(state);
}

} // namespace boltworks::check
