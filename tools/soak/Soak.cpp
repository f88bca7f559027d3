// The soak bot: plays the game through the headless automation mode's stream
// (one command at a time, each answered by a state line) with random moves —
// taps on bolts, boxes and pixels, presses of the buttons the running scene
// shows, drags, pinches, waits, scene loads, stored coins and stocks — across
// every shipped level and the menu, and checks every state line.
//
//   boltworks_soak --binary PATH [--commands N] [--seed S] [--content DIR] [--keep DIR]
//
// The commands are cut into runs of the binary; a run starts in a random level
// or the menu, on the data folder the previous run left (a fresh one now and
// then). Exit 0 when every line kept every invariant, 1 with the broken
// invariant and the run's script (replayable with --script) otherwise.

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "data/ContentIndex.h"
#include "tools/harness/Process.h"
#include "tools/soak/Invariants.h"
#include "tools/soak/Moves.h"

namespace fs = std::filesystem;
using soak::Json;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr const char* MenuScene = "Main Menu";
// Longer than any command takes, even a settling wait under the sanitizers on a busy machine.
constexpr std::chrono::seconds Answer{180};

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

std::optional<Options> Parse(int argc, char** argv, std::string& problem)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
        {
            problem = "missing the value of " + arg;
            return std::nullopt;
        }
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
            {
                problem = "unknown option " + arg;
                return std::nullopt;
            }
        }
        catch (const std::exception&)
        {
            problem = "not a number: " + value;
            return std::nullopt;
        }
    }
    if (o.binary.empty())
    {
        problem = "--binary is needed";
        return std::nullopt;
    }
    return o;
}

// What a run saw happen, for the summary line.
struct Tally
{
    long commands = 0, lines = 0, runs = 0, menuVisits = 0, buyScreens = 0, pauses = 0, losses = 0,
         grants = 0, boosterUses = 0, settles = 0, screwsTaken = 0, firstStarts = 0, held = 0, taps = 0,
         frames = 0;
    std::map<std::string, long> screens;
    soak::CoinEvents coins;
    std::map<std::string, long> moves;
};

bool GroupOpened(const Json& before, const Json& after, const char* group)
{
    return before["ui"]["groups"][group]["blocksInput"] != true &&
           after["ui"]["groups"][group]["blocksInput"] == true;
}

// Counts what changed between two lines of a run (for the summary; the checks come first).
void Count(const Json& before, const Json& after, Tally& tally)
{
    if (after["scene"] == MenuScene && before["scene"] != MenuScene) ++tally.menuVisits;
    if (after["level"].is_object() && after["level"]["isBlock"] == true)
    {
        ++tally.held;
        for (const auto& [name, group] : after["ui"]["groups"].items())
            if (group["blocksInput"] == true && name != "abilityGroup") ++tally.screens[name];
    }
    if (after["level"].is_object() && before["scene"] == after["scene"])
    {
        tally.buyScreens += GroupOpened(before, after, "buyScreen");
        tally.pauses += GroupOpened(before, after, "pauseScreen");
        tally.losses += before["level"]["endScreen"] != "loss" && after["level"]["endScreen"] == "loss";
        if (before["level"].is_object())
            tally.screwsTaken += std::max(0, before["level"]["screws"]["current"].get<int>() -
                                                 after["level"]["screws"]["current"].get<int>());
    }
    tally.firstStarts += soak::Pref(before, "#first_game") != 1 && soak::Pref(after, "#first_game") == 1 &&
                         after["scene"] != before["scene"];
    const bool coinsMoved = soak::Pref(before, "#money") != soak::Pref(after, "#money");
    for (const soak::Booster& b : soak::Boosters)
    {
        const int change = soak::Pref(after, b.key) - soak::Pref(before, b.key);
        tally.grants += change == 1 && !coinsMoved;
        tally.boosterUses += change == -1;
    }
}

// One run of the binary in stream mode, its transcript kept for a failure's report.
class Session
{
public:
    /// `arguments`: the game's command line after the binary.
    Session(const fs::path& binary, std::vector<std::string> arguments, const fs::path& err)
        : child_(harness::Child::StartPiped(With(binary, std::move(arguments)), err, true))
    {
    }

    bool Started() const { return child_.has_value(); }

    /// Runs `command` and reads the state line after it; nothing (and `problem` set) when the game
    /// did not answer.
    std::optional<Json> Exchange(const Json& command, std::string& problem)
    {
        script_.push_back(command.dump());
        std::string line;
        if (!child_->Send(script_.back() + "\n{\"do\":\"state\"}\n"))
        {
            problem = "the game stopped taking commands";
            return std::nullopt;
        }
        switch (child_->ReadLine(line, Answer))
        {
        case harness::LineRead::Line:
            break;
        case harness::LineRead::End:
            problem = "the game ended instead of answering";
            return std::nullopt;
        case harness::LineRead::Timeout:
            problem = "the game gave no state line within " + std::to_string(Answer.count()) + " s";
            return std::nullopt;
        }
        states_.push_back(line);
        Json state = Json::parse(line, nullptr, false);
        if (state.is_discarded() || !state.is_object())
        {
            problem = "the state line is not a JSON object";
            return std::nullopt;
        }
        return state;
    }

    /// Ends the input; how the game ended, with anything it printed after its last state line.
    harness::Ending Finish(std::string& extra)
    {
        child_->CloseInput();
        std::string line;
        while (child_->ReadLine(line, Answer) == harness::LineRead::Line)
            extra += line + "\n";
        return child_->Wait();
    }

    /// Writes the commands as a script (a state line after each) and the state lines into `folder`.
    void Save(const fs::path& folder) const
    {
        std::FILE* script = std::fopen((folder / "script.jsonl").c_str(), "w");
        std::FILE* states = std::fopen((folder / "states.jsonl").c_str(), "w");
        if (script)
        {
            for (const std::string& c : script_)
                std::fprintf(script, "%s\n{\"do\":\"state\"}\n", c.c_str());
            std::fclose(script);
        }
        if (states)
        {
            for (const std::string& s : states_)
                std::fprintf(states, "%s\n", s.c_str());
            std::fclose(states);
        }
    }

private:
    static std::vector<std::string> With(const fs::path& binary, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), binary.string());
        return arguments;
    }

    std::optional<harness::Child> child_;
    std::vector<std::string> script_;
    std::vector<std::string> states_;
};

} // namespace

int main(int argc, char** argv)
{
    std::string problem;
    const auto options = Parse(argc, argv, problem);
    if (!options) return Usage(problem);
    const Options& o = *options;

    const fs::path contentDir = boltworks::FindContentDirectory(o.content);
    auto index = boltworks::ContentIndex::Scan(contentDir);
    if (!index) return Usage(index.Error());
    soak::Levels levels;
    std::vector<std::string> scenes;
    for (const std::string& scene : index.Value().SceneNames())
    {
        auto file = index.Value().LoadLevel(scene);
        if (!file) return Usage(file.Error());
        soak::LevelFile& level = levels[scene];
        for (const boltworks::BoltData& bolt : file.Value().Bolts)
        {
            for (boltworks::ColorType c : bolt.Screws)
                ++level.screws[std::string(boltworks::ColorTypeName(c))];
            level.total += static_cast<int>(bolt.Screws.size());
        }
        scenes.push_back(scene);
    }
    if (scenes.empty()) return Usage(contentDir.string() + " has no levels");
    std::vector<std::string> loadable = scenes;
    loadable.push_back(MenuScene);

    soak::Rng rng(o.seed);
    const auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    soak::Moves moves(loadable, rng);
    harness::TempFolder work("boltworks-soak");
    const fs::path data = work.Path() / "data", startData = work.Path() / "data-at-start",
                   err = work.Path() / "stderr.txt";
    Tally tally;
    const auto began = Clock::now();

    while (tally.commands < o.commands)
    {
        // A fresh install now and then (a first start when it begins in the menu); else the folder
        // the last run left, as a player's would be.
        const bool fresh = tally.runs % 5 == 0;
        if (fresh) fs::remove_all(data);
        harness::CopyFolder(data, startData);
        const std::string start =
            uniform(0, fresh ? 1 : 5) == 0
                ? MenuScene
                : scenes[static_cast<std::size_t>(uniform(0, static_cast<int>(scenes.size()) - 1))];
        const unsigned seed = o.seed + static_cast<unsigned>(tally.runs);
        const long budget = std::min<long>(o.commands - tally.commands, uniform(60, 250));
        ++tally.runs;

        // Half the runs play every level's opening (3.5 s in which taps do nothing), half start them live.
        std::vector<std::string> arguments = {
            "--headless",         "--stream",  "--data-dir",        data.string(), "--seed",
            std::to_string(seed), "--content", contentDir.string(), "--scene",     start};
        const bool live = uniform(0, 1) == 0;
        if (live) arguments.push_back("--no-intro");
        Session session(o.binary, arguments, err);
        if (!session.Started()) return Usage("cannot start " + o.binary.string());
        Json command = {{"do", "frames"}, {"count", 0}};
        std::string why;
        const auto fail = [&](const std::string& broken)
        {
            fs::path folder = o.keep.empty() ? work.Path() : o.keep;
            if (o.keep.empty())
                work.Keep();
            else
            {
                fs::create_directories(folder);
                harness::CopyFolder(startData, folder / "data-at-start");
            }
            session.Save(folder);
            const std::string said = harness::ReadText(err);
            std::cerr << "boltworks: soak: seed " << o.seed << ", run " << tally.runs << " (start \"" << start
                      << "\", seed " << seed << "), after " << command.dump() << ": " << broken
                      << (said.empty() ? "" : "\n  the game said: " + said)
                      << "\n  replay: " << o.binary.string() << " --headless" << (live ? " --no-intro" : "")
                      << " --data-dir <a copy of " << (folder / "data-at-start").string() << "> --seed "
                      << seed << " --scene \"" << start << "\" --script "
                      << (folder / "script.jsonl").string() << "\n";
            return 1;
        };

        std::optional<Json> last = session.Exchange(command, why);
        if (!last) return fail(why);
        if (const std::string broken = soak::CheckState(*last, levels); !broken.empty()) return fail(broken);
        // A start in a level on a fresh folder is a later start: the menu, when it comes, is not a first
        // start.
        std::vector<soak::Planned> queue;
        if (fresh && start != MenuScene)
            queue.push_back({{{"do", "set"}, {"key", "#first_game"}, {"int", 1}}});
        // Most fresh installs have seen the tutorials (from the next level on the board is free at once);
        // the others meet them, and the bot's random taps must get through them.
        if (fresh && uniform(0, 2) != 0)
            for (const char* tutorial : {"#tutorial_1", "#tutorial_2", "#tutorial_3", "#tutorial_4"})
                queue.push_back({{{"do", "set"}, {"key", tutorial}, {"int", 1}}});
        for (long sent = 0; sent < budget || !queue.empty();)
        {
            if (queue.empty())
            {
                std::string row;
                queue = moves.Next(*last, row);
                ++tally.moves[row];
            }
            const soak::Planned step = queue.front();
            queue.erase(queue.begin());
            command = step.command;
            std::optional<Json> state = session.Exchange(command, why);
            ++sent;
            ++tally.commands;
            tally.taps += command["do"] == "tap";
            if (!state) return fail(why);
            ++tally.lines;
            if (std::string broken = soak::CheckState(*state, levels); !broken.empty()) return fail(broken);
            if (std::string broken = soak::CheckCoins(*last, *state, command, tally.coins); !broken.empty())
                return fail(broken);
            // Another scene came in the middle of a move: what the move meant to press is not there.
            if ((*state)["scene"] != (*last)["scene"])
                std::erase_if(queue,
                              [](const soak::Planned& p) {
                                  return p.command.contains("bolt") || p.command.contains("button") ||
                                         p.command.contains("field");
                              });
            if (soak::IsUnstarted(*state, levels))
            {
                // A level loaded at the end of the last frame: its first frame sets the board up.
                if (soak::IsUnstarted(*last, levels) && command["do"] == "frames")
                    return fail("the level's board was not set up by its first frame");
                queue.insert(queue.begin(), {{{"do", "frames"}, {"count", 1}}});
            }
            else if (step.settled)
            {
                ++tally.settles;
                if (std::string broken = soak::CheckSettled(*state); !broken.empty()) return fail(broken);
            }
            Count(*last, *state, tally);
            last = std::move(state);
        }
        // Every run ends on a settled board.
        command = {{"do", "wait"}, {"seconds", soak::SettleSeconds}};
        std::optional<Json> end = session.Exchange(command, why);
        if (!end) return fail(why);
        tally.frames += (*end)["frame"].get<long>();
        if (std::string broken = soak::CheckState(*end, levels); !broken.empty()) return fail(broken);
        if (std::string broken = soak::CheckCoins(*last, *end, command, tally.coins); !broken.empty())
            return fail(broken);
        if (!soak::IsUnstarted(*end, levels))
            if (std::string broken = soak::CheckSettled(*end); !broken.empty()) return fail(broken);

        std::string extra;
        const harness::Ending ending = session.Finish(extra);
        const std::string said = harness::ReadText(err);
        if (ending.signal != 0) return fail("the game died by signal " + std::to_string(ending.signal));
        if (ending.exitCode != 0)
            return fail("the game exited with " + std::to_string(ending.exitCode.value_or(-1)));
        if (!said.empty()) return fail("the game wrote to stderr");
        if (!extra.empty()) return fail("the game printed more than its state lines:\n" + extra);
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "soak: %ld commands (%ld taps) in %ld runs (seed %u) playing %ld frames, %ld state lines checked in "
        "%.1f s (%.0f commands/s); %d levels; every invariant held\n",
        tally.commands, tally.taps, tally.runs, o.seed, tally.frames, tally.lines, seconds,
        tally.commands / seconds, static_cast<int>(scenes.size()));
    std::printf("  seen: %d wins, %d roulette claims, %ld losses, %d revives, %ld buy screens, %d purchases, "
                "%d extra boxes bought, %ld free grants, %ld boosters used, %ld pauses, %ld menu visits, "
                "%ld first starts, %ld screws taken off, %ld settled checks\n",
                tally.coins.wins, tally.coins.roulettes, tally.losses, tally.coins.revives, tally.buyScreens,
                tally.coins.purchases, tally.coins.boxPurchases, tally.grants, tally.boosterUses,
                tally.pauses, tally.menuVisits, tally.firstStarts, tally.screwsTaken, tally.settles);
    std::string moveList, pressList;
    for (const auto& [name, n] : tally.moves)
        moveList += (moveList.empty() ? "" : ", ") + name + " " + std::to_string(n);
    for (const auto& [name, n] : moves.Presses())
        pressList += (pressList.empty() ? "" : ", ") + name + " " + std::to_string(n);
    std::string screenList;
    for (const auto& [name, n] : tally.screens)
        screenList += ", " + name + " " + std::to_string(n);
    std::printf("  moves: %s\n  presses: %s\n  lines with the board held: %ld (screens up%s)\n",
                moveList.c_str(), pressList.c_str(), tally.held, screenList.c_str());
    return 0;
}
