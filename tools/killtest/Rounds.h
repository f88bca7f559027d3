#pragma once
// The kinds of round the kill test plays, one row each: stored writes mixed
// with play, a booster or box purchase, a won level's reward (the coin flight
// or the roulette) up to the next level, and a revive. Each plays its round
// through a Reference and asks for a state line after every frame in the
// round's window, where the game writes what is at stake.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tools/killtest/Reference.h"

namespace killtest
{

using Rng = std::mt19937;

struct Level
{
    std::string scene;
    std::vector<std::string> bolts;
};

struct Round
{
    const char* name;
    /// The scene the round starts in.
    std::function<std::string()> start;
    /// Plays the round from its first state line; whether it reached its window (always, for a round
    /// without one).
    std::function<bool(Reference&, const std::string& scene)> play;
};

/// Stores what a player past the first start who has seen the tutorials has, so that every round's level
/// is the player's as soon as its opening ends (the rounds never store these flags as 0).
void SetUpPlayer(Reference& ref);

/// Every kind of round, in the order the test takes them in turn.
std::vector<Round> MakeRounds(const std::vector<Level>& levels, Rng& rng);

} // namespace killtest
