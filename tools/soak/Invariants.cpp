/*
 * Checks the game's state lines, given as JSON, and answers with an empty string or a sentence
 * saying what is wrong. CheckState tests one line by itself, CheckSettled a board that has come to
 * rest, and CheckCoins the step between two lines, which it also tallies in the caller's
 * CoinEvents. They keep no state of their own and stop at the first fault. Fields are mostly read
 * without testing that they exist, so the lines must have the full shape; a `level` that is no
 * object means no level is running.
 */
#include "tools/soak/Invariants.h"

namespace soak
{

namespace
{
// Counts colours in a JSON array of colour names (nulls skipped).
void Count(const Json& colors, std::map<std::string, int>& into)
{
    // Adds to what `into` already holds, so CheckState can call it bolt after bolt and get one
    // tally.
    for (const Json& c : colors)
        if (c.is_string()) ++into[c.get<std::string>()];
}

std::string Str(int n)
{
    return std::to_string(n);
}

int LockedBoxes(const Json& level)
{
    int n = 0;
    if (level.is_object())
        for (const Json& box : level["boxes"])
            n += box["block"] == true;
    return n;
}

// Gives 0 when no level is running, so CheckCoins can subtract rewards across a change of scene.
int RewardOf(const Json& state)
{
    const Json& level = state["level"];
    return level.is_object() ? level["reward"].get<int>() : 0;
}
} // namespace

bool TakesScrew(const Json& box, const Json& color)
{
    // A box holds 3 screws, so one with 2 still takes another and one with 3 does not.
    return box["active"] == true && box["block"] == false && box["hide"] == false && box["color"] == color &&
           box["busy"].get<int>() < 3;
}

int Pref(const Json& state, const char* key)
{
    const Json& prefs = state["prefs"];
    const auto it = prefs.find(key);
    return it != prefs.end() && it->is_number_integer() ? it->get<int>() : 0;
}

bool IsUnstarted(const Json& state, const Levels& levels)
{
    const Json& level = state["level"];
    if (!level.is_object()) return false;
    const auto it = levels.find(state["scene"].get<std::string>());
    // The board's maximum is still 0 although the file has screws. A scene unknown to `levels` is
    // not called unstarted, which leaves it for CheckState to report.
    return it != levels.end() && it->second.total > 0 && level["screws"]["max"] == 0;
}

std::string CheckState(const Json& state, const Levels& levels)
{
    // Coins and stocks come before the level is looked at, because they must hold in lines without
    // one too.
    if (Pref(state, "#money") < 0) return "the coins went negative: " + state["prefs"].dump();
    for (const Booster& b : Boosters)
        if (Pref(state, b.key) < 0) return std::string(b.key) + " went negative: " + state["prefs"].dump();

    const Json& level = state["level"];
    if (!level.is_object() || IsUnstarted(state, levels)) return "";
    const auto it = levels.find(state["scene"].get<std::string>());
    if (it == levels.end()) return "a level scene that is not in the content: " + state["scene"].dump();
    const LevelFile& file = it->second;

    const int current = level["screws"]["current"];
    const int max = level["screws"]["max"];
    if (current < 0 || current > max) return "screws.current " + Str(current) + " outside 0.." + Str(max);
    if (max != file.total) return "screws.max " + Str(max) + " but the level file has " + Str(file.total);
    const int reward = level["reward"], multiplier = level["multiplier"];
    if (multiplier < 2 || multiplier > 5) return "the roulette's multiplier is " + Str(multiplier);
    // With a reward of 200 per win and a multiplier of at most 5, 600 passes, 300 fails on the
    // remainder and 1200 on the upper limit.
    if (reward != 0 && (reward % Reward != 0 || reward > 5 * Reward))
        return "the level's reward is " + Str(reward) + ", not 0 or 200 to 1000 in steps of 200";
    if (reward != 0 && level["isWin"] != true) return "a reward of " + Str(reward) + " for a level not won";

    std::map<std::string, int> onBolts, flying, waiting, inBoxes, done;
    int onBoltsTotal = 0;
    for (const Json& bolt : level["bolts"])
    {
        Count(bolt["screws"], onBolts);
        onBoltsTotal += static_cast<int>(bolt["screws"].size());
    }
    if (current != onBoltsTotal)
        return "screws.current " + Str(current) + " but " + Str(onBoltsTotal) + " screws are on the bolts";
    Count(level["screwsFlying"], flying);
    Count(level["screwsDone"], done);
    for (const Json& slot : level["waitSlots"])
        if (slot["color"].is_string()) ++waiting[slot["color"].get<std::string>()];
    for (const Json& box : level["boxes"])
    {
        Count(box["screws"], inBoxes);
        if (box["busy"].get<int>() != static_cast<int>(box["screws"].size()))
            return "a box counts " + box["busy"].dump() + " busy slots but holds " +
                   std::to_string(box["screws"].size()) + " screws: " + box.dump();
    }

    // Starts from the file's counts and adds colours seen only on the board with 0 expected, so a
    // screw of a colour the file lacks is reported too. try_emplace leaves the file's own counts
    // untouched.
    std::map<std::string, int> colors = file.screws;
    for (const auto* seen : {&onBolts, &flying, &waiting, &inBoxes, &done})
        for (const auto& [color, n] : *seen)
            colors.try_emplace(color, 0);
    for (const auto& [color, expected] : colors)
    {
        // Each screw is in exactly one of five places. If the file has 9 red ones, 3 on bolts, 1
        // flying, 2 waiting, 0 in boxes and 3 done add up; a colour missing from a tally reads as
        // 0.
        const int sum = onBolts[color] + flying[color] + waiting[color] + inBoxes[color] + done[color];
        if (sum != expected)
            return color + ": " + Str(onBolts[color]) + " on bolts + " + Str(flying[color]) +
                   " in flight + " + Str(waiting[color]) + " waiting + " + Str(inBoxes[color]) +
                   " in boxes + " + Str(done[color]) + " in finished boxes = " + Str(sum) +
                   ", but the level has " + Str(expected) + " (a screw lost or duplicated)";
        if (done[color] % 3 != 0)
            return color + ": " + Str(done[color]) + " screws in finished boxes, not whole boxes of 3";
    }
    return "";
}

std::string CheckSettled(const Json& state)
{
    const Json& level = state["level"];
    if (!level.is_object()) return "";
    // At a loss, screws that came off after the row filled hang where they are until a revive.
    const bool lost = level["endScreen"] == "loss";
    if (!level["screwsFlying"].empty() && !lost)
        return "screws still in flight after settling: " + level["screwsFlying"].dump();
    // A waiting screw is fine as long as no box could take it, so each one is tried against the
    // boxes. This part applies after a loss as well.
    for (const Json& slot : level["waitSlots"])
    {
        if (!slot["color"].is_string()) continue;
        for (const Json& box : level["boxes"])
            if (TakesScrew(box, slot["color"]))
                return "a waiting " + slot["color"].get<std::string>() +
                       " screw beside an open box of its colour with room, after settling: " + box.dump();
    }
    return "";
}

std::string CheckCoins(const Json& before, const Json& after, const Json& command, CoinEvents& events)
{
    const int from = Pref(before, "#money"), to = Pref(after, "#money");
    // A stored value is judged on its own and counts as no event: storing coins must give exactly
    // that balance, and storing another key must leave it alone.
    if (command["do"] == "set")
    {
        if (command["key"] != "#money") return to == from ? "" : "a \"set\" of another key moved the coins";
        return to == command["int"].get<int>()
                   ? ""
                   : "the coins read " + Str(to) + " after storing " + command["int"].dump();
    }
    // What the level paid in between: the rise of its reward, or all of it when another level (or the
    // same one again) began meanwhile.
    const Json &was = before["level"], &is = after["level"];
    // A falling reward means the level began anew even though the scene has the same name.
    const bool sameLevel = before["scene"] == after["scene"] && was.is_object() && is.is_object() &&
                           RewardOf(after) >= RewardOf(before);
    const int paid = sameLevel ? RewardOf(after) - RewardOf(before) : RewardOf(after);
    // What the level's reward does not explain. If the roulette lifts the reward from 200 to 600
    // and the coins go from 100 to 500, 400 is paid and 0 is left.
    const int rest = to - from - paid;
    // Counted before the remainder is explained, so one step can be both a win and a purchase:
    // coins from 1000 to 900 with a new reward of 200 leave -300, the price of AddSlot.
    if (paid > 0) ++(RewardOf(before) > 0 && sameLevel ? events.roulettes : events.wins);
    if (rest == 0) return "";

    // The last box filled in the very frame the level was left (a load, the menu, a retry): the win pays
    // as it happens, and the new scene shows no reward. Only a level with every screw off its bolts can be
    // won, and screws never go back onto the bolts of the same level.
    const bool left = before["scene"] != after["scene"] || !is.is_object() || is["screws"]["current"] != 0;
    if (rest == Reward && was.is_object() && was["isWin"] == false && was["screws"]["current"] == 0 && left)
    {
        ++events.wins;
        return "";
    }
    // A revive closes the loss screen; it comes straight back when the box it opened cannot take
    // enough of the waiting screws (screws that came off after the row filled take the room it frees).
    const bool reviveOpenedABox = LockedBoxes(is) == LockedBoxes(was) - 1;
    // sameLevel has to be tested before the end screens, since it guarantees that both levels are
    // objects.
    if (rest == -RevivePrice && sameLevel && was["endScreen"] == "loss" &&
        (is["endScreen"].is_null() || reviveOpenedABox))
    {
        ++events.revives;
        return "";
    }
    // Magnet and the extra box both cost 600, so the price alone does not tell them apart; the
    // stock must also have risen by one, otherwise the box check below decides.
    for (const Booster& b : Boosters)
        if (rest == -b.price && Pref(after, b.key) == Pref(before, b.key) + 1)
        {
            ++events.purchases;
            return "";
        }
    if (rest == -ContainerPrice && sameLevel && LockedBoxes(is) == LockedBoxes(was) - 1)
    {
        ++events.boxPurchases;
        return "";
    }
    // Compares the new balance itself, not the remainder: the first start sets the coins to 1000.
    // An absent "#first_game" reads as 0 and so counts as not yet started.
    if (Pref(before, "#first_game") != 1 && to == FirstStartCoins)
    {
        ++events.firstStarts;
        return "";
    }
    return "the coins went from " + Str(from) + " to " + Str(to) + " with " + Str(paid) +
           " paid by the level: " + Str(rest) +
           " is no price the game charges here (300, 450, 600 with a booster's stock up by one; 600 with a "
           "locked box opened; 800 as the loss screen closes or a revive opens a box)";
}

} // namespace soak
