// The menu and the interface automation contract through the real binary: a
// first start and a later start, the level strip as the state reports it,
// taps by button name, touches, and stored values a start must not reset.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/LevelControllerSO.h"
#include "platform/settings/Settings.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

namespace
{
// Both paths are macros set by the build, so the tests run the binary and the levels that the
// build names.
const fs::path Binary = BOLTWORKS_BINARY;
const fs::path Content = BOLTWORKS_TEST_CONTENT_DIR;

// What one run left behind: its exit code, the state lines parsed in the order printed, and the
// whole error output. The exit code is -1 when the process did not end by itself, for instance
// when a signal stopped it.
struct Outcome
{
    int exitCode = -1;
    std::vector<Json> states;
    std::string err;
};

// Each test has its own folder with the data, the script and both outputs. The data stays between
// runs within one test, so a second run starts from what the first one stored; the script and the
// outputs are written anew each time.
class MenuRun : public ::testing::Test
{
protected:
    // The test name and the process id keep tests that run side by side out of each other's
    // folders.
    fs::path dir =
        fs::temp_directory_path() /
        ("boltworks-menu-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));

    void SetUp() override
    {
        // An earlier process with the same id may have died before TearDown, and its stored
        // settings would turn a first start into a later one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Opens the same settings file the binary uses, afresh on each call, so a call after a run
    // reads what that run stored. Callers let the object go before they start the binary, so that
    // the two do not hold the file at once.
    std::unique_ptr<platform::Settings> Settings() const
    {
        return platform::Settings::Open(platform::SettingsFileIn(dir / "data"), std::cerr);
    }
    // A start after the first one: the shown level number and the place in the played order.
    void StoreLaterStart(int fakeLevel, int level) const
    {
        auto settings = Settings();
        // "#level" counts from 0 in the played order, while "#fake_level" is the number shown to
        // the player: 15 and 12 mean the sixteenth entry under the title "LEVEL 12".
        settings->SetInt("#first_game", 1);
        settings->SetInt("#fake_level", fakeLevel);
        settings->SetInt("#level", level);
        // The coins and the sound differ from the 1000 and 1 of a first start, so a start that
        // resets them is noticed. "#vibration" is left out for the same reason: it may not appear
        // later.
        settings->SetInt("#money", 350);
        settings->SetInt("#audio", 0);
    }

    // The binary with the test's data folder and `script` (one command a line) on a file.
    Outcome Boltworks(const std::vector<std::string>& script, std::vector<std::string> args = {"--headless"})
    {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the binary reads it.
        std::ofstream(dir / "script.jsonl") << [&]
        {
            std::string text;
            for (const std::string& line : script)
                text += line + "\n";
            return text;
        }();
        // The command goes through the shell, so each path and argument stands in single quotes
        // and may not contain one itself. Arguments given by a caller replace the default, so
        // "--headless" must be passed again where it is wanted.
        std::string command = "'" + Binary.string() + "' --seed 5 --data-dir '" + (dir / "data").string() +
                              "' --script '" + (dir / "script.jsonl").string() + "'";
        for (const std::string& arg : args)
            command += " '" + arg + "'";
        command += " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        Outcome run;
        // std::system returns a wait status and not the exit code, so the code is taken out only
        // if the process ended normally.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream out(dir / "out.txt");
        // Lines starting with "boltworks:" are messages and are skipped. Any other line counts as
        // a state; one that is not JSON becomes a discarded value instead of throwing, so it still
        // shows in the number of states.
        for (std::string line; std::getline(out, line);)
            if (line.rfind("boltworks:", 0) != 0) run.states.push_back(Json::parse(line, nullptr, false));
        std::ostringstream err;
        // Inserting an empty file sets the stream's fail bit, but str() still gives an empty
        // string, which is what a quiet run should report.
        err << std::ifstream(dir / "err.txt").rdbuf();
        run.err = err.str();
        return run;
    }
};

const std::string State = R"({"do":"state"})";
// std::to_string writes six decimals, so 2.6 becomes 2.600000, which JSON accepts.
std::string Wait(double seconds)
{
    return R"({"do":"wait","seconds":)" + std::to_string(seconds) + "}";
}
// The name goes in without escaping, so it may not hold quotes or backslashes.
std::string TapButton(const std::string& name)
{
    return R"({"do":"tap","button":")" + name + R"("})";
}

TEST_F(MenuRun, AFirstStartShowsOnlyTheLoadingScreenAndGoesIntoTheFirstLevel)
{
    // Both taps name buttons that exist but are disabled, so they do nothing and the run goes on;
    // a name the scene lacks would end it.
    std::vector<std::string> script = {State, TapButton("startButton"), TapButton("settingsButton")};
    // Thirty steps of 0.1 seconds cover the three seconds around the change of scene. With the
    // state before them that makes 31 lines.
    for (int i = 0; i < 30; ++i)
        script.insert(script.end(), {Wait(0.1), State});
    const Outcome run = Boltworks(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 31u);
    const Json& first = run.states.front();
    EXPECT_EQ(first["scene"], "Main Menu");
    // The whole object is compared, so this also fails if the start stores a key that is not
    // listed, such as "#first_game" too early.
    EXPECT_EQ(first["prefs"], (Json{{"#ability_AddSlot", 1},
                                    {"#audio", 1},
                                    {"#fake_level", 1},
                                    {"#money", 1000},
                                    {"#vibration", 1}}));
    EXPECT_EQ(first["ui"]["labels"]["moneyText"], "1000");
    EXPECT_EQ(first["ui"]["labels"]["previews[0].Text"], "1");
    EXPECT_EQ(first["ui"]["labels"]["previews[1].Text"], "2");
    EXPECT_EQ(first["ui"]["groups"]["loadScreen"], (Json{{"alpha", 1.0}, {"blocksInput", true}}));
    std::string last = "Main Menu";
    for (const Json& state : run.states)
    {
        // Once the level has loaded, the menu's names are gone from the state, so the checks below
        // hold only up to the first line of another scene.
        if (state["scene"] != "Main Menu") break;
        EXPECT_EQ(state["ui"]["groups"]["menuScreen"]["blocksInput"], false) << state["time"];
        EXPECT_EQ(state["ui"]["buttons"]["startButton"]["enabled"], false) << state["time"];
        EXPECT_EQ(state["ui"]["groups"]["settingsScreen"]["alpha"], 0.0) << "the taps did nothing";
        EXPECT_FALSE(state["prefs"].contains("#first_game"));
    }
    const Json& end = run.states.back();
    EXPECT_EQ(end["scene"], "Level 1");
    EXPECT_EQ(end["prefs"]["#first_game"], 1);
    EXPECT_EQ(end["ui"]["labels"]["screwText"], "9/9") << "the level's interface reports itself too";
    EXPECT_FALSE(end["ui"]["buttons"].contains("startButton")) << "the menu's buttons went with it";
    EXPECT_TRUE(end["ui"]["buttons"].contains("pauseButton"));
}

TEST_F(MenuRun, ALaterStartShowsTheStripWithTheHardPicturesAndStartsTheCurrentLevelOnce)
{
    // "#level" 15 is Level 16 of the shipped list, which is hard, as is Level 20 four entries on.
    StoreLaterStart(12, 15);
    const Outcome run = Boltworks(
        {Wait(2.6), State, TapButton("startButton"), State, TapButton("startButton"), Wait(0.3), State});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u);
    const Json& menu = run.states[0]["ui"];
    EXPECT_EQ(run.states[0]["scene"], "Main Menu");
    EXPECT_EQ(menu["groups"]["menuScreen"]["blocksInput"], true);
    EXPECT_EQ(menu["groups"]["loadScreen"]["blocksInput"], false);
    // Cell i shows the number 12 + i but takes its picture from entry 15 + i of the list: cell 0
    // is Level 16, hard and current, and cell 4 is Level 20, hard.
    const std::vector<std::string> backs = {"hardCurrentLevel", "level", "level", "level", "hardLevel"};
    for (int i = 0; i < 5; ++i)
    {
        const std::string cell = "previews[" + std::to_string(i) + "]";
        EXPECT_EQ(menu["labels"][cell + ".Text"], std::to_string(12 + i));
        EXPECT_EQ(menu["images"][cell + ".Back"]["sprite"], backs[std::size_t(i)]) << cell;
    }
    EXPECT_EQ(menu["images"]["playButton"]["sprite"], "hardPlay");
    EXPECT_EQ(menu["images"]["rays"]["sprite"], "hardRays");
    EXPECT_EQ(menu["objects"]["hardPlate"], true);
    EXPECT_EQ(menu["labels"]["playText"], "LEVEL 12");
    EXPECT_EQ(menu["labels"]["moneyText"], "350");
    EXPECT_EQ(menu["objects"]["audioOn"], false);
    const Json& start = menu["buttons"]["startButton"];
    EXPECT_EQ(start["shown"], true);
    EXPECT_EQ(start["enabled"], true);
    EXPECT_GT(start["x"].get<double>(), 200.0);
    EXPECT_LT(start["y"].get<double>(), 300.0) << "the start button sits low on the screen";

    // The tap takes the menu's input away at once; the level comes 0.25 s after it, once.
    EXPECT_EQ(run.states[1]["scene"], "Main Menu");
    EXPECT_EQ(run.states[1]["ui"]["buttons"]["startButton"]["enabled"], false);
    EXPECT_EQ(run.states[2]["scene"], "Level 16");
    EXPECT_EQ(run.states[2]["prefs"]["#level"], 15);
    EXPECT_EQ(run.states[2]["prefs"]["#money"], 350);
}

TEST_F(MenuRun, ProgressAdvancedByTheSequenceSurvivesARestart)
{
    StoreLaterStart(1, 0);
    {
        // A won level asks the sequence for the next one, on the same stored settings.
        auto settings = Settings();
        // Two entries are enough: from place 0 the sequence moves to place 1, "Level 2", and the
        // shown number goes from 1 to 2. The enclosing block ends before the run, which closes the
        // settings so that the binary reads the stored result.
        std::vector<boltworks::LevelData> levels(2);
        levels[0].SceneName = "Level 1";
        levels[1].SceneName = "Level 2";
        boltworks::LevelControllerSO sequence(levels);
        platform::Random random(1);
        EXPECT_EQ(sequence.GetNextLevel(*settings, random), "Level 2");
    }
    const Outcome run = Boltworks({Wait(2.6), State, TapButton("startButton"), Wait(0.3), State});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 2u);
    EXPECT_EQ(run.states[0]["ui"]["labels"]["playText"], "LEVEL 2");
    EXPECT_EQ(run.states[1]["scene"], "Level 2");
    EXPECT_EQ(run.states[1]["prefs"]["#fake_level"], 2);
}

TEST_F(MenuRun, StartsAfterTheFirstNeverResetCoinsSoundOrTheLevelNumber)
{
    StoreLaterStart(9, 2);
    // Both starts use the same stored data, the second through a real window, so the values must
    // outlast two runs in a row.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless"},
          std::vector<std::string>{"--screenshot", (dir / "shot.png").string(), "--after", "0.1"}})
    {
        SCOPED_TRACE(args.front());
        const Outcome run = Boltworks({Wait(0.5)}, args);
        // Only this exit code together with a message about the window counts as a machine without
        // a display; any other failure reaches the assertion below. The headless start comes
        // first, so its checks are done before a skip ends the test.
        if (args.front() == "--screenshot" && run.exitCode == 1 &&
            run.err.find("window") != std::string::npos)
            GTEST_SKIP() << "no GL context can be made here: " << run.err;
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto settings = Settings();
        EXPECT_EQ(settings->GetInt("#money"), 350);
        EXPECT_EQ(settings->GetInt("#audio"), 0);
        EXPECT_EQ(settings->GetInt("#fake_level"), 9);
        EXPECT_EQ(settings->GetInt("#level"), 2);
        EXPECT_FALSE(settings->HasKey("#vibration"));
    }
}

TEST_F(MenuRun, StoredProgressThatNoLongerFitsIsMendedAndTheMenuStartsARealLevel)
{
    StoreLaterStart(30, 99);
    Settings()->SetInt("#all_open", 1);
    // Holds one of each kind of bad entry: an empty name, a path, a repeated "Level 3" and an
    // unknown "Level 999". What remains is Level 3 and Level 1, in that order.
    Settings()->SetString("#levels", "Level 3,,../levels/level-01,Level 3,Level 999,Level 1");
    const Outcome run = Boltworks({Wait(2.6), TapButton("startButton"), Wait(0.3), State});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u);
    const Json& prefs = run.states[0]["prefs"];
    // The stored order is kept where it names real levels; the rest of the list follows it, and the
    // level past the end becomes the last one.
    const std::string levels = prefs["#levels"].get<std::string>();
    EXPECT_EQ(levels.rfind("Level 3,Level 1,Level 2,Level 4,Level 5,Level 6", 0), 0u) << levels;
    // The number of commas is one less than the number of names, which is the place of the last
    // one counted from 0: four names have three commas and end at place 3.
    EXPECT_EQ(prefs["#level"], std::count(levels.begin(), levels.end(), ','));
    EXPECT_EQ(run.states[0]["scene"], levels.substr(levels.rfind(',') + 1));
}

TEST_F(MenuRun, ANameTheRunningSceneLacksStopsTheRunWithOneLine)
{
    StoreLaterStart(1, 0);
    struct Case
    {
        std::string line;
        std::string message;
    };
    for (const Case& c :
         {Case{TapButton("pauseButton"),
               R"("tap": the running scene "Main Menu" has no button called "pauseButton")"},
          Case{R"({"do":"type","field":"passwordText","text":"x"})",
               R"("type": the running scene "Main Menu" has no text field called "passwordText")"}})
    {
        const Outcome run = Boltworks({State, c.line, State});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.states.size(), 1u) << "the commands before it ran";
        EXPECT_THAT(run.err, HasSubstr("script.jsonl:2: " + c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST_F(MenuRun, ATouchOnABoltTakesItsScrewAndLiftingItEndsThePress)
{
    const std::string level = (Content / "levels" / "level-01.json").string();
    // The first run only finds out where the bolt lies on the screen. The second uses the same
    // level, seed and arguments, so the bolt is at the same point when the touch comes.
    const Outcome look = Boltworks({State}, {"--headless", "--no-intro", "--level", level});
    ASSERT_EQ(look.exitCode, 0) << look.err;
    const Json& bolt = look.states[0]["level"]["bolts"][0];
    const std::string at = "[[" + std::to_string(bolt["screen"][0].get<double>()) + "," +
                           std::to_string(bolt["screen"][1].get<double>()) + "]]";
    // Each touches command gives all the fingers on the screen at that moment, so the empty list
    // lifts the one put down before.
    const Outcome run = Boltworks(
        {R"({"do":"touches","points":)" + at + "}", R"({"do":"touches","points":[]})", Wait(1.0), State},
        {"--headless", "--no-intro", "--level", level});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.states[0]["level"]["bolts"][0]["screws"].size() + 1, bolt["screws"].size());
    EXPECT_EQ(run.states[0]["level"]["screws"]["current"], 8);
}

} // namespace
