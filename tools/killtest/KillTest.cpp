// The kill test: plays scripted games that write the stored settings, kills the
// game with SIGKILL at a random moment of each, and checks on restart that the
// stored progress is a state that existed and that the database opens clean.
//
//   boltworks_killtest --binary PATH [--kills N] [--seed S] [--content DIR]
//
// Every round writes a fresh script: stored writes (coins, level, stock, flags,
// the level order) mixed with play, a state line after every command. A
// reference run of the script on a copy of the data folder lists every stored
// state the script passes through; the same script on the real data folder is
// then killed at a random moment, and the game started again on that folder
// must report one of those states, with nothing on stderr. The folder carries
// over to the next round, as a player's would.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ContentIndex.h"
#include "platform/settings/Settings.h"
#include "tools/harness/Process.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace
{

using Rng = std::mt19937;

int Uniform(Rng& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

struct Level
{
    std::string scene;
    std::vector<std::string> bolts;
};

// The moves a round's script is made of, one row each: stored writes the way the game's own operations
// make them, and play. Purchases and rewards become rows here once their screens can be scripted.
class Script
{
public:
    Script(const std::vector<Level>& levels, Rng& rng) : levels_(levels), rng_(rng)
    {
        moves_ = {
            {"coins", 20, [this] { Set("#money", Uniform(rng_, 0, 100'000)); }},
            {"level", 8, [this] { Set("#level", Uniform(rng_, 0, static_cast<int>(levels_.size()) - 1)); }},
            {"level number", 8, [this] { Set("#fake_level", ++fakeLevel_); }},
            {"stock", 15,
             [this]
             {
                 static const char* const stock[] = {"#ability_AddSlot", "#ability_Recolor",
                                                     "#ability_Magnet"};
                 Set(stock[Uniform(rng_, 0, 2)], Uniform(rng_, 0, 9));
             }},
            {"flag", 6,
             [this]
             {
                 static const char* const flags[] = {"#first_game", "#tutorial_1", "#tutorial_2",
                                                     "#tutorial_3", "#tutorial_4", "#all_open"};
                 Set(flags[Uniform(rng_, 0, 5)], 1);
             }},
            {"switch", 6,
             [this] { Set(Uniform(rng_, 0, 1) ? "#audio" : "#vibration", Uniform(rng_, 0, 1)); }},
            {"order", 5, [this] { Order(); }},
            {"tap", 20, [this] { Tap(); }},
            {"wait", 12,
             [this] {
                 Add({{"do", "wait"}, {"seconds", Uniform(rng_, 1, 30) / 100.0}});
             }},
        };
        for (const Move& m : moves_)
            weights_ += m.weight;
    }

    /// The start scene and the lines of one round's script.
    std::string Make(int moves, std::vector<Json>& lines)
    {
        lines_ = &lines;
        level_ = &levels_[static_cast<std::size_t>(Uniform(rng_, 0, static_cast<int>(levels_.size()) - 1))];
        for (int i = 0; i < moves; ++i)
        {
            int pick = Uniform(rng_, 1, weights_);
            for (const Move& m : moves_)
                if ((pick -= m.weight) <= 0)
                {
                    m.make();
                    break;
                }
        }
        return level_->scene;
    }

private:
    struct Move
    {
        const char* name;
        int weight;
        std::function<void()> make;
    };

    void Add(Json command) { lines_->push_back(std::move(command)); }
    void Set(const std::string& key, int value) { Add({{"do", "set"}, {"key", key}, {"int", value}}); }
    void Order()
    {
        std::vector<std::string> names;
        for (const Level& l : levels_)
            names.push_back(l.scene);
        std::shuffle(names.begin(), names.end(), rng_);
        std::string text;
        for (const std::string& n : names)
            text += (text.empty() ? "" : ",") + n;
        Add({{"do", "set"}, {"key", "#levels"}, {"string", text}});
    }
    void Tap()
    {
        if (level_->bolts.empty()) return;
        Add({{"do", "tap"},
             {"bolt", level_->bolts[static_cast<std::size_t>(
                          Uniform(rng_, 0, static_cast<int>(level_->bolts.size()) - 1))]}});
    }

    const std::vector<Level>& levels_;
    Rng& rng_;
    std::vector<Move> moves_;
    int weights_ = 0;
    int fakeLevel_ = 1;
    const Level* level_ = nullptr;
    std::vector<Json>* lines_ = nullptr;
};

void CopyFolder(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::create_directories(to);
    if (fs::exists(from)) fs::copy(from, to, fs::copy_options::recursive);
}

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
    std::vector<Level> levels;
    for (const std::string& scene : index.Value().SceneNames())
    {
        auto file = index.Value().LoadLevel(scene);
        if (!file) return Usage(file.Error());
        Level level{scene, {}};
        for (const boltworks::BoltData& bolt : file.Value().Bolts)
            level.bolts.push_back(bolt.Name);
        levels.push_back(std::move(level));
    }
    if (levels.empty()) return Usage(contentDir.string() + " has no levels");

    Rng rng(seed);
    Script scripts(levels, rng);
    harness::TempFolder work("boltworks-killtest");
    const fs::path data = work.Path() / "data", reference = work.Path() / "reference";
    const fs::path script = work.Path() / "script.jsonl", out = work.Path() / "out.jsonl",
                   err = work.Path() / "err.txt";
    const auto game = [&](const fs::path& dataDir, const std::string& start, bool withScript)
    {
        std::vector<std::string> args = {
            binary.string(),      "--headless", "--data-dir",        dataDir.string(), "--seed",
            std::to_string(seed), "--content",  contentDir.string(), "--scene",        start};
        if (withScript)
            args.insert(args.end(), {"--script", script.string()});
        else
            args.insert(args.end(), {"--frames", "0"});
        return args;
    };
    const auto fail = [&](int round, const std::string& why)
    {
        work.Keep();
        std::cerr << "boltworks: killtest: seed " << seed << ", round " << round << ": " << why
                  << "\n  the folder: " << work.Path().string() << "\n";
        return 1;
    };

    int midRun = 0;
    for (int round = 1; round <= kills; ++round)
    {
        std::vector<Json> lines;
        const std::string start = scripts.Make(Uniform(rng, 20, 60), lines);
        {
            std::FILE* f = std::fopen(script.c_str(), "w");
            std::fprintf(f, "{\"do\":\"state\"}\n");
            for (const Json& line : lines)
                std::fprintf(f, "%s\n{\"do\":\"state\"}\n", line.dump().c_str());
            std::fclose(f);
        }

        // The states the script passes through, from a run on a copy of the folder. What is stored
        // before it starts is one of them: a kill before the first frame's own writes (the level
        // sequence mending or shuffling its order) leaves the folder as it was.
        CopyFolder(data, reference);
        std::vector<Json> existed;
        const auto before = harness::Run(game(reference, start, false), out, err);
        if (!before || before->exitCode != 0)
            return fail(round, "reading the stored state failed: " + harness::ReadText(err));
        for (const std::string& line : harness::ReadLines(out))
            existed.push_back(Json::parse(line, nullptr, false)["prefs"]);
        const auto began = Clock::now();
        const auto ref = harness::Run(game(reference, start, true), out, err);
        const auto took = Clock::now() - began;
        if (!ref || ref->exitCode != 0)
            return fail(round, "the reference run failed: " + harness::ReadText(err));
        for (const std::string& line : harness::ReadLines(out))
            existed.push_back(Json::parse(line, nullptr, false)["prefs"]);
        if (existed.size() != lines.size() + 2)
            return fail(round,
                        "the reference run printed " + std::to_string(existed.size() - 1) + " state lines");

        // The same run on the real folder, killed somewhere between its start and its end.
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(
            took * std::uniform_real_distribution<double>(0.0, 1.0)(rng));
        auto child = harness::Child::Start(game(data, start, true), out, err);
        if (!child) return fail(round, "cannot start the game");
        std::this_thread::sleep_for(delay);
        const harness::Ending ending = child->Kill();
        midRun += ending.signal == SIGKILL;

        // A restart must find one of those states, and say nothing.
        const auto again = harness::Run(game(data, start, false), out, err);
        const std::string said = harness::ReadText(err);
        if (!again || again->exitCode != 0 || !said.empty())
            return fail(round, "the restart after the kill was not clean:\n" + said);
        const std::vector<std::string> restart = harness::ReadLines(out);
        if (restart.size() != 1) return fail(round, "the restart printed no state line");
        const Json found = Json::parse(restart[0], nullptr, false)["prefs"];
        if (std::find(existed.begin(), existed.end(), found) == existed.end())
            return fail(round, "after the kill the stored settings are " + found.dump() +
                                   ", a state the script never passed through");
        if (const std::string verdict = IntegrityCheck(platform::SettingsFileIn(data)); verdict != "ok")
            return fail(round, "the database's integrity check says: " + verdict);
    }
    std::printf("killtest: %d rounds (seed %u), %d killed mid-run; every restart found a state that existed, "
                "in a sound database\n",
                kills, seed, midRun);
    return 0;
}
