#include "tools/soak/Moves.h"

#include <cmath>
#include <set>

#include "tools/soak/Invariants.h"

namespace soak
{

namespace
{
constexpr double ScreenWidth = 540.0;
constexpr double ScreenHeight = 960.0;

// A screen point [x, y] of the state on the screen (a bolt of a falling part may be far off it).
bool IsPoint(const Json& p)
{
    return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() && p[0] >= 0.0 &&
           p[0] <= ScreenWidth && p[1] >= 0.0 && p[1] <= ScreenHeight;
}
} // namespace

Moves::Moves(std::vector<std::string> scenes, Rng& rng) : scenes_(std::move(scenes)), rng_(rng)
{
    rows_ = {
        {"tap a bolt", 30, 30, [this](const Json& s) { TapBolt(s); }},
        {"tap bolts in a row", 5, 5,
         [this](const Json& s)
         {
             // As fast as a player can, before the screws have landed: the wait row fills, levels are lost.
             for (int i = Uniform(2, 6); i > 0; --i)
                 TapBolt(s);
         }},
        {"hurry into the wait row", 8, 4,
         [this](const Json& s)
         {
             // Screws no open box takes, quickly: the wait row fills, levels are lost and revived.
             for (int i = Uniform(3, 7); i > 0; --i)
                 TapBolt(s, true);
         }},
        {"tap a box", 4, 4, [this](const Json& s) { TapBox(s); }},
        {"press a button", 16, 60, [this](const Json& s) { PressButton(s); }},
        {"tap a pixel", 5, 5, [this](const Json&) { TapPixel(); }},
        {"drag", 6, 6, [this](const Json& s) { Drag(s); }},
        {"pinch", 4, 4, [this](const Json&) { Pinch(); }},
        {"wait", 12, 12,
         [this](const Json&) {
             Add({{"do", "wait"}, {"seconds", Real(0.0, 1.5)}});
         }},
        {"frames", 5, 5,
         [this](const Json&) {
             Add({{"do", "frames"}, {"count", Uniform(1, 20)}});
         }},
        {"settle", 5, 5,
         [this](const Json&) {
             Add({{"do", "wait"}, {"seconds", SettleSeconds}}, true);
         }},
        {"load a scene", 2, 2, [this](const Json&) { Load(); }},
        {"store coins", 3, 3, [this](const Json&) { SetCoins(); }},
        {"store a stock", 2, 2, [this](const Json&) { SetStock(); }},
        {"type", 1, 1, [this](const Json& s) { Type(s); }},
    };
}

std::vector<Planned> Moves::Next(const Json& state, std::string& name)
{
    planned_.clear();
    // A screen over the level (or the menu) waits for a button, as a player would press one soon.
    bool screenUp = !state["level"].is_object();
    for (const auto& [name, group] : state["ui"]["groups"].items())
        screenUp = screenUp || (group["blocksInput"] == true && name != "abilityGroup");
    const auto weight = [screenUp](const Row& row) { return screenUp ? row.weightOverScreen : row.weight; };
    int sum = 0;
    for (const Row& row : rows_)
        sum += weight(row);
    int pick = Uniform(1, sum);
    for (const Row& row : rows_)
        if ((pick -= weight(row)) <= 0)
        {
            name = row.name;
            row.make(state);
            break;
        }
    return std::move(planned_);
}

Json Moves::Pixel()
{
    return {{"x", Real(0, ScreenWidth)}, {"y", Real(0, ScreenHeight)}};
}

namespace
{
// True when an open box of the colour of the bolt's outer screw has room for it.
bool BoxTakes(const Json& level, const Json& bolt)
{
    for (const Json& box : level["boxes"])
        if (TakesScrew(box, bolt["screws"].back())) return true;
    return false;
}
} // namespace

void Moves::TapBolt(const Json& state, bool homeless)
{
    // Bolts with screws on the screen, mostly (with `homeless`, those whose outer screw no open box
    // takes, when there are any); now and then an emptied one, which takes nothing.
    std::vector<const Json*> full, any, unplaced;
    if (state["level"].is_object())
        for (const Json& bolt : state["level"]["bolts"])
            if (IsPoint(bolt["screen"]))
            {
                any.push_back(&bolt);
                if (bolt["screws"].empty()) continue;
                full.push_back(&bolt);
                if (homeless && !BoxTakes(state["level"], bolt)) unplaced.push_back(&bolt);
            }
    if (!unplaced.empty()) full = std::move(unplaced);
    const auto& from = full.empty() || Uniform(0, 9) == 0 ? any : full;
    if (from.empty()) return TapPixel();
    const Json& bolt = *from[static_cast<std::size_t>(Uniform(0, static_cast<int>(from.size()) - 1))];
    // By name (the tap aims at the collider's centre) or at its pixel, a little off now and then.
    if (Uniform(0, 1) == 0)
        Add({{"do", "tap"}, {"bolt", bolt["name"]}});
    else
    {
        const double jitter = Uniform(0, 3) == 0 ? 12.0 : 0.0;
        Add({{"do", "tap"},
             {"x", bolt["screen"][0].get<double>() + Real(-jitter, jitter)},
             {"y", bolt["screen"][1].get<double>() + Real(-jitter, jitter)}});
    }
}

void Moves::TapBox(const Json& state)
{
    std::vector<const Json*> boxes;
    if (state["level"].is_object())
        for (const Json& box : state["level"]["boxes"])
            if (IsPoint(box["screen"])) boxes.push_back(&box["screen"]);
    if (boxes.empty()) return TapPixel();
    const Json& at = *boxes[static_cast<std::size_t>(Uniform(0, static_cast<int>(boxes.size()) - 1))];
    Add({{"do", "tap"}, {"x", at[0]}, {"y", at[1]}});
}

void Moves::PressButton(const Json& state)
{
    // Any button the scene shows; one that would take the press now is four times as likely, and four
    // times more when it belongs to the screen that holds the input (a tutorial's buttons share its name).
    std::set<std::string> holding;
    for (const auto& [name, group] : state["ui"]["groups"].items())
        if (group["blocksInput"] == true && group["alpha"] > 0.0 && name.find('.') != std::string::npos)
            holding.insert(name.substr(0, name.find('.') + 1));
    std::vector<std::pair<std::string, int>> shown;
    int total = 0;
    for (const auto& [name, button] : state["ui"]["buttons"].items())
        if (button["shown"] == true)
        {
            int weight = button["enabled"] == true ? 4 : 1;
            for (const std::string& prefix : holding)
                if (name.starts_with(prefix)) weight *= 4;
            shown.emplace_back(name, weight);
            total += weight;
        }
    if (shown.empty()) return TapPixel();
    int pick = Uniform(1, total);
    for (const auto& [name, weight] : shown)
        if ((pick -= weight) <= 0)
        {
            ++presses_[name];
            Add({{"do", "tap"}, {"button", name}});
            return;
        }
}

void Moves::TapPixel()
{
    Json c = Pixel();
    c["do"] = "tap";
    Add(std::move(c));
}

void Moves::Drag(const Json& state)
{
    // From a bolt (a turn of the model that starts on it) or anywhere.
    Json press = Pixel();
    if (state["level"].is_object() && Uniform(0, 1) == 0)
        for (const Json& bolt : state["level"]["bolts"])
            if (IsPoint(bolt["screen"]) && Uniform(0, 2) == 0)
            {
                press = {{"x", bolt["screen"][0]}, {"y", bolt["screen"][1]}};
                break;
            }
    press["do"] = "press";
    double x = press["x"], y = press["y"];
    Add(std::move(press));
    for (int i = Uniform(1, 6); i > 0; --i)
    {
        // Mostly short steps, as a finger moves; now and then a jump anywhere (off the screen too).
        if (Uniform(0, 4) == 0)
        {
            x = Real(-40, ScreenWidth + 40);
            y = Real(-40, ScreenHeight + 40);
        }
        else
        {
            x += Real(-80, 80);
            y += Real(-80, 80);
        }
        Add({{"do", "move"}, {"x", x}, {"y", y}});
    }
    Add({{"do", "release"}});
}

void Moves::Pinch()
{
    // Two fingers about a point, spreading or closing (or both), then lifted.
    const double cx = Real(60, ScreenWidth - 60), cy = Real(100, ScreenHeight - 100);
    const double angle = Real(0, 3.14159265358979);
    double spread = Real(30, 300);
    const auto fingers = [&]
    {
        const double dx = std::cos(angle) * spread / 2, dy = std::sin(angle) * spread / 2;
        return Json::array({Json::array({cx - dx, cy - dy}), Json::array({cx + dx, cy + dy})});
    };
    Add({{"do", "touches"}, {"points", fingers()}});
    const double step = Real(-40, 40);
    for (int i = Uniform(2, 6); i > 0; --i)
    {
        spread = std::max(0.0, spread + step + Real(-10, 10));
        Add({{"do", "touches"}, {"points", fingers()}});
    }
    // Now and then one finger lifts first.
    if (Uniform(0, 3) == 0) Add({{"do", "touches"}, {"points", Json::array({fingers()[0]})}});
    Add({{"do", "touches"}, {"points", Json::array()}});
}

void Moves::Load()
{
    const std::string& scene =
        scenes_[static_cast<std::size_t>(Uniform(0, static_cast<int>(scenes_.size()) - 1))];
    Add({{"do", "load"}, {"scene", scene}});
}

void Moves::SetCoins()
{
    // Around the prices, so that buttons meet balances just short of them and just enough.
    static constexpr int Amounts[] = {0, 299, 300, 449, 450, 599, 600, 799, 800, 1000, 2500, 100000};
    int coins = Amounts[Uniform(0, static_cast<int>(std::size(Amounts)) - 1)];
    if (Uniform(0, 3) == 0) coins = Uniform(0, 5000);
    Add({{"do", "set"}, {"key", "#money"}, {"int", coins}});
}

void Moves::SetStock()
{
    // Mostly empty, so the booster buttons open the buy screen.
    const Booster& b = Boosters[Uniform(0, static_cast<int>(std::size(Boosters)) - 1)];
    static constexpr int Stocks[] = {0, 0, 0, 1, 3};
    Add({{"do", "set"},
         {"key", b.key},
         {"int", Stocks[Uniform(0, static_cast<int>(std::size(Stocks)) - 1)]}});
}

void Moves::Type(const Json& state)
{
    std::vector<std::string> fields;
    for (const auto& [name, field] : state["ui"]["fields"].items())
        if (field["shown"] == true) fields.push_back(name);
    if (fields.empty()) return TapPixel();
    static const char* const Texts[] = {"", "1", "0000000", "abc", "boltworks", "9999999999"};
    Add({{"do", "type"},
         {"field", fields[static_cast<std::size_t>(Uniform(0, static_cast<int>(fields.size()) - 1))]},
         {"text", Texts[Uniform(0, static_cast<int>(std::size(Texts)) - 1)]}});
}

} // namespace soak
