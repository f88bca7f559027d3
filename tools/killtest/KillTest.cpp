// The kill test: plays scripted games that write the stored settings, kills the
// game with SIGKILL at a random moment of each, and checks on restart that the
// stored progress is a state that existed and that the database opens clean.
//
//   boltworks_killtest --binary PATH [--kills N] [--seed S] [--content DIR]
//
// The rounds take their kinds in turn (Rounds.h): stored writes mixed with
// play, a purchase, a won level's reward up to the next level, a revive. Each
// round is first played on a copy of the data folder through the automation
// mode's stream (the reference run), which lists every stored state the round
// passes through, with a state line after every frame in the round's window.
// Its commands are then replayed as a script on the real folder, which is
// killed at a random point: mostly inside the window, often in a frame that
// stores something. The game started again on that folder must report one of
// the states, with nothing on stderr, in a database that passes its integrity
// check. The folder carries over to the next round, as a player's would.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/ContentIndex.h"
#include "platform/settings/Settings.h"
#include "tools/harness/Process.h"
#include "tools/killtest/Reference.h"
#include "tools/killtest/Rounds.h"

namespace fs = std::filesystem;
using killtest::Json;
using Clock = std::chrono::steady_clock;

namespace
{

// The whole-file check the database itself offers; "ok" when sound.
std::string IntegrityCheck(const fs::path& file)
{
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

int Usage(const std::string& problem)
{
    std::cerr << "boltworks: killtest: " << problem
              << "\nusage: boltworks_killtest --binary PATH [--kills N] [--seed S] [--content DIR]\n";
    return 2;
}

// Where a round is killed: after `lines` state lines of the replay, `delay` into the next command.
struct KillPoint
{
    std::size_t lines = 0;
    std::chrono::microseconds delay{0};
    bool inWindow = false;
    bool atWrite = false;
};

// Mostly inside a window, half of those in a command that stores something (a line whose stored keys
// differ from the line before); else anywhere in the round.
KillPoint ChooseKill(const killtest::Reference& ref, std::mt19937& rng)
{
    const auto uniform = [&rng](std::size_t lo, std::size_t hi)
    { return std::uniform_int_distribution<std::size_t>(lo, hi)(rng); };
    const auto& prefs = ref.Prefs();
    const auto writes = [&](std::size_t i) { return i > 0 && prefs[i] != prefs[i - 1]; };
    std::size_t line = uniform(0, prefs.size() - 1);
    if (!ref.Windows().empty() && uniform(0, 4) != 0)
    {
        const killtest::Window& w = ref.Windows()[uniform(0, ref.Windows().size() - 1)];
        std::vector<std::size_t> stores;
        for (std::size_t i = w.first; i <= w.last; ++i)
            if (writes(i)) stores.push_back(i);
        line = !stores.empty() && uniform(0, 1) == 0 ? stores[uniform(0, stores.size() - 1)]
                                                     : uniform(w.first, w.last);
    }
    KillPoint kill;
    kill.lines = line;
    kill.delay =
        std::chrono::microseconds(std::uniform_int_distribution<long long>(0, ref.Took()[line].count())(rng));
    for (const killtest::Window& w : ref.Windows())
        kill.inWindow = kill.inWindow || (line >= w.first && line <= w.last);
    kill.atWrite = writes(line);
    return kill;
}

struct KindTally
{
    int rounds = 0, reached = 0, withMoment = 0, inWindow = 0, atWrite = 0;
};

} // namespace

int main(int argc, char** argv)
{
    fs::path binary, content;
    int kills = 10;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i], value = argv[i + 1];
        try
        {
            if (arg == "--binary")
                binary = value;
            else if (arg == "--content")
                content = value;
            else if (arg == "--kills")
                kills = std::stoi(value);
            else if (arg == "--seed")
                seed = static_cast<unsigned>(std::stoul(value));
            else
                return Usage("unknown option " + arg);
        }
        catch (const std::exception&)
        {
            return Usage("not a number: " + value);
        }
    }
    if (binary.empty() || argc % 2 == 0) return Usage("--binary is needed, and every option takes a value");

    const fs::path contentDir = boltworks::FindContentDirectory(content);
    auto index = boltworks::ContentIndex::Scan(contentDir);
    if (!index) return Usage(index.Error());
    std::vector<killtest::Level> levels;
    for (const std::string& scene : index.Value().SceneNames())
    {
        auto file = index.Value().LoadLevel(scene);
        if (!file) return Usage(file.Error());
        killtest::Level level{scene, {}};
        for (const boltworks::BoltData& bolt : file.Value().Bolts)
            level.bolts.push_back(bolt.Name);
        levels.push_back(std::move(level));
    }
    if (levels.empty()) return Usage(contentDir.string() + " has no levels");

    std::mt19937 rng(seed);
    const std::vector<killtest::Round> rounds = killtest::MakeRounds(levels, rng);
    harness::TempFolder work("boltworks-killtest");
    const fs::path data = work.Path() / "data", reference = work.Path() / "reference";
    const fs::path script = work.Path() / "script.jsonl", out = work.Path() / "out.jsonl",
                   err = work.Path() / "err.txt";
    const auto game =
        [&](const fs::path& dataDir, const std::string& start, const std::vector<std::string>& more)
    {
        // Levels start live: their opening stores nothing and would only make every round longer.
        std::vector<std::string> args = {binary.string(),
                                         "--headless",
                                         "--no-intro",
                                         "--data-dir",
                                         dataDir.string(),
                                         "--seed",
                                         std::to_string(seed),
                                         "--content",
                                         contentDir.string(),
                                         "--scene",
                                         start};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const auto fail = [&](int round, const std::string& why)
    {
        work.Keep();
        std::cerr << "boltworks: killtest: seed " << seed << ", round " << round << ": " << why
                  << "\n  the folder: " << work.Path().string() << "\n";
        return 1;
    };
    // What a start on `dataDir` finds stored, and whether the start was clean.
    const auto restart = [&](const fs::path& dataDir, const std::string& start, Json& found) -> std::string
    {
        const auto again = harness::Run(game(dataDir, start, {"--frames", "0"}), out, err);
        const std::string said = harness::ReadText(err);
        if (!again || again->exitCode != 0 || !said.empty()) return "the start was not clean:\n" + said;
        const std::vector<std::string> lines = harness::ReadLines(out);
        if (lines.size() != 1) return "the start printed no state line";
        found = Json::parse(lines[0], nullptr, false)["prefs"];
        return "";
    };

    {
        killtest::Reference setUp(game(data, levels.front().scene, {"--stream"}), err);
        killtest::SetUpPlayer(setUp);
        if (!setUp.Finish()) return fail(0, "setting up the player failed: " + setUp.Problem());
    }
    Json before;
    if (std::string problem = restart(data, levels.front().scene, before); !problem.empty())
        return fail(0, "reading the stored state failed: " + problem);
    std::map<std::string, KindTally> tallies;
    int midRun = 0;
    const auto began = Clock::now();
    for (int round = 1; round <= kills; ++round)
    {
        const killtest::Round& kind = rounds[static_cast<std::size_t>(round - 1) % rounds.size()];
        KindTally& tally = tallies[kind.name];
        ++tally.rounds;
        const std::string start = kind.start();

        // The reference run on a copy of the folder: the states the round passes through.
        harness::CopyFolder(data, reference);
        killtest::Reference ref(game(reference, start, {"--stream"}), err);
        ref.Do({{"do", "frames"}, {"count", 0}});
        const bool reached = kind.play(ref, start);
        if (!ref.Finish())
            return fail(round, std::string(kind.name) + ": the reference run failed: " + ref.Problem());
        tally.reached += reached;
        tally.withMoment += !ref.Windows().empty();
        std::vector<Json> existed = ref.Prefs();
        existed.push_back(before);

        // The same commands on the real folder, killed at the chosen point. The replay prints the state
        // line before that point and those after it (the lines before cost time and show nothing new);
        // the first must be the reference's (the game plays the same with the same seed and folder).
        const KillPoint kill = ChooseKill(ref, rng);
        tally.inWindow += kill.inWindow;
        tally.atWrite += kill.atWrite;
        {
            std::FILE* f = std::fopen(script.c_str(), "w");
            for (std::size_t i = 0; i < ref.Steps().size(); ++i)
                std::fprintf(f, "%s%s", ref.Steps()[i].c_str(),
                             i + 1 >= kill.lines ? "{\"do\":\"state\"}\n" : "");
            std::fclose(f);
        }
        auto child = harness::Child::StartPiped(game(data, start, {"--script", script.string()}), err, false);
        if (!child) return fail(round, "cannot start the game");
        if (kill.lines > 0)
        {
            std::string line;
            if (child->ReadLine(line, std::chrono::seconds(120)) != harness::LineRead::Line)
                return fail(round, std::string(kind.name) + ": the replay ended before state line " +
                                       std::to_string(kill.lines) + ": " + harness::ReadText(err));
            if (killtest::Comparable(Json::parse(line, nullptr, false)) != ref.Boards()[kill.lines - 1])
                return fail(round, std::string(kind.name) + ": state line " + std::to_string(kill.lines) +
                                       " of the replay differs from the reference run's");
        }
        std::this_thread::sleep_for(kill.delay);
        midRun += child->Kill().signal == SIGKILL;

        // A restart must find one of those states, and say nothing.
        Json found;
        if (std::string problem = restart(data, start, found); !problem.empty())
            return fail(round, std::string(kind.name) + ": after the kill " + problem);
        if (std::find(existed.begin(), existed.end(), found) == existed.end())
            return fail(round, std::string(kind.name) + ": killed after state line " +
                                   std::to_string(kill.lines) + " and " + std::to_string(kill.delay.count()) +
                                   " µs, the stored settings are " + found.dump() +
                                   ", a state the round never passed through");
        if (const std::string verdict = IntegrityCheck(platform::SettingsFileIn(data)); verdict != "ok")
            return fail(round, "the database's integrity check says: " + verdict);
        before = found;
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "killtest: %d rounds (seed %u) in %.1f s, %d killed mid-run; every restart found a state that "
        "existed, in a sound database\n",
        kills, seed, seconds, midRun);
    for (const killtest::Round& kind : rounds)
    {
        const KindTally& t = tallies[kind.name];
        if (t.withMoment == 0)
            std::printf("  %s: %d rounds, killed anywhere in them, %d in a frame that stores\n", kind.name,
                        t.rounds, t.atWrite);
        else
            std::printf(
                "  %s: %d rounds, %d reached their moment, %d kills in it, %d in a frame that stores\n",
                kind.name, t.rounds, t.reached, t.inWindow, t.atWrite);
    }
    // A kind of round that can no longer reach its moment tests nothing: the game or the round has changed.
    for (const killtest::Round& kind : rounds)
        if (const KindTally& t = tallies[kind.name]; t.rounds >= 2 && t.reached == 0)
            return fail(kills, std::string("no \"") + kind.name + "\" round reached its moment");
    return 0;
}
