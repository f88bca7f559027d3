#pragma once
// A level's board as the game sets it up, in plain numbers the search can play on quickly:
// the screws of every bolt, which bolts hold which parts and rails, what stands in each
// bolt's way (found through the game's own blocking test), from which turns of the model the
// tap ray reaches each bolt (found through the game's own tap ray), and the boxes, colour
// sequence and wait slots after set-up. GameBoard.h reads it from a built level scene.

#include <string>
#include <vector>

#include "board/ColorType.h"

namespace boltworks::check
{

/// A turn of the model from its start pose: `yaw` degrees about the world up axis, then
/// `pitch` degrees about the world right axis.
struct View
{
    float yaw = 0.0f;
    float pitch = 0.0f;
};

/// One box of the row after set-up.
struct BoxStart
{
    ColorType color = ColorType::None;
    int count = 0;
    /// In play (open and not finished).
    bool active = false;
    /// Takes no screws now (locked, being replaced or finished).
    bool hidden = false;
    /// Locked: never bought, so it never counts.
    bool locked = false;
};

struct BoardModel
{
    /// Pieces are numbered parts first, then bolts, then rails.
    int PartCount() const { return static_cast<int>(partNames.size()); }
    int BoltCount() const { return static_cast<int>(boltNames.size()); }
    int RailCount() const { return static_cast<int>(railNames.size()); }
    int PieceCount() const { return PartCount() + BoltCount() + RailCount(); }
    int BoltPiece(int bolt) const { return PartCount() + bolt; }
    int RailPiece(int rail) const { return PartCount() + BoltCount() + rail; }
    /// "part Door", "bolt CapTop", "rail Shaft".
    std::string PieceName(int piece) const;

    std::string levelName;
    std::vector<std::string> partNames, boltNames, railNames;
    /// Per bolt, the colours of its screws, innermost first.
    std::vector<std::vector<ColorType>> screws;
    /// Per part, the bolts that hold it (it falls once all are emptied; never when empty).
    std::vector<std::vector<int>> partBolts;
    /// Per rail, the bolts it rests on (it falls once all are emptied; never when empty).
    std::vector<std::vector<int>> railBolts;

    /// Per bolt, the pieces inside its probe: while any of them is on the model, it is blocked.
    /// They turn with the model, so this holds in every pose.
    std::vector<std::vector<int>> blockers;

    /// The turns the search may use; views[0] is the start pose.
    std::vector<View> views;
    /// One pose from which a bolt can be tapped: from `view` the tap ray reaches it once every
    /// piece in `occluders` is gone, and no interface covers its tap point there.
    struct Sight
    {
        int view = 0;
        std::vector<int> occluders;
    };
    /// Per bolt, its sights; none at all means no turn of the set lets it be tapped.
    std::vector<std::vector<Sight>> sights;
    /// Per bolt, the poses whose tap ray reaches it but whose tap point lies under the level's
    /// interface (a press there never gets to the board), for reports.
    std::vector<int> coveredPoses;

    /// The box colour sequence and the index of the next colour to hand out, after set-up.
    std::vector<ColorType> levelColors;
    int boxIndex = 0;
    std::vector<BoxStart> boxes;
    int openWaitSlots = 0;
    int waitSlotCount = 0;
    /// Some screw is concealed at the start; the search plays it by its authored colour.
    bool concealed = false;
};

} // namespace boltworks::check
