#pragma once
// Level scenes for the game tests, built from small level files with shared
// assets made in memory, on the board tests' headless runtime.

#include <functional>
#include <vector>

#include "core/LevelManager.h"
#include "data/LevelFile.h"
#include "scenes/GameContent.h"
#include "tests/board/BoardFixture.h"

namespace boltworks::test
{

/// The shared assets of a level scene, made in memory: one named mesh per colour
/// in each colour table, one half-second clip per sound, and the materials.
GameContent TestContent();

/// A level with one part held by one bolt per entry of `bolts` (innermost screw first).
LevelFile MakeLevel(const std::vector<std::vector<ColorType>>& bolts, int openSlots = 2,
                    int openWaitSlots = 5);

/// A level scene built from a level file with the test content, stepped through its first frame.
class LevelRun
{
public:
    /// `prepare` runs on the fresh runtime before the scene is built (stored settings, seeds).
    explicit LevelRun(const LevelFile& file, platform::RuntimeConfig config = Config(),
                      const std::function<void(GameRuntime&)>& prepare = {});

    /// The events reported so far.
    const std::vector<platform::AnalyticsEvent>& Events();

    GameContent content;
    GameRuntime game;
    LevelManager& level;
};

} // namespace boltworks::test
