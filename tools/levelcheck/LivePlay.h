#pragma once
// Plays an order of taps through the real game, the way a player would and the way the
// binary's headless mode will replay it: before a bolt the tap ray does not reach from the
// model's current pose, the model is turned with drags (press, move, release, with the game's
// drag-to-turn mapping, waiting out the inertia); after each tap the board is left to settle.
// Every command is written down as a line of a headless script, and after every tap the game's
// board is compared with the rules' expectation.

#include <memory>
#include <string>
#include <vector>

#include "data/LevelFile.h"
#include "scenes/GameContent.h"
#include "tools/levelcheck/GameBoard.h"
#include "tools/levelcheck/Rules.h"

namespace boltworks::check
{

struct LivePlayResult
{
    /// The game ended the level as won.
    bool won = false;
    /// The headless script so far, one JSON command per line.
    std::vector<std::string> script;
    /// The taps the game took so far (bolt indices).
    std::vector<int> played;
    /// Turns of the model the script makes.
    int turns = 0;
    /// Game time the script takes, in seconds.
    double seconds = 0.0;

    /// On failure: the tap (index in the order given) at which the game did not follow, and why.
    int failedTap = -1;
    std::string problem;
    /// The game refused a tap the rules allowed there (the bolt was out of reach or held back):
    /// the search can go on without that tap in that state.
    bool refused = false;
    /// The game no longer stands where the rules do, so the play cannot go on.
    bool diverged = false;
};

class Player;

/// A fresh game of `level` played tap by tap, asking `board` from which poses a bolt can be
/// reached; `content`, `board` and `rules` must outlive it.
class LivePlayer
{
public:
    LivePlayer(const LevelFile& level, const GameContent& content, GameBoard& board, const Rules& rules);
    ~LivePlayer();
    LivePlayer(const LivePlayer&) = delete;
    LivePlayer& operator=(const LivePlayer&) = delete;

    /// Plays `taps` (bolt indices) on from where the game stands, until the level is won, the
    /// taps run out or the game does not follow.
    LivePlayResult Play(const std::vector<int>& taps);
    /// The rules' state the game stands in now.
    const State& Now() const;

private:
    std::unique_ptr<Player> player_;
};

} // namespace boltworks::check
