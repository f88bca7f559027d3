#pragma once
// The board's rules on a BoardModel, for the search: the state after each tap once every
// animation has ended, which bolts a player can tap (nothing in the way, and the tap ray reaches
// it from some pose of the set), and what a tap does: the screw goes to a box by the game's
// box choice or to the first free wait slot, a full box comes back in the next colour of the
// sequence and takes the waiting screws of its colour, a box with no colour left is finished,
// the level is won when no box is in play and lost when a screw takes the last open wait slot.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/ColorType.h"
#include "tools/levelcheck/BoardModel.h"

namespace boltworks::check
{

struct BoxState
{
    ColorType color = ColorType::None;
    std::uint8_t count = 0;
    bool active = false;
    bool hidden = false;
};

/// The board between taps.
struct State
{
    /// Screws left per bolt (they leave from the top, so the count says which).
    std::vector<std::uint8_t> remaining;
    std::vector<BoxState> boxes;
    /// The waiting screws' colours, sorted: which slot holds which never changes what follows.
    std::vector<ColorType> waiting;
    int boxIndex = 0;
    int taken = 0;
    /// Screws taken off the model so far, per colour.
    std::array<std::uint16_t, ColorTypeNames.size()> takenOf{};
    bool won = false;
    bool lost = false;
};

class Rules
{
public:
    /// The rules of `model`'s board with `openWaitSlots` open wait slots (the level's own when < 0).
    explicit Rules(const BoardModel& model, int openWaitSlots = -1);

    const BoardModel& Model() const { return model_; }
    int OpenWaitSlots() const { return openWaitSlots_; }
    State Start() const;
    int ScrewCount() const { return screwCount_; }

    /// Per piece: still on the model.
    std::vector<bool> Present(const State& state) const;
    void Present(const State& state, std::vector<bool>& out) const;
    /// Nothing stands in the bolt's way and some pose of the set shows it.
    bool Tappable(const State& state, const std::vector<bool>& present, int bolt) const;
    /// Tappable with the model turned to `view` (an index of the model's views).
    bool TappableFrom(const State& state, const std::vector<bool>& present, int bolt, int view) const;
    /// The bolts that can be tapped, in bolt order.
    std::vector<int> Moves(const State& state) const;
    /// The same, into `moves`, with the pieces still on the model left in `present`.
    void Moves(const State& state, std::vector<int>& moves, std::vector<bool>& present) const;
    /// The colour of the bolt's outermost screw.
    ColorType Top(const State& state, int bolt) const;
    /// Where a screw of colour `c` would go now: a box index, or -1 for the wait row.
    int BoxFor(const State& state, ColorType c) const;
    /// Takes the bolt's outermost screw and lets everything that follows play out.
    void Tap(State& state, int bolt) const;

    /// The state's key for memoisation (same key, same future).
    void Key(const State& state, std::string& out) const;
    std::size_t KeySize() const { return keySize_; }

    /// False when some box colour still to fill can no longer get its screws, because too many
    /// of them are on bolts that never come free; `why` then says which.
    bool Supplied(const State& state, std::string* why = nullptr) const;
    /// The bolts that no line of play ever frees, whatever the colours (nothing falls that would
    /// let them out, or no pose shows them), each with the reason.
    const std::vector<std::string>& NeverFree() const { return neverFree_; }

    /// "boxes Red 1/3, locked; waiting Blue, Blue (2 of 3 open slots)".
    std::string Describe(const State& state) const;
    /// Why no tap goes on from `state`.
    std::string Stuck(const State& state) const;

private:
    void Place(State& state, ColorType c, std::vector<int>& replacing) const;
    bool Blocked(const std::vector<bool>& present, int bolt) const;
    bool Reachable(const std::vector<bool>& present, int bolt) const;
    void FindNeverFree();

    const BoardModel& model_;
    int openWaitSlots_ = 0;
    int screwCount_ = 0;
    std::size_t keySize_ = 0;
    /// Per bolt, the distinct sets of pieces that must be gone for some pose to show it.
    std::vector<std::vector<std::vector<int>>> reachSets_;
    /// Per bolt, the reason it never comes free, or empty.
    std::vector<std::string> neverFree_;
    /// Per colour: screws on the model at the start, and those on bolts that never come free.
    std::array<int, ColorTypeNames.size()> screwsOf_{}, stuckOf_{};
    /// Per box index, the screws per colour that the boxes still to come need.
    std::vector<std::array<int, ColorTypeNames.size()>> comingNeed_;
};

} // namespace boltworks::check
