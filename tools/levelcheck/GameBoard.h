#pragma once
// Reads a level's BoardModel from the real game: the level scene built by the game's scene
// builder in a headless runtime, with real physics and its real interface. What blocks a bolt
// comes from the game's own blocking test (LevelManager::IsCanExtract) and what hides it from the
// game's own tap ray (LevelManager::TryHitBolt), asked with pieces switched off one by one, so
// every change to those two is followed here; whether a press at its tap point reaches the board
// at all comes from the interface's own pointer routing. The scene stays up afterwards to answer the same
// questions for any pose of the model and any set of pieces still on it.

#include <unordered_map>
#include <vector>

#include "data/LevelFile.h"
#include "platform/math/Math.h"
#include "scenes/GameContent.h"
#include "tools/levelcheck/BoardModel.h"
#include "tools/levelcheck/GameLevel.h"

namespace platform
{
class Collider;
class Node;
} // namespace platform

namespace boltworks::check
{

/// The objects in the game's probe standing on `bolt`, but the bolt itself; with `grown`, in a
/// box a little larger than the probe.
std::vector<platform::Node*> InProbe(LevelManager& level, BoltManager& bolt, bool grown);

class GameBoard
{
public:
    /// Builds the level, lets it settle and reads its board, trying each of `views`.
    GameBoard(const LevelFile& level, const GameContent& content, std::vector<View> views);
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    const BoardModel& Model() const { return model_; }
    /// The model's pose at the start.
    const platform::Quat& StartRotation() const { return start_; }
    /// The model's pose turned to `view`.
    platform::Quat ViewRotation(const View& view) const;

    /// Whether, with the model at `rotation` and only the pieces marked in `present` on it, a
    /// tap at the bolt's tap point reaches the board (no interface over it), the game's tap ray
    /// lands on `bolt` and its blocking test lets the screw out.
    bool Taps(int bolt, const platform::Quat& rotation, const std::vector<bool>& present);

private:
    void ReadPieces(const LevelFile& level);
    void ReadSetUp();
    void FindBlockers(int bolt);
    void FindSights(int bolt, int view);
    /// Switches a node's colliders off (remembering which were on) or back on.
    void Switch(platform::Node& node, bool on);
    /// Switches the pieces' colliders to match `present`.
    void SetPresent(const std::vector<bool>& present);
    /// True when the game's tap ray through the bolt's tap point lands on it now.
    bool TapHits(int bolt);
    /// True when a press at `point` would begin on the level's interface (its HUD, buttons,
    /// slider), which keeps it from the board.
    bool CoveredByInterface(const platform::Vec2& point);
    /// The name of a piece or another object, for reports.
    std::string NameOf(const platform::Node& node) const;

    GameLevel game_;
    BoardModel model_;
    platform::Quat start_{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<platform::Node*> pieceNodes_;
    std::unordered_map<const platform::Node*, int> pieceOf_;
    std::vector<bool> present_;
    /// Colliders a Switch turned off, per node, to turn back on.
    std::unordered_map<platform::Node*, std::vector<platform::Collider*>> switchedOff_;
};

} // namespace boltworks::check
