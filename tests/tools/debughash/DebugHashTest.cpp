// debughash as a person or a script runs it: the password on the standard input, the settings on
// stdout or in a file, one line on stderr for anything refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/DebugSettings.h"

using namespace boltworks;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace
{
// Runs the built debughash program through the shell and checks its exit code, both output streams
// and the files it writes. Each test gets a temporary directory of its own, where Tool puts the
// input and collects the output as files. Settings that the tool produces are read back with the
// game's own ParseDebugSettings or LoadDebugSettings and tried with IsPassword, so the tests do
// not depend on the salt or the hash itself.
const fs::path ToolPath = BOLTWORKS_DEBUGHASH;
const fs::path Fixture = BOLTWORKS_TEST_DEBUG_FIXTURE;

// Wraps the text in single quotes for the shell. Nothing can be escaped inside those, so a quote
// in the text closes them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Returns an empty string when the file cannot be opened.
std::string Slurp(const fs::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ToolRun
{
    // Stays -1 when the tool did not exit by itself, for example when a signal ended it, so it
    // cannot be taken for a real exit code.
    int code = -1;
    std::string out;
    std::string err;
};

class DebugHashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X's, so it needs a string it may change, and
        // `pattern` holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "boltworks-debughash-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool with `input` on its standard input (a file, so not a terminal).
    ToolRun Tool(const std::string& input, const std::string& args) const
    {
        // The unnamed stream is closed at the end of this statement, so the input is on disk
        // before the shell opens it.
        std::ofstream(dir_ / "in") << input;
        // `args` goes in unquoted so that it can hold several options; callers must quote the
        // paths in it themselves.
        const std::string command = Quoted(ToolPath.string()) + " " + args + " <" +
                                    Quoted((dir_ / "in").string()) + " >" + Quoted((dir_ / "out").string()) +
                                    " 2>" + Quoted((dir_ / "err").string());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir_ / "out"), Slurp(dir_ / "err")};
    }

    fs::path dir_;
};
} // namespace

TEST_F(DebugHashTest, PrintsSettingsWhoseHashIsOfThePasswordWithAFreshSalt)
{
    const ToolRun first = Tool("hunter2\n", "");
    ASSERT_EQ(first.code, 0) << first.err;
    const auto settings = ParseDebugSettings(first.out, "stdout");
    ASSERT_TRUE(settings) << settings.Error();
    EXPECT_EQ(settings.Value().UnlockCount, 5);
    EXPECT_EQ(settings.Value().Password.length, 7u);
    EXPECT_TRUE(platform::IsPassword(settings.Value().Password, "hunter2"));
    // The password may appear on neither stream, so a message that echoed it would fail here as
    // well.
    EXPECT_THAT(first.out + first.err, ::testing::Not(HasSubstr("hunter2")));

    // This time without a line end. The first run had one and still gave a length of 7, so the
    // line end is not part of the password.
    const ToolRun second = Tool("hunter2", "");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_NE(ParseDebugSettings(second.out, "stdout").Value().Password.salt, settings.Value().Password.salt);
}

TEST_F(DebugHashTest, WritesTheFileKeepingItsUnlockCount)
{
    const std::string file = Quoted((dir_ / "debug.json").string());
    const ToolRun counted = Tool("hunter2\n", "--unlock-count 8 --out " + file);
    ASSERT_EQ(counted.code, 0) << counted.err;
    EXPECT_EQ(counted.out, (dir_ / "debug.json").generic_string() +
                               ": written: a password of 7 characters, unlock count 8\n");

    // No --unlock-count here, so the 8 expected below can only come from the file of the first
    // run. The password is 7 bytes but 6 characters, as the letter C3 A4 takes two bytes, and the
    // "\r\n" must not count.
    const ToolRun renewed = Tool("tr\xC3\xA4ger\r\n", "--out " + file);
    ASSERT_EQ(renewed.code, 0) << renewed.err;
    const auto settings = LoadDebugSettings(dir_ / "debug.json");
    ASSERT_TRUE(settings) << settings.Error();
    EXPECT_EQ(settings.Value().UnlockCount, 8);
    EXPECT_EQ(settings.Value().Password.length, 6u);
    EXPECT_TRUE(platform::IsPassword(settings.Value().Password, "tr\xC3\xA4ger"));
    EXPECT_FALSE(fs::exists(dir_ / "debug.json.partial"));
}

TEST_F(DebugHashTest, ChecksAPasswordAgainstAFile)
{
    const std::string fixture = Quoted(Fixture.string());
    const ToolRun right = Tool("hunter2\n", "--check " + fixture);
    EXPECT_EQ(right.code, 0) << right.err;
    EXPECT_THAT(right.out, HasSubstr(": the password matches"));

    // Same length as the right password, so the message ends directly after "match"; the next run
    // differs in length and gets both numbers.
    const ToolRun wrong = Tool("hunter3\n", "--check " + fixture);
    EXPECT_EQ(wrong.code, 1);
    EXPECT_THAT(wrong.out, HasSubstr(": the password does not match\n"));
    const ToolRun shorter = Tool("hunter\n", "--check " + fixture);
    EXPECT_EQ(shorter.code, 1);
    EXPECT_THAT(shorter.out, HasSubstr("does not match (it has 6 characters, the file's has 7)"));
}

TEST_F(DebugHashTest, RefusesWithOneLine)
{
    struct Case
    {
        std::string input;
        std::string args;
        // 2 stands for a refused password or argument, 1 for a file that cannot be read.
        int code;
        std::string message;
    };
    // The lengths 3 and 65 lie just outside the allowed 4 to 64.
    const Case cases[] = {
        {"abc\n", "", 2, "expected a password of 4 to 64 characters, got 3"},
        {std::string(65, 'a') + "\n", "", 2, "expected a password of 4 to 64 characters, got 65"},
        {"", "", 2, "no password given (the input ended)"},
        {"hun\tter2\n", "", 2, "the password holds a control character (such as a tab)"},
        {"hunter\xFF\n", "", 2, "the password is not UTF-8 text"},
        {"hunter2\n", "--unlock-count 0", 2, "--unlock-count needs a whole number from 1 to 100, got \"0\""},
        {"hunter2\n", "--out", 2, "--out needs a value"},
        {"hunter2\n", "--check a --out b", 2, "--check takes no other option"},
        {"hunter2\n", "--bogus", 2, "unknown argument \"--bogus\""},
        {"hunter2\n", "--check nowhere.json", 1, "nowhere.json: cannot be read (no such file)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        const ToolRun run = Tool(c.input, c.args);
        EXPECT_EQ(run.code, c.code);
        // The prefix and the line end are part of the comparison, so extra words on either side of
        // the message would fail.
        EXPECT_THAT(run.err, HasSubstr("boltworks: " + c.message + "\n"));
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_FALSE(fs::exists(dir_ / "b"));
}
