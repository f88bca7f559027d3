// The headless automation mode, through the real binary: scripts and command lines that must be
// refused before anything runs, and a scripted run of a real level checked through its state lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryFixture.h"
#include "tools/harness/Process.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{
using namespace binary_test;
// Drives the game as a child process: each test hands it command-line arguments and usually a
// script of JSON commands, then judges it by its exit code, its standard error, its state lines
// and the settings left on disk. The refusal tests store known progress first and compare it after
// each run, so a write that slips out before the refusal shows. The board test works out its
// expected values from the shipped level file, while the win and loss tests fix theirs, so editing
// those levels can break them. The streamed test starts the process itself, because the fixture's
// runner reads output only until the process ends and cannot hold a conversation.
class Automation : public BinaryTest
{
};

// Starts the binary once per table entry. The checks in the loop are EXPECTs, so one failing case
// does not hide the later ones, and the streamed bad line tells which entry failed.
TEST_F(Automation, MalformedScriptsAreRefusedWholeWithTheirLine)
{
    struct Case
    {
        // Goes into the script without its line end, which the loop adds. It must hold no real
        // line feed, or the script's line count shifts; the \n inside the raw strings is a
        // backslash and a letter that the JSON reader decodes.
        std::string badLine;
        // Looked for as a substring, so an entry may stop early, as the list of commands does
        // after "wait, frames, tap".
        std::string message;
    };
    // Limit cases sit just past the edge: 11 points against 10, 2160001 frames against 2160000
    // (36000 seconds at 60 frames each), 65537 bytes against 65536, and a key of "#" plus 64
    // letters, 65 bytes against 64. The nested entry has 41 opening and 41 closing brackets, so it
    // is balanced and can be refused only for what it holds, not for broken syntax. 1e400 is legal
    // JSON but too big for a double, hence a message of its own.
    const std::vector<Case> cases = {
        {R"({"do":"wait","seconds":1)", "not valid JSON"},
        {R"(["state"])", R"(expected a JSON object such as {"do":"state"}, got an array)"},
        {R"({"seconds":1})", R"(missing "do"; expected one of wait, frames, tap)"},
        {R"({"do":"jump"})", R"(unknown command "jump"; expected one of wait, frames, tap)"},
        {R"({"do":"wait"})", R"("wait" needs "seconds": a number of seconds from 0 to 36000)"},
        {R"({"do":"wait","seconds":-0.5})",
         R"("seconds" of "wait": expected a number of seconds from 0 to 36000, got -0.5)"},
        {R"({"do":"wait","seconds":"1"})",
         R"("seconds" of "wait": expected a number of seconds from 0 to 36000, got "1")"},
        {R"({"do":"wait","second":1})", R"("wait" takes no field "second"; it takes seconds)"},
        {R"({"do":"frames","count":2.5})",
         R"("count" of "frames": expected a whole number of frames from 0 to 2160000)"},
        {R"({"do":"tap","bolt":"B1","x":10,"y":10})",
         R"("tap" needs either "bolt" (a bolt's name), "button" (an interface button's name) or both "x" and "y")"},
        {R"({"do":"tap","button":"startButton","bolt":"B1"})", R"("tap" needs either "bolt")"},
        {R"({"do":"type","field":"passwordText"})", R"("type" needs "text": the field's new text)"},
        {R"({"do":"type","field":"passwordText","text":5})", R"("text" of "type": expected a string, got 5)"},
        {R"({"do":"touches","points":[[1,2],[3]]})",
         R"("points" of "touches": expected an array of at most 10 points [x, y] in screen pixels)"},
        {R"({"do":"touches","points":[[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]})",
         R"("points" of "touches": expected an array of at most 10 points)"},
        {R"({"do":"move","x":10})", R"("move" needs "y")"},
        {R"({"do":"set","key":"money","int":1})",
         R"("key" of "set": expected a stored key starting with "#")"},
        {R"({"do":"set","key":"#money","int":"500"})",
         R"("int" of "set": expected a whole number from -2147483648 to 2147483647, got "500")"},
        {R"({"do":"set","key":"#money"})", R"("set" needs one value: "int" (a whole number) or "string")"},
        // Numbers beyond the range of doubles, nesting, and names that would break the message's line.
        {R"({"do":"wait","seconds":1e400})", "seconds: expected a number, got 1e400"},
        {R"({"do":"frames","count":-1e400})", "count: expected a number, got -1e400"},
        {R"({"do":"set","key":"#money","int":1e400})", "int: expected a number, got 1e400"},
        // Bounded: ten hours of frames, pixels within twice the largest screen, 32-bit stored values.
        {R"({"do":"wait","seconds":36000.5})",
         R"("seconds" of "wait": expected a number of seconds from 0 to 36000, got 36000.5)"},
        {R"({"do":"frames","count":2160001})",
         R"("count" of "frames": expected a whole number of frames from 0 to 2160000, got 2160001)"},
        {R"({"do":"tap","x":1e30,"y":10})",
         R"("x" of "tap": expected a number of screen pixels from -16384 to 16384 (origin bottom-left), got 1e+30)"},
        {R"({"do":"move","x":10,"y":-16385})", R"("y" of "move": expected a number of screen pixels from -16384)"},
        {R"({"do":"set","key":"#money","int":2147483648})",
         R"("int" of "set": expected a whole number from -2147483648 to 2147483647, got 2147483648)"},
        {"[" + std::string(40, '[') + std::string(41, ']'), "[0][0][0][0]"},
        {R"({"do":"wait","\n":6})", R"("wait" takes no field "\n"; it takes seconds)"},
        {R"({"do":"tap","bolt":"B1\nboltworks: forged"})",
         R"("bolt" of "tap": expected a bolt's name without control characters)"},
        {R"({"do":"set","key":"#levels","string":")" + std::string(65537, '1') + "\"}",
         R"("string" of "set": expected a string of at most 65536 bytes, got one of 65537)"},
        {R"({"do":"set","key":"#)" + std::string(64, 'k') + R"(","int":1})",
         R"("key" of "set": expected a stored key starting with "#" (such as "#money") of at most 64 bytes)"},
    };
    StoreProgress();
    // Taken once for all cases: if one run did write, the cases after it would fail too, so look
    // at the first failure.
    const auto before = Stored();
    for (const Case& c : cases)
    {
        // Good lines (a write among them), a comment and a blank line come first; the bad one is line 5.
        const std::string script = "{\"do\":\"set\",\"key\":\"#money\",\"int\":500}\n"
                                   "# a comment\n"
                                   "\n"
                                   "{\"do\":\"frames\",\"count\":2}\n" +
                                   c.badLine + "\n{\"do\":\"state\"}\n";
        // The level is a good one, leaving the bad line as the only reason to refuse. Each pass
        // overwrites the same script.jsonl in the test's folder.
        const RunResult r = Boltworks({"--level", FirstLevelFile()}, script);
        EXPECT_EQ(r.exitCode, 2) << c.badLine;
        EXPECT_THAT(r.err, StartsWith("boltworks: " + (dir_ / "script.jsonl").string() + ":5: "))
            << c.badLine;
        EXPECT_THAT(r.err, HasSubstr(c.message)) << c.badLine;
        // Exactly one line of error. The bolt name with a line feed before "boltworks: forged"
        // would produce a second one if it were printed as it stands.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The script ends with a state command, so an empty list shows that the good lines around
        // the bad one did not run either.
        EXPECT_TRUE(r.states.empty()) << c.badLine;
        EXPECT_EQ(Stored(), before) << c.badLine;
    }
}

// The table fixes two exit codes: 2 for a command line or script file that cannot be accepted as
// written, 1 for well-formed input naming a scene, level, folder or bolt that is missing or cannot
// be used.
TEST_F(Automation, BadCommandLinesAndMissingNamesAreRefusedBeforeAnythingRuns)
{
    // Cut off after "settings":, so it is a file that exists and opens but does not parse.
    const std::string broken = Write("broken.json", R"({"name": "Level 9", "settings": )").string();
    // Passed in every case, even where the arguments alone are at fault, so there is always a
    // write that the refusal has to hold back.
    const std::string script = "{\"do\":\"set\",\"key\":\"#money\",\"int\":500}\n";
    struct Case
    {
        std::vector<std::string> args;
        std::string scriptTail;
        int exitCode;
        std::string message;
    };
    // The oversized script is 4 << 20 = 4194304 '#' characters after the set line, which takes it
    // over the limit of 4194304 bytes. A line of '#' is a comment, so its size is the only thing
    // to refuse.
    const std::vector<Case> cases = {
        {{"--bogus"}, "", 2, "boltworks: unknown argument \"--bogus\""},
        {{"--seed"}, "", 2, "boltworks: --seed needs a whole number"},
        {{"--msaa", "3"}, "", 2, "boltworks: --msaa expects 0, 2, 4, 8 or 16 samples, got \"3\""},
        {{"--scene", "Level 1", "--level", FirstLevelFile()},
         "",
         2,
         "boltworks: give one of --scene and --level"},
        {{"--scene", "Level 99"}, "", 1, "boltworks: no scene is called \"Level 99\""},
        {{"--level", broken}, "", 1, "boltworks: " + broken + ": not valid JSON"},
        {{"--level", Content.string()},
         "",
         1,
         "boltworks: " + Content.string() + ": is a folder; --level expects a level file"},
        {{"--screenshot", "shot.jpg"},
         "",
         2,
         "boltworks: --screenshot writes PNG images: give a file name ending in .png"},
        {{"--content", (dir_ / "nowhere").string()}, "", 1, "cannot list the level folder"},
        {{"--level", FirstLevelFile()},
         R"({"do":"load","scene":"Level 99"})",
         1,
         ":2: \"load\": no scene is called \"Level 99\""},
        {{"--level", FirstLevelFile()}, std::string(4 << 20, '#'), 2, "cannot be read (larger than 4194304 bytes)"},
        {{"--level", FirstLevelFile()},
         R"({"do":"tap","bolt":"NoSuchBolt"})",
         1,
         ":2: \"tap\": no level has a bolt called \"NoSuchBolt\""},
    };
    StoreProgress();
    const auto before = Stored();
    for (const Case& c : cases)
    {
        const RunResult r = Boltworks(c.args, script + c.scriptTail + "\n");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.states.empty()) << c.message;
        EXPECT_EQ(Stored(), before) << c.message;
    }
}

// A hostile file in the level folder is reported with a warning, and a script that taps a bolt (so
// reads every level of the index to check the name) still runs.
TEST_F(Automation, AHostileLevelInTheFolderIsReportedAndTheScriptRuns)
{
    // A content folder of the test's own, so the broken level never touches the shipped ones.
    const fs::path content = dir_ / "content";
    fs::create_directories(content / "levels");
    // Links rather than copies; the clean-up removes the links and not what they point to. A link
    // keeps its target as written, so this relies on Content being an absolute path.
    for (const char* shared : {"colors.json", "sounds.json", "sounds", "debug.json"})
        if (fs::exists(Content / shared)) fs::create_symlink(Content / shared, content / shared);
    std::ofstream(content / "levels.json")
        << R"({"levels": [{"scene": "Level 1", "file": "level-01.json", "icon": "level-01.png"},
                          {"scene": "Level 2", "file": "level-02.json", "icon": "level-02.png"}]})";
    fs::copy_file(FirstLevelFile(), content / "levels" / "level-01.json");
    // 300000 brackets opened and closed: valid JSON whose only trouble is its depth. A reader that
    // calls itself once per bracket would need 300000 nested calls.
    std::ofstream(content / "levels" / "level-02.json")
        << "{\"name\": \"Level 2\", \"tutorial\": " << std::string(300000, '[') << std::string(300000, ']')
        << "}";
    const RunResult r = Boltworks({"--content", content.string(), "--scene", "Level 1"},
                                  "{\"do\":\"tap\",\"bolt\":\"PlateTopLeft\"}\n{\"do\":\"state\"}\n");
    // The broken level is not the one being played, so it costs a warning and not the run.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.states.size(), 1u);
    // Of the warnings (the icons this folder lacks among them), one line names the broken level, and
    // says what is wrong with it.
    std::vector<std::string> aboutIt;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.find("level-02.json") != std::string::npos) aboutIt.push_back(line);
    // Guards the index below, and checks that the broken file is reported once, however often it
    // is read.
    ASSERT_EQ(aboutIt.size(), 1u) << r.err;
    EXPECT_THAT(aboutIt[0], StartsWith("boltworks: warning: " + (content / "levels" / "level-02.json").string() +
                                       ": tutorial[0][0][0]"));
}

// A streamed run answers each line before the next one is written (a bot reads the state to choose its
// next move); a bad line stops it with its own line number after the lines before it have run.
TEST_F(Automation, AStreamedRunAnswersEachLineAsItArrives)
{
    // Standard error goes to a file, so only state lines arrive on the pipe that ReadLine waits
    // on.
    auto game =
        harness::Child::StartPiped({Binary.string(), "--headless", "--stream", "--data-dir", data_.string(),
                                    "--content", Content.string(), "--scene", "Level 1"},
                                   dir_ / "stderr.txt", true);
    ASSERT_TRUE(game.has_value());
    // Sends `lines` and waits up to a minute for one line back. Each call must hold exactly one
    // state command: with none it times out, with two the spare answer would be read by the next
    // call. It uses EXPECT because gtest's ASSERT macros need a function returning void.
    const auto answer = [&](const std::string& lines)
    {
        std::string line;
        EXPECT_TRUE(game->Send(lines));
        EXPECT_EQ(game->ReadLine(line, std::chrono::seconds(60)), harness::LineRead::Line);
        return Json::parse(line, nullptr, false);
    };
    const Json first = answer("{\"do\":\"state\"}\n");
    EXPECT_EQ(first["frame"], 1);
    // The first answer came while the game waited for more: the next lines can depend on it.
    const Json second = answer("{\"do\":\"set\",\"key\":\"#money\",\"int\":321}\n# a comment\n\n"
                               "{\"do\":\"frames\",\"count\":3}\n{\"do\":\"state\"}\n");
    // Frame 1 plus the three asked for; the set, the comment and the blank line take no frames.
    EXPECT_EQ(second["frame"], 4);
    EXPECT_EQ(second["prefs"]["#money"], 321);
    ASSERT_TRUE(game->Send("{\"do\":\"wait\",\"second\":1}\n{\"do\":\"state\"}\n"));
    std::string line;
    // The end of the output, not another line, is expected here; a line that does arrive is
    // printed with the failure.
    EXPECT_EQ(game->ReadLine(line, std::chrono::seconds(60)), harness::LineRead::End) << line;
    // Waits for the exit before reading stderr.txt, so the file is complete by then.
    const harness::Ending ending = game->Wait();
    EXPECT_EQ(ending.exitCode, 2);
    const std::string err = ReadFile(dir_ / "stderr.txt");
    EXPECT_THAT(err, StartsWith("boltworks: <stdin>:7: \"wait\" takes no field \"second\""));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // The end of the input ends the run; --stream takes its commands from nowhere else.
    auto ended =
        harness::Child::StartPiped({Binary.string(), "--headless", "--stream", "--data-dir", data_.string(),
                                    "--content", Content.string(), "--scene", "Level 1"},
                                   dir_ / "stderr.txt", true);
    ASSERT_TRUE(ended.has_value());
    // Nothing was sent, so an empty input counts as a successful run.
    ended->CloseInput();
    EXPECT_EQ(ended->Wait().exitCode, 0);
    // The helper adds --headless and --script by itself, which makes this the forbidden pair of
    // --stream and --script.
    const RunResult both = Boltworks({"--stream", "--level", FirstLevelFile()}, "{\"do\":\"state\"}\n");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_THAT(both.err, HasSubstr("--stream runs headless without --script"));
}

// With no script argument the helper leaves out --script altogether; the one state line comes
// without any state command.
TEST_F(Automation, WithoutAScriptRunsSixtyFramesAndReportsOnce)
{
    const RunResult r = Boltworks({"--level", FirstLevelFile()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.states[0]["frame"], 60);
    EXPECT_EQ(r.states[0]["scene"], "Level 1");
}

// Plays the first shipped level: the board as set up from the file, then one tap on its first bolt.
TEST_F(Automation, ScriptedRunOfARealLevelReportsItsBoard)
{
    // The expected board comes from the file the game loads, so the test follows changes to the
    // level's screws and slots.
    const Json file = Json::parse(ReadFile(FirstLevelFile()));
    std::size_t screws = 0;
    for (const Json& bolt : file["bolts"])
        screws += bolt["screws"].size();
    const int openSlots = file["settings"]["OpenSlots"];
    const int openWaitSlots = file["settings"]["OpenWaitSlots"];
    const std::string firstBolt = file["bolts"][0]["name"];
    std::vector<std::string> firstBoltLeft = file["bolts"][0]["screws"];
    // The last entry of a bolt's list is its outermost screw, the one a tap removes. The first
    // bolt must have at least one screw, as pop_back on an empty vector is undefined.
    firstBoltLeft.pop_back();

    // Live from the first frame; the first bolt is the one the level's tutorial marks, and the tap
    // takes one screw through it.
    const RunResult r = Boltworks({"--level", FirstLevelFile(), "--seed", "7", "--no-intro"},
                                  "{\"do\":\"set\",\"key\":\"#money\",\"int\":500}\n"
                                  "{\"do\":\"set\",\"key\":\"#audio\",\"int\":1}\n"
                                  "{\"do\":\"state\"}\n"
                                  "{\"do\":\"tap\",\"bolt\":\"" +
                                      firstBolt +
                                      "\"}\n"
                                      "{\"do\":\"wait\",\"seconds\":1}\n"
                                      "{\"do\":\"state\"}\n"
                                      "{\"do\":\"quit\"}\n"
                                      "{\"do\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Three state commands are in the script, but the one after quit must not be answered.
    ASSERT_EQ(r.states.size(), 2u) << "quit ends the run";

    const Json& start = r.states[0];
    EXPECT_EQ(start["scene"], file["name"]);
    EXPECT_EQ(start["frame"], 1);
    EXPECT_EQ(start["prefs"]["#money"], 500);
    const Json& level = start["level"];
    ASSERT_TRUE(level.is_object()) << start.dump();
    // Nothing has been tapped yet, so the current count equals the maximum.
    EXPECT_EQ(level["screws"]["current"], screws);
    EXPECT_EQ(level["screws"]["max"], screws);
    EXPECT_FALSE(level["levelColors"].empty());
    // An ASSERT, because the loop below indexes all four boxes.
    ASSERT_EQ(level["boxes"].size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        const Json& box = level["boxes"][i];
        // The open boxes come first. With OpenSlots at 2, boxes 0 and 1 would be active and
        // coloured, and boxes 2 and 3 blocked and without a colour.
        EXPECT_EQ(box["active"], i < openSlots) << box.dump();
        EXPECT_EQ(box["block"], i >= openSlots) << box.dump();
        EXPECT_EQ(box["color"].is_string(), i < openSlots) << box.dump();
    }
    ASSERT_EQ(level["waitSlots"].size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(level["waitSlots"][i]["active"], i < openWaitSlots) << i;
    ASSERT_FALSE(start["analytics"].empty());
    EXPECT_EQ(start["analytics"][0]["name"], "game_started");

    // The tap lands on the bolt: its outermost screw leaves, with its sound; events are not repeated.
    const Json& after = r.states[1];
    EXPECT_EQ(after["level"]["bolts"][0]["name"], firstBolt);
    // Compares the whole list and not just its length, so removing the wrong screw fails too.
    EXPECT_EQ(after["level"]["bolts"][0]["screws"], Json(firstBoltLeft));
    EXPECT_THAT(after["sounds"].get<std::vector<std::string>>(), ::testing::Contains("ScrewUp"));
    EXPECT_EQ(after["frame"], 1 + 2 + 60) << "the first frame, the tap's two frames and one second";
    // A state line carries only the events since the one before it, so game_started, seen in the
    // first, must be gone from the second.
    for (const Json& event : after["analytics"])
        EXPECT_NE(event["name"], "game_started");
}

// Two taps, each followed by a second of play, give the game more than one occasion to read the
// bad value, so a message printed on every read would appear more than once.
TEST_F(Automation, TextInTheStoredSoundSettingLeavesTheGameAudibleAndIsReportedOnce)
{
    const Json file = Json::parse(ReadFile(FirstLevelFile()));
    const std::string tap = R"({"do":"tap","bolt":")" + file["bolts"][0]["name"].get<std::string>() + "\"}\n";
    const RunResult r = Boltworks({"--level", FirstLevelFile(), "--seed", "7", "--no-intro"},
                                  "{\"do\":\"set\",\"key\":\"#audio\",\"string\":\"on\"}\n" + tap +
                                      "{\"do\":\"wait\",\"seconds\":1}\n" + tap +
                                      "{\"do\":\"wait\",\"seconds\":1}\n{\"do\":\"state\"}\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_THAT(r.states[0]["sounds"].get<std::vector<std::string>>(), ::testing::Contains("ScrewUp"));
    // Compares the whole of standard error, so any other warning in this run fails the test as
    // well.
    EXPECT_EQ(r.err,
              "boltworks: " + platform::SettingsFileIn(data_).string() +
                  ": #audio: expected a whole number, got the text \"on\"; it reads as 1 until the game stores "
                  "it again\n");
}

// A whole level played by taps through the binary, to its win and to its loss.
std::string TapScript(const std::vector<std::string>& bolts, const std::string& first = "")
{
    // `first` is joined on as it is, so it must end with a line feed or it runs into the first
    // tap.
    std::string script = first;
    for (const std::string& bolt : bolts)
        script += R"({"do":"tap","bolt":")" + bolt +
                  R"("})"
                  "\n"
                  R"({"do":"wait","seconds":0.2})"
                  "\n";
    // Four more seconds let the last move play out and the end screen come up. The single state
    // command at the end is why callers expect exactly one state line.
    return script + R"({"do":"wait","seconds":4})"
                    "\n"
                    R"({"do":"state"})"
                    "\n";
}

TEST_F(Automation, ARealLevelIsWonByTappingItsBoltsInAWinningOrder)
{
    // Three taps for each of three bolts, nine in all, matching the score of 9 checked below.
    const std::vector<std::string> taps = {"PlateTopLeft",  "PlateTopLeft",  "PlateTopLeft",
                                           "PlateTopRight", "PlateTopRight", "PlateTopRight",
                                           "PlateBottom",   "PlateBottom",   "PlateBottom"};
    // The whole level as a player meets it: the opening, then the tap tutorial on its first bolt.
    const std::string start = R"({"do":"set","key":"#fake_level","int":1}
{"do":"wait","seconds":3.5}
)";
    // Runs without --no-intro, so the 3.5 seconds in `start` have to outlast the opening before
    // the first tap.
    const RunResult run = Boltworks({"--level", FirstLevelFile()}, TapScript(taps, start));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u);
    const Json& level = run.states[0]["level"];
    EXPECT_EQ(level["endScreen"], "win");
    EXPECT_EQ(level["isWin"], true);
    EXPECT_EQ(level["isBlock"], true);
    EXPECT_EQ(level["screws"]["current"], 0);
    for (const Json& box : level["boxes"])
        EXPECT_EQ(box["active"], false) << box;
    const Json& events = run.states[0]["analytics"];
    // The only state line of the run holds its events from the start; exactly two means that the
    // finish is reported once.
    ASSERT_EQ(events.size(), 2u) << events;
    EXPECT_EQ(events[1]["name"], "game_finished");
    EXPECT_EQ(events[1]["fields"], (Json{{"won", true}, {"score", 9}, {"level", 1}}));
}

TEST_F(Automation, ARealLevelIsLostWhenTheWaitRowFills)
{
    // On the car: red and green screws, whose boxes come later, fill the five wait slots.
    const std::vector<std::string> taps = {"WindowRight",  "WindowRight",  "HubFrontRight",
                                           "WindowLeft",   "WindowLeft",   "HubFrontLeft",
                                           "HubFrontLeft", "HubFrontLeft", "CabinLeft"};
    // Without the opening there is no wait before the first tap; the stored #tutorial_3 value is
    // set ahead of it.
    const RunResult run =
        Boltworks({"--level", (Content / "levels" / "level-03.json").string(), "--no-intro"},
                  TapScript(taps, "{\"do\":\"set\",\"key\":\"#tutorial_3\",\"int\":1}\n"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u);
    const Json& level = run.states[0]["level"];
    EXPECT_EQ(level["endScreen"], "loss");
    EXPECT_EQ(level["isWin"], false);
    EXPECT_EQ(level["screws"]["current"], 15);
    int waiting = 0;
    // Adds 1 for each slot that is both open and occupied; the row also lists slots that are not
    // open, and those must not count.
    for (const Json& slot : level["waitSlots"])
        waiting += slot["active"] == true && slot["busy"] == true;
    EXPECT_EQ(waiting, 5);
    const Json& events = run.states[0]["analytics"];
    // Guards back(), which is undefined on an empty list.
    ASSERT_FALSE(events.empty());
    // Looks at the last event and not at a fixed position, so other events may come before the
    // finish.
    EXPECT_EQ(events.back()["name"], "game_finished");
    EXPECT_EQ(events.back()["fields"]["won"], false);
    EXPECT_EQ(events.back()["fields"]["score"], 9);
}
} // namespace
