#pragma once
// Proves a level winnable or not: reads its board from the game, searches for a winning order,
// and plays that order through the game to a win, writing the headless script as it goes. A tap
// the game refuses (a piece that fell into a bolt's way, a pose that did not show the bolt) is
// left out in that state and the search runs again, a few times at most.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/LevelFile.h"
#include "scenes/GameContent.h"
#include "tools/levelcheck/BoardModel.h"
#include "tools/levelcheck/Difficulty.h"
#include "tools/levelcheck/Solver.h"

namespace boltworks::check
{

struct Proof
{
    Verdict verdict = Verdict::Unknown;
    /// Winnable: the winning order (bolt names); otherwise the deepest line of play.
    std::vector<std::string> order;
    /// Winnable: the headless script that plays the order to a win.
    std::vector<std::string> script;
    /// Not winnable or unknown: why.
    std::string reason;
    /// States the searches explored, and their time.
    std::size_t states = 0;
    double searchSeconds = 0.0;
    /// The whole proof's time, and its parts: reading the board from the game, playing the order
    /// through the game, measuring the difficulty.
    double seconds = 0.0;
    double boardSeconds = 0.0;
    double playWallSeconds = 0.0;
    double measureSeconds = 0.0;
    /// Taps the game refused that the search then left out, and why.
    int refusals = 0;
    std::vector<std::string> refused;
    /// Turns of the model in the script, and the game time it takes.
    int turns = 0;
    double playSeconds = 0.0;
    /// Screws and bolts of the level, and whether some screw is concealed (proved by its
    /// authored colour).
    int screws = 0;
    int bolts = 0;
    int colors = 0;
    int openBoxes = 0;
    int openWaitSlots = 0;
    bool concealed = false;
    /// The difficulty figures, when they were asked for.
    std::optional<Difficulty> difficulty;
    /// When asked for: one line per bolt, what the game says of it (what stands in its way,
    /// which poses show it).
    std::vector<std::string> boltNotes;
};

/// One line per bolt of `model`: its blockers and the poses that show it.
std::vector<std::string> ExplainBolts(const BoardModel& model, const Rules& rules);

/// Proves `level` with at most `bound` states per search; measures its difficulty too when
/// `measure` is given, and describes every bolt with `explain`.
Proof Prove(const LevelFile& level, const GameContent& content, std::size_t bound = DefaultBound,
            const DifficultyOptions* measure = nullptr, bool explain = false);

} // namespace boltworks::check
