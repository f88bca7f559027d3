// The soak bot: plays the game through the headless automation mode with
// random commands (taps on bolts and on random pixels, drags, waits, scene
// loads across every shipped level) and checks invariants on every state line.
//
//   boltworks_soak --binary PATH [--commands N] [--seed S] [--content DIR] [--keep DIR]
//
// The commands are cut into runs of the binary; each run starts a random level
// and asks for a state line after every command. Exit 0 when every line kept
// every invariant, 1 with the broken invariant, the run's script and its state
// lines otherwise.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ContentIndex.h"
#include "tools/harness/Process.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;
// Long enough for every sequence a tap can start (screw flight, box swap, wait row moves) to end.
constexpr double SettleSeconds = 4.0;

struct Level
{
    std::string scene;
    std::vector<std::string> bolts;
    std::map<std::string, int> screws; // colour → screws in the file
    int total = 0;
};

// What a generated command expects of the state line printed right after it.
struct Step
{
    Json command;
    std::string scene; // the scene the bot believes is running
    bool settled = false;
    /// Printed right after a load, before the new scene's first frame has set its board up.
    bool unstarted = false;
};

using Rng = std::mt19937;

int Uniform(Rng& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
double Real(Rng& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Builds the commands of one run. Each kind of command is one row of the action table, so new kinds
// (booster and button presses, pinches) are one more row.
class Planner
{
public:
    Planner(const std::vector<Level>& levels, Rng& rng) : levels_(levels), rng_(rng)
    {
        actions_ = {
            {"tap a bolt", 35, [this] { TapBolt(); }},
            {"tap a pixel", 12, [this] { TapPixel(); }},
            {"drag", 8, [this] { Drag(); }},
            {"wait", 15,
             [this] {
                 Add({{"do", "wait"}, {"seconds", Real(rng_, 0.0, 1.5)}});
             }},
            {"frames", 5,
             [this] {
                 Add({{"do", "frames"}, {"count", Uniform(rng_, 1, 20)}});
             }},
            {"settle", 6,
             [this] {
                 Add({{"do", "wait"}, {"seconds", SettleSeconds}}, true);
             }},
            {"load a level", 4, [this] { Load(); }},
        };
        for (const Action& a : actions_)
            weightSum_ += a.weight;
    }

    /// The start scene and `count` commands (each followed by a state line) of one run.
    std::vector<Step> Plan(int count, std::string& start)
    {
        steps_.clear();
        level_ = &levels_[static_cast<std::size_t>(Uniform(rng_, 0, static_cast<int>(levels_.size()) - 1))];
        start = level_->scene;
        Add({{"do", "frames"}, {"count", 0}});
        // Straight into play (with --no-intro): the tutorials, marked as seen before their first frame,
        // would only hold the board.
        for (const char* tutorial : {"#tutorial_1", "#tutorial_2", "#tutorial_3", "#tutorial_4"})
            Add({{"do", "set"}, {"key", tutorial}, {"int", 1}});
        while (static_cast<int>(steps_.size()) < count)
        {
            int pick = Uniform(rng_, 1, weightSum_);
            for (const Action& a : actions_)
                if ((pick -= a.weight) <= 0)
                {
                    a.make();
                    break;
                }
        }
        Add({{"do", "wait"}, {"seconds", SettleSeconds}}, true);
        return steps_;
    }

private:
    struct Action
    {
        const char* name;
        int weight;
        std::function<void()> make;
    };

    void Add(Json command, bool settled = false)
    {
        steps_.push_back({std::move(command), level_->scene, settled});
    }
    Json Pixel() { return {{"x", Real(rng_, 0, ScreenWidth)}, {"y", Real(rng_, 0, ScreenHeight)}}; }

    void TapBolt()
    {
        if (level_->bolts.empty()) return TapPixel();
        const auto& bolts = level_->bolts;
        Add({{"do", "tap"},
             {"bolt",
              bolts[static_cast<std::size_t>(Uniform(rng_, 0, static_cast<int>(bolts.size()) - 1))]}});
    }
    void TapPixel()
    {
        Json c = Pixel();
        c["do"] = "tap";
        Add(std::move(c));
    }
    void Drag()
    {
        Json press = Pixel();
        press["do"] = "press";
        Add(std::move(press));
        for (int i = Uniform(rng_, 1, 6); i > 0; --i)
        {
            Json move = Pixel();
            move["do"] = "move";
            Add(std::move(move));
        }
        Add({{"do", "release"}});
    }
    void Load()
    {
        level_ = &levels_[static_cast<std::size_t>(Uniform(rng_, 0, static_cast<int>(levels_.size()) - 1))];
        Add({{"do", "load"}, {"scene", level_->scene}});
        steps_.back().unstarted = true;
    }

    const std::vector<Level>& levels_;
    Rng& rng_;
    std::vector<Action> actions_;
    int weightSum_ = 0;
    const Level* level_ = nullptr;
    std::vector<Step> steps_;
};

// Counts colours in a JSON array of colour names (nulls skipped).
void Count(const Json& colors, std::map<std::string, int>& into)
{
    for (const Json& c : colors)
        if (c.is_string()) ++into[c.get<std::string>()];
}

// The invariants of one state line; an empty string when all hold.
std::string Check(const Json& state, const Step& step, const std::map<std::string, Level>& levels)
{
    const Json& level = state["level"];
    if (!level.is_object() || step.unstarted) return "";
    const auto it = levels.find(state["scene"].get<std::string>());
    if (it == levels.end()) return "a level scene that is not in the content: " + state["scene"].dump();
    const Level& file = it->second;

    const int current = level["screws"]["current"];
    const int max = level["screws"]["max"];
    if (current < 0 || current > max)
        return "screws.current " + std::to_string(current) + " outside 0.." + std::to_string(max);
    if (max != file.total)
        return "screws.max " + std::to_string(max) + " but the level file has " + std::to_string(file.total);

    std::map<std::string, int> onBolts, flying, waiting, inBoxes, done;
    int onBoltsTotal = 0;
    for (const Json& bolt : level["bolts"])
    {
        Count(bolt["screws"], onBolts);
        onBoltsTotal += static_cast<int>(bolt["screws"].size());
    }
    if (current != onBoltsTotal)
        return "screws.current " + std::to_string(current) + " but " + std::to_string(onBoltsTotal) +
               " screws are on the bolts";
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

    std::map<std::string, int> colors = file.screws;
    for (const auto* seen : {&onBolts, &flying, &waiting, &inBoxes, &done})
        for (const auto& [color, n] : *seen)
            colors.try_emplace(color, 0);
    for (const auto& [color, expected] : colors)
    {
        const int sum = onBolts[color] + flying[color] + waiting[color] + inBoxes[color] + done[color];
        if (sum != (file.screws.count(color) ? file.screws.at(color) : 0))
            return color + ": " + std::to_string(onBolts[color]) + " on bolts + " +
                   std::to_string(flying[color]) + " in flight + " + std::to_string(waiting[color]) +
                   " waiting + " + std::to_string(inBoxes[color]) + " in boxes + " +
                   std::to_string(done[color]) + " in finished boxes = " + std::to_string(sum) +
                   ", but the level has " + std::to_string(expected) + " (a screw lost or duplicated)";
        if (done[color] % 3 != 0)
            return color + ": " + std::to_string(done[color]) +
                   " screws in finished boxes, not whole boxes of 3";
    }

    if (step.settled)
    {
        if (!level["screwsFlying"].empty())
            return "screws still in flight after settling: " + level["screwsFlying"].dump();
        for (const Json& slot : level["waitSlots"])
        {
            if (!slot["color"].is_string()) continue;
            for (const Json& box : level["boxes"])
                if (box["active"] == true && box["block"] == false && box["hide"] == false &&
                    box["color"] == slot["color"] && box["busy"].get<int>() < 3)
                    return "a waiting " + slot["color"].get<std::string>() +
                           " screw beside an open box of its colour with room, after settling: " + box.dump();
        }
    }
    return "";
}

struct Options
{
    fs::path binary;
    fs::path content;
    fs::path keep;
    long commands = 300;
    unsigned seed = 1;
};

int Usage(const std::string& problem)
{
    std::cerr
        << "boltworks: soak: " << problem
        << "\nusage: boltworks_soak --binary PATH [--commands N] [--seed S] [--content DIR] [--keep DIR]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage("missing the value of " + arg);
        const std::string value = argv[++i];
        try
        {
            if (arg == "--binary")
                o.binary = value;
            else if (arg == "--content")
                o.content = value;
            else if (arg == "--keep")
                o.keep = value;
            else if (arg == "--commands")
                o.commands = std::stol(value);
            else if (arg == "--seed")
                o.seed = static_cast<unsigned>(std::stoul(value));
            else
                return Usage("unknown option " + arg);
        }
        catch (const std::exception&)
        {
            return Usage("not a number: " + value);
        }
    }
    if (o.binary.empty()) return Usage("--binary is needed");

    const fs::path contentDir = boltworks::FindContentDirectory(o.content);
    auto index = boltworks::ContentIndex::Scan(contentDir);
    if (!index) return Usage(index.Error());
    std::vector<Level> levels;
    std::map<std::string, Level> byScene;
    for (const std::string& scene : index.Value().SceneNames())
    {
        auto file = index.Value().LoadLevel(scene);
        if (!file) return Usage(file.Error());
        Level level{scene, {}, {}, 0};
        for (const boltworks::BoltData& bolt : file.Value().Bolts)
        {
            level.bolts.push_back(bolt.Name);
            for (boltworks::ColorType c : bolt.Screws)
                ++level.screws[std::string(boltworks::ColorTypeName(c))];
            level.total += static_cast<int>(bolt.Screws.size());
        }
        levels.push_back(level);
        byScene.emplace(scene, level);
    }
    if (levels.empty()) return Usage(contentDir.string() + " has no levels");

    Rng rng(o.seed);
    Planner planner(levels, rng);
    harness::TempFolder work("boltworks-soak");
    long done = 0, lines = 0, runs = 0, truncated = 0;
    std::map<std::string, int> ends;
    while (done < o.commands)
    {
        const int count = static_cast<int>(std::min<long>(o.commands - done, Uniform(rng, 30, 120)));
        std::string start;
        const std::vector<Step> steps = planner.Plan(count, start);
        const fs::path script = work.Path() / "script.jsonl", out = work.Path() / "states.jsonl",
                       err = work.Path() / "stderr.txt",
                       data = work.Path() / ("data-" + std::to_string(runs));
        {
            std::FILE* f = std::fopen(script.c_str(), "w");
            for (const Step& s : steps)
                std::fprintf(f, "%s\n{\"do\":\"state\"}\n", s.command.dump().c_str());
            std::fclose(f);
        }
        const auto ending = harness::Run({o.binary.string(), "--headless", "--no-intro", "--data-dir",
                                          data.string(), "--seed", std::to_string(o.seed + runs), "--content",
                                          contentDir.string(), "--scene", start, "--script", script.string()},
                                         out, err);
        ++runs;
        const std::vector<std::string> states = harness::ReadLines(out);
        const std::string errors = harness::ReadText(err);
        const auto fail = [&](const std::string& why)
        {
            if (!o.keep.empty())
            {
                fs::create_directories(o.keep);
                for (const fs::path& f : {script, out, err})
                    fs::copy_file(f, o.keep / f.filename(), fs::copy_options::overwrite_existing);
            }
            else
                work.Keep();
            std::cerr << "boltworks: soak: seed " << o.seed << ", run " << runs << " (start \"" << start
                      << "\"): " << why
                      << "\n  script and state lines: " << (o.keep.empty() ? work.Path() : o.keep).string()
                      << "\n";
            return 1;
        };

        bool stoppedEarly = false;
        if (!ending || ending->signal != 0)
            return fail("the game died" + (ending ? " by signal " + std::to_string(ending->signal) : "") +
                        "\n" + errors);
        if (ending->exitCode != 0)
        {
            // The game may move to another level by itself; a bolt tap meant for the old one then stops the
            // run there. Anything else is a failure.
            const bool movedOn = *ending->exitCode == 1 &&
                                 errors.find("has no bolt called") != std::string::npos &&
                                 errors.find('\n') == errors.size() - 1;
            if (!movedOn) return fail("exit code " + std::to_string(*ending->exitCode) + "\n" + errors);
            stoppedEarly = true;
            ++truncated;
        }
        else if (!errors.empty())
            return fail("the game wrote to stderr:\n" + errors);
        if (!stoppedEarly && states.size() != steps.size())
            return fail(std::to_string(states.size()) + " state lines for " + std::to_string(steps.size()) +
                        " commands");

        for (std::size_t i = 0; i < states.size() && i < steps.size(); ++i)
        {
            const Json state = Json::parse(states[i], nullptr, false);
            if (state.is_discarded()) return fail("state line " + std::to_string(i + 1) + " is not JSON");
            if (state["scene"] != steps[i].scene)
            {
                if (!stoppedEarly)
                    return fail("state line " + std::to_string(i + 1) + " is in " + state["scene"].dump() +
                                ", expected \"" + steps[i].scene + "\"");
                break;
            }
            const std::string broken = Check(state, steps[i], byScene);
            if (!broken.empty())
                return fail("after " + steps[i].command.dump() + " (state line " + std::to_string(i + 1) +
                            "): " + broken);
            ++lines;
            if (state["level"].is_object() && state["level"]["endScreen"].is_string())
                if (i + 1 == states.size() ||
                    Json::parse(states[i + 1], nullptr, false)["level"]["endScreen"].is_null())
                    ++ends[state["level"]["endScreen"].get<std::string>()];
        }
        done += count;
    }
    std::printf(
        "soak: %ld commands in %ld runs (seed %u), %ld state lines checked, %d levels, %d wins, %d losses%s; "
        "every invariant held\n",
        done, runs, o.seed, lines, static_cast<int>(levels.size()), ends["win"], ends["loss"],
        truncated ? (", " + std::to_string(truncated) + " runs cut short by a level change").c_str() : "");
    return 0;
}
