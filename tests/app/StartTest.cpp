// Starting the binary as a new player would: without a display, for a screenshot, and with the
// data folder left to its default; each run is a separate process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BinaryFixture.h"

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace
{
using namespace binary_test;
class Start : public BinaryTest
{
};

TEST_F(Start, WithoutADisplayAWindowedStartStopsAtOnceWithOneLine)
{
    // No display server can be reached, and the offscreen driver is not asked for.
    const std::string unset = "-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const std::string runtimeDir = " XDG_RUNTIME_DIR=" + Quoted(dir_.string());
    struct Case
    {
        std::string env;
        std::string why;
    };
    const std::vector<Case> cases = {
        {unset + "-u DISPLAY" + runtimeDir,
         "there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {unset + "DISPLAY=:987" + runtimeDir, "the X display \":987\" cannot be reached"},
    };
    for (const Case& c : cases)
    {
        const RunResult r = Run({"--data-dir", data_.string(), "--level", FirstLevelFile()}, c.env);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_THAT(r.err, StartsWith("boltworks: cannot open the game window: " + c.why));
        EXPECT_THAT(r.err, HasSubstr("run with --headless"));
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(data_)) << "a start that cannot show the game stores nothing";
    }
}

TEST_F(Start, AScreenshotAtTheStartDrawsTheFirstFrame)
{
    const fs::path shot = dir_ / "start.png";
    const RunResult r = Run({"--data-dir", data_.string(), "--level", FirstLevelFile(), "--screenshot",
                             shot.string(), "--after", "0"},
                            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "boltworks: wrote " + shot.string() + "\n");
    EXPECT_THAT(ReadFile(shot), StartsWith("\x89PNG\r\n"));
}

TEST_F(Start, AHeadlessRunLoadsNoDisplaySoundOrGlLibrary)
{
    // The loader lists what it would load without running the program.
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 " + Quoted(Binary.string());
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string listed;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, out))
        listed.append(buffer, n);
    ASSERT_EQ(pclose(out), 0);
    ASSERT_THAT(listed, HasSubstr("libsqlite3"));
    for (const char* library : {"libSDL2", "libepoxy", "libGL", "libX11", "libpulse", "libasound", "libwayland"})
        EXPECT_THAT(listed, Not(HasSubstr(library))) << listed;
}

TEST_F(Start, AWindowedStartWithoutTheWindowProgramSaysSoInOneLine)
{
    // The headless program alone in a folder: a start that needs the window cannot be handed over.
    const fs::path alone = dir_ / "alone";
    fs::create_directories(alone);
    fs::copy_file(Binary, alone / "boltworks");
    const std::string command = Quoted((alone / "boltworks").string()) + " --data-dir " +
                                Quoted(data_.string()) + " --level " + Quoted(FirstLevelFile()) + " 2>" +
                                Quoted((dir_ / "stderr.txt").string());
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadFile(dir_ / "stderr.txt");
    EXPECT_EQ(err, "boltworks: cannot open the game window: " + (alone / "boltworks-window").generic_string() +
                       " is missing (the game's window program, built beside this one) (run with --headless to "
                       "play without one)\n");
    EXPECT_FALSE(fs::exists(data_)) << "a start that cannot show the game stores nothing";
}

TEST_F(Start, AFolderGivenAsTheScriptIsNamedSo)
{
    const RunResult r = Boltworks({"--script", Content.string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "boltworks: " + Content.string() + ": is a folder; --script expects a JSON Lines file\n");
}

TEST_F(Start, AScriptForTheWindowIsRefusedRatherThanIgnored)
{
    // The window is played by hand; a script given to it would never run.
    const RunResult r = Run({"--data-dir", data_.string(), "--level", FirstLevelFile(), "--script",
                             Write("script.jsonl", "{\"do\":\"quit\"}\n").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, StartsWith("boltworks: --script drives a run without a window: give --headless, or "
                                  "--screenshot for a picture\nusage: "));
}

// Without --data-dir, the stored settings and the event record go to the user's data folder,
// and a headless run keeps its events there as a player's game does.
TEST_F(Start, AHeadlessRunKeepsItsEventsInTheUsersDataFolder)
{
    const std::string env =
        "XDG_DATA_HOME=" + Quoted((dir_ / "xdg").string()) + " HOME=" + Quoted(dir_.string());
    const RunResult run = Run({"--headless", "--level", FirstLevelFile(), "--frames", "1"}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path folder = dir_ / "xdg" / "boltworks";
    EXPECT_TRUE(fs::exists(platform::SettingsFileIn(folder)));

    const RunResult listed = Run({"--analytics"}, env);
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr(" game_started "));
    EXPECT_THAT(listed.out, HasSubstr("1 event(s) in " + (folder / "analytics.jsonl").string()));
}
} // namespace
