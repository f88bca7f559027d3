// The soak bot's checks: a sound state line passes, and each kind of fault the bot is there to find
// (a screw lost or duplicated, counters out of step, coins moved by an amount the game never pays or
// charges, a waiting screw left beside a box that would take it) is named.

#include <functional>

#include <gtest/gtest.h>

#include "tools/soak/Invariants.h"

namespace
{

using soak::Json;

// Level 9: 2 Red and 3 Blue screws. In play: one Red on the bolt, one Red waiting, two Blue in an open
// Blue box, one Blue in flight to it.
const soak::Levels Files = {{"Level 9", {{{"Red", 2}, {"Blue", 3}}, 5}}};

Json Sound()
{
    return Json::parse(R"({
      "scene": "Level 9",
      "prefs": {"#money": 500, "#ability_AddSlot": 1},
      "level": {
        "screws": {"current": 1, "max": 5}, "isWin": false, "endScreen": null, "reward": 0, "multiplier": 2,
        "bolts": [{"name": "A", "screws": ["Red"]}],
        "screwsFlying": ["Blue"], "screwsDone": [],
        "waitSlots": [{"active": true, "busy": true, "color": "Red"}, {"active": true, "busy": false, "color": null}],
        "boxes": [
          {"active": true, "block": false, "hide": false, "color": "Blue", "busy": 2, "screws": ["Blue", "Blue"]},
          {"active": true, "block": true, "hide": false, "color": "Red", "busy": 0, "screws": []}]
      }})");
}

struct Fault
{
    const char* name;
    std::function<void(Json&)> make;
    const char* said;
};

TEST(SoakChecks, EveryStateLineFaultIsNamed)
{
    ASSERT_EQ(soak::CheckState(Sound(), Files), "");
    const Fault faults[] = {
        {"a screw lost", [](Json& s) { s["level"]["screwsFlying"] = Json::array(); }, "lost or duplicated"},
        {"a screw duplicated", [](Json& s) { s["level"]["screwsDone"] = {"Red"}; }, "lost or duplicated"},
        {"a screw changed colour", [](Json& s) { s["level"]["waitSlots"][0]["color"] = "Blue"; },
         "lost or duplicated"},
        {"the counter off the bolts", [](Json& s) { s["level"]["screws"]["current"] = 2; }, "on the bolts"},
        {"the counter past its max", [](Json& s) { s["level"]["screws"]["current"] = 6; }, "outside 0..5"},
        {"a box's count off its screws", [](Json& s) { s["level"]["boxes"][0]["busy"] = 3; }, "busy slots"},
        {"coins below 0", [](Json& s) { s["prefs"]["#money"] = -1; }, "negative"},
        {"a stock below 0", [](Json& s) { s["prefs"]["#ability_Magnet"] = -2; }, "negative"},
        {"a reward for a level not won", [](Json& s) { s["level"]["reward"] = 200; }, "not won"},
        {"a reward off the steps",
         [](Json& s)
         {
             s["level"]["reward"] = 300;
             s["level"]["isWin"] = true;
         },
         "in steps of 200"},
    };
    for (const Fault& f : faults)
    {
        SCOPED_TRACE(f.name);
        Json state = Sound();
        f.make(state);
        EXPECT_NE(soak::CheckState(state, Files).find(f.said), std::string::npos)
            << soak::CheckState(state, Files);
    }
}

TEST(SoakChecks, ASettledBoardHasNothingInFlightAndNoScrewWaitingForABoxWithRoom)
{
    Json state = Sound();
    state["level"]["screwsFlying"] = Json::array();
    state["level"]["boxes"][0]["screws"].push_back("Blue");
    state["level"]["boxes"][0]["busy"] = 3;
    EXPECT_EQ(soak::CheckSettled(state), "");

    Json flying = state;
    flying["level"]["screwsFlying"] = {"Blue"};
    EXPECT_NE(soak::CheckSettled(flying).find("in flight"), std::string::npos);
    // Taps in quick succession can free screws after the row filled: at the loss they wait for a revive.
    flying["level"]["endScreen"] = "loss";
    EXPECT_EQ(soak::CheckSettled(flying), "");

    // The Red box opens with room while the Red screw still waits.
    Json beside = state;
    beside["level"]["boxes"][1]["block"] = false;
    EXPECT_NE(soak::CheckSettled(beside).find("beside an open box"), std::string::npos);
    // Out of play (being replaced), it takes nothing.
    beside["level"]["boxes"][1]["hide"] = true;
    EXPECT_EQ(soak::CheckSettled(beside), "");
}

TEST(SoakChecks, CoinsMoveOnlyByWhatTheGamePaysOrCharges)
{
    struct Move
    {
        const char* name;
        std::function<void(Json& before, Json& after)> make;
        bool allowed;
    };
    const auto coins = [](Json& s, int n) { s["prefs"]["#money"] = n; };
    const Move moves[] = {
        {"nothing", [](Json&, Json&) {}, true},
        {"a win's reward",
         [&](Json&, Json& a)
         {
             coins(a, 700);
             a["level"]["isWin"] = true;
             a["level"]["reward"] = 200;
         },
         true},
        {"coins from nowhere", [&](Json&, Json& a) { coins(a, 700); }, false},
        {"a booster bought",
         [&](Json&, Json& a)
         {
             coins(a, 200);
             a["prefs"]["#ability_AddSlot"] = 2;
         },
         true},
        {"a booster's price without the booster", [&](Json&, Json& a) { coins(a, 200); }, false},
        {"the wrong booster's price",
         [&](Json&, Json& a)
         {
             coins(a, 50);
             a["prefs"]["#ability_AddSlot"] = 2;
         },
         false},
        {"a locked box bought",
         [&](Json& b, Json& a)
         {
             coins(b, 900);
             coins(a, 300);
             a["level"]["boxes"][1]["block"] = false;
         },
         true},
        {"the revive",
         [&](Json& b, Json& a)
         {
             coins(b, 900);
             b["level"]["endScreen"] = "loss";
             coins(a, 100);
         },
         true},
        {"a revive whose box cannot save the level: lost again at once",
         [&](Json& b, Json& a)
         {
             coins(b, 900);
             b["level"]["endScreen"] = "loss";
             b["level"]["boxes"][1]["block"] = true;
             a["level"]["endScreen"] = "loss";
             a["level"]["boxes"][1]["block"] = false;
             coins(a, 100);
         },
         true},
        {"the revive's price at a loss that stays, with no box opened",
         [&](Json& b, Json& a)
         {
             coins(b, 900);
             b["level"]["endScreen"] = "loss";
             b["level"]["boxes"][1]["block"] = true;
             a["level"]["endScreen"] = "loss";
             a["level"]["boxes"][1]["block"] = true;
             coins(a, 100);
         },
         false},
        {"the revive's price with no loss screen",
         [&](Json& b, Json& a)
         {
             coins(b, 900);
             coins(a, 100);
         },
         false},
    };
    const Json tap = {{"do", "tap"}, {"bolt", "A"}};
    for (const Move& m : moves)
    {
        SCOPED_TRACE(m.name);
        Json before = Sound(), after = Sound();
        m.make(before, after);
        soak::CoinEvents events;
        EXPECT_EQ(soak::CheckCoins(before, after, tap, events).empty(), m.allowed)
            << soak::CheckCoins(before, after, tap, events);
    }

    // A value the bot stores itself is what the coins then read, whatever it is.
    Json after = Sound();
    coins(after, 12345);
    soak::CoinEvents events;
    EXPECT_EQ(soak::CheckCoins(Sound(), after, {{"do", "set"}, {"key", "#money"}, {"int", 12345}}, events),
              "");
    EXPECT_NE(soak::CheckCoins(Sound(), after, {{"do", "set"}, {"key", "#money"}, {"int", 100}}, events), "");
}

} // namespace
