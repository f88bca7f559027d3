#pragma once
// What the soak bot checks: the invariants of one state line, the settled
// board after a long wait, and every change of the coin balance between two
// state lines, which must be one of the amounts the game documents.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace soak
{

using Json = nlohmann::json;

/// What a level file holds that the state lines are checked against.
struct LevelFile
{
    /// Colour → screws the file puts on its bolts.
    std::map<std::string, int> screws;
    int total = 0;
};
/// The shipped levels by scene name.
using Levels = std::map<std::string, LevelFile>;

/// The documented amounts (README: a won level, the roulette, the buy screen, the revive, the first start).
inline constexpr int Reward = 200;
inline constexpr int RevivePrice = 800;
inline constexpr int ContainerPrice = 600;
inline constexpr int FirstStartCoins = 1000;
/// The boosters with a stock, their stored keys and prices.
struct Booster
{
    const char* name;
    const char* key;
    int price;
};
inline constexpr Booster Boosters[] = {{"AddSlot", "#ability_AddSlot", 300},
                                       {"Recolor", "#ability_Recolor", 450},
                                       {"Magnet", "#ability_Magnet", 600}};

/// The box of a state line is open, in play, of `color` and has room.
bool TakesScrew(const Json& box, const Json& color);

/// A stored integer of the line's `prefs`; 0 when absent (as the game reads it).
int Pref(const Json& state, const char* key);

/// A level scene printed between its load and its first frame: its board is not set up yet.
bool IsUnstarted(const Json& state, const Levels& levels);

/// The invariants every state line keeps; "" when all hold.
std::string CheckState(const Json& state, const Levels& levels);

/// After a wait long enough for every sequence to end: nothing in flight, no waiting screw beside an
/// open box of its colour with room; "" when so.
std::string CheckSettled(const Json& state);

/// Money moves the bot saw, by kind.
struct CoinEvents
{
    int wins = 0;
    int roulettes = 0;
    int purchases = 0;
    int boxPurchases = 0;
    int revives = 0;
    int firstStarts = 0;
};

/// The change of coins from `before` to `after` (consecutive state lines of one run, `command` run
/// between them) must be what the game pays or charges: the reward of a win and of the roulette, one
/// booster's price with its stock up by one, the extra box's price with a locked box opened, the
/// revive's price as the loss screen closes, the first start's coins, or a value the bot stored
/// itself. "" when it is; counts what it was in `events`.
std::string CheckCoins(const Json& before, const Json& after, const Json& command, CoinEvents& events);

} // namespace soak
