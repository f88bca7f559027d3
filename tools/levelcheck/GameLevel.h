#pragma once
// One level scene running in a headless runtime of its own, the way the binary's headless mode
// runs it: the same content, the game's scene builder with the level's opening, the frame order,
// fixed frames of 1/60 s, the default screen, seed 1 and a fresh store in which the tutorials
// are marked as seen (as a written script's first commands mark them). The level check reads the
// board from one and plays a line of taps and turns through another.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/LevelFile.h"
#include "platform/math/Math.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"

namespace boltworks
{
class BoltManager;
class LevelManager;
class ModelManager;
class PartManager;
class RailView;
} // namespace boltworks

namespace boltworks::check
{

/// The frame of the headless mode.
inline constexpr float FrameSeconds = 1.0f / 60.0f;
/// The seed the written scripts are replayed with (`--seed 1`).
inline constexpr std::uint64_t ReplaySeed = 1;

class GameLevel
{
public:
    /// Builds `level` (already checked) and runs the first frame, as a headless run does before
    /// its script's first command, then marks the tutorials as seen. `content` must outlive it.
    GameLevel(const LevelFile& level, const GameContent& content);
    ~GameLevel();
    GameLevel(const GameLevel&) = delete;
    GameLevel& operator=(const GameLevel&) = delete;

    /// Runs `frames` frames.
    void Step(int frames = 1);

    platform::Runtime& Runtime() { return runtime_; }
    platform::Scene& Scene() { return *runtime_.ActiveScene(); }
    LevelManager& Level() { return *level_; }
    ModelManager& Model() { return *model_; }

    /// The pieces in the order of the level file (parts, bolts) and of the scene (rails).
    BoltManager& Bolt(int index) { return *bolts_[static_cast<std::size_t>(index)]; }
    PartManager& Part(int index) { return *parts_[static_cast<std::size_t>(index)]; }
    RailView& Rail(int index) { return *rails_[static_cast<std::size_t>(index)]; }
    int BoltCount() const { return static_cast<int>(bolts_.size()); }
    int PartCount() const { return static_cast<int>(parts_.size()); }
    int RailCount() const { return static_cast<int>(rails_.size()); }
    /// The index of a bolt component, or -1.
    int BoltIndex(const BoltManager* bolt) const;

    /// Where a scripted tap by bolt name presses: the screen point of the centre of the bolt's
    /// tap box (none without a camera or behind it).
    std::optional<platform::Vec2> TapPoint(int bolt);
    /// The screen point is on the screen.
    bool OnScreen(const platform::Vec2& point);

private:
    platform::Runtime runtime_;
    LevelManager* level_ = nullptr;
    ModelManager* model_ = nullptr;
    std::vector<BoltManager*> bolts_;
    std::vector<PartManager*> parts_;
    std::vector<RailView*> rails_;
};

/// A runtime configured as the headless mode configures it.
platform::RuntimeConfig HeadlessConfig();

/// The stored keys of every tutorial, set to 1 before the level goes live so that none holds
/// the board: the proof is of the puzzle, which a tutorial shows once per install.
const std::vector<std::string>& TutorialKeys();

} // namespace boltworks::check
