/*
 * Checks how a content folder is scanned into an index from scene names to level files, and what
 * is said about files that are left out. The fixture writes a small content tree into the temp
 * directory; a test may add files, then scans the tree and asks the index for names, paths, hashes
 * and loaded levels. Problems come up at two moments: a file whose name cannot be used is reported
 * by the scan, while one that is broken further on is listed and fails when it is loaded. The last
 * test needs no tree: it checks the order in which the content folder is chosen, and changes the
 * process environment while it runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "data/ContentIndex.h"
#include "data/LevelList.h"
#include "platform/base/FileRead.h"

using namespace boltworks;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace
{
// The name is pasted into the JSON text without escaping, so a caller can pass a JSON escape
// sequence and have the reader decode it.
std::string MinimalLevel(const std::string& name)
{
    return R"({"name": ")" + name +
           R"(", "settings": {"OpenSlots": 2, "OpenWaitSlots": 5, "MinZoom": 0, "MaxZoom": 1},
      "parts": [{"name": "P", "shape": "box", "size": [1, 1, 0.1], "position": [0, 0, 0],
                 "rotation": [0, 0, 0], "color": "#FFFFFF", "bolts": ["B"]}],
      "bolts": [{"name": "B", "position": [0, 0, -0.06], "rotation": [0, 180, 0],
                 "screws": ["Red", "Red", "Red"]}]})";
}

// A content folder in the temp directory, removed afterwards; one per test and process, since the
// test cases may run side by side.
struct ContentIndexTest : ::testing::Test
{
    fs::path root =
        fs::temp_directory_path() /
        ("boltworks_index_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(getpid()));

    void SetUp() override
    {
        // Clears what an earlier run that was cut short may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root / "levels" / "more");
        Write("levels/level-01.json", MinimalLevel("Level 1"));
        Write("levels/level-02.json", MinimalLevel("Level 2"));
        // Repeats the scene name of level-01.json to make a duplicate.
        Write("levels/level-03.json", MinimalLevel("Level 1"));
        // Cut off before the name's value, so the scan cannot name this level.
        Write("levels/level-04.json", "{\"name\": ");
        // Cut off after the name, so the scan can list this level but loading it must fail.
        Write("levels/level-05.json", "{\"name\": \"Level 5\", \"settings\": ");
        // Were this file read, it would be reported as a second "Level 5"; its absence from the
        // problems shows that the extension counts.
        Write("levels/notes.txt", MinimalLevel("Level 5"));
        // Lies one folder deeper to show that the scan does not descend.
        Write("levels/more/level-06.json", MinimalLevel("Level 6"));
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before a scan reads it. The folder must already exist.
        std::ofstream(root / relative) << text;
    }
};
} // namespace

TEST_F(ContentIndexTest, MapsSceneNamesToFilesAndReportsTheOnesLeftOut)
{
    const platform::Result<ContentIndex> index = ContentIndex::Scan(root);
    ASSERT_TRUE(index) << index.Error();
    EXPECT_EQ(index.Value().SceneNames(), (std::vector<std::string>{"Level 1", "Level 2", "Level 5"}));

    const platform::Result<fs::path> path = index.Value().LevelPath("Level 2");
    ASSERT_TRUE(path) << path.Error();
    EXPECT_EQ(path.Value(), root / "levels" / "level-02.json");
    // The fingerprint of what the scan read, for checking icons without reading the file again.
    const platform::Result<std::string> bytes = platform::ReadFile(path.Value());
    ASSERT_TRUE(bytes) << bytes.Error();
    EXPECT_EQ(index.Value().FileHash("Level 2"), ContentHash(bytes.Value()));
    EXPECT_EQ(index.Value().FileHash("Level 9"), "");

    // The first file by name keeps a duplicate scene name; a broken file is left out with its reason.
    const std::vector<std::string>& problems = index.Value().Problems();
    // Problems follow the order of the file names: level-03.json comes before level-04.json.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_THAT(problems[0], HasSubstr("level-03.json: name: scene name \"Level 1\" is already used by"));
    EXPECT_THAT(problems[0], HasSubstr("level-01.json"));
    EXPECT_THAT(problems[1], HasSubstr("level-04.json: not valid JSON"));

    const platform::Result<LevelFile> level = index.Value().LoadLevel("Level 1");
    ASSERT_TRUE(level) << level.Error();
    EXPECT_EQ(level.Value().Bolts.size(), 1u);

    // The scan reads no further than the name; the rest is checked when the level loads.
    const platform::Result<LevelFile> broken = index.Value().LoadLevel("Level 5");
    ASSERT_FALSE(broken);
    EXPECT_THAT(broken.Error(), HasSubstr("level-05.json: not valid JSON"));
}

// Hostile files among the levels: a bad name keeps a file out of the index with one clean line; a
// file hostile after its name is listed and refused, in one clean line, when it loads.
TEST_F(ContentIndexTest, HostileFilesGiveOneCleanLineEach)
{
    // The name stands before the deep nesting, so the level is listed. Loading must stop at the
    // limit of 16 levels with an ordinary error, not follow all 100000 brackets down.
    Write("levels/level-07.json", "{\"name\": \"Level 7\", \"tutorial\": " + std::string(100000, '[') +
                                      std::string(100000, ']') + "}");
    // The C++ text holds a backslash and an n, which JSON decodes to a real line break within the
    // name.
    Write("levels/level-08.json", MinimalLevel("Level\\n8"));
    const platform::Result<ContentIndex> index = ContentIndex::Scan(root);
    ASSERT_TRUE(index) << index.Error();
    EXPECT_EQ(index.Value().SceneNames(),
              (std::vector<std::string>{"Level 1", "Level 2", "Level 5", "Level 7"}));

    const std::vector<std::string>& problems = index.Value().Problems();
    // Two problems come from the fixture's own files, level-03 and level-04, so the new one is the
    // third.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_THAT(problems[2], HasSubstr("level-08.json: name: expected"));
    // The message shows the line break as a backslash and an n again, which keeps the report on
    // one line.
    EXPECT_THAT(problems[2], HasSubstr("got \"Level\\n8\""));
    const platform::Result<LevelFile> deep = index.Value().LoadLevel("Level 7");
    ASSERT_FALSE(deep);
    EXPECT_THAT(deep.Error(), HasSubstr("level-07.json: tutorial[0][0]"));
    EXPECT_THAT(deep.Error(), HasSubstr("expected at most 16 levels of nested objects and arrays"));
    // Asked with a real line break in the name, so that this error text joins the check for
    // control characters below.
    const platform::Result<fs::path> path = index.Value().LevelPath("Level\n8");
    ASSERT_FALSE(path);
    std::vector<std::string> lines = problems;
    lines.push_back(path.Error());
    lines.push_back(deep.Error());
    // Counts control characters, line breaks included. The cast matters where char is signed:
    // bytes from 0x80 up would be negative there and be counted as well.
    for (const std::string& problem : lines)
        EXPECT_EQ(std::count_if(problem.begin(), problem.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  0)
            << problem;
}

// A folder of more level files than the index reads: the first ones by file name are read, and one
// line says how many were left out.
TEST_F(ContentIndexTest, AFolderOfTooManyLevelFilesIsReadUpToTheLimit)
{
    // The loop writes MaxLevelFiles - 4 files, which with the fixture's five makes one more than
    // the limit. If the limit were 10, i would run from 0 to 5: six files, eleven in all. Starting
    // at 100000 keeps the numbers equally long, so that name order is number order.
    for (std::size_t i = 0; i + 5 <= MaxLevelFiles; ++i)
        Write("levels/x" + std::to_string(100000 + i) + ".json", "");
    const platform::Result<ContentIndex> index = ContentIndex::Scan(root);
    ASSERT_TRUE(index) << index.Error();
    // level-01 to level-05 sort first; with the empty files they are one more than the limit.
    EXPECT_EQ(index.Value().SceneNames(), (std::vector<std::string>{"Level 1", "Level 2", "Level 5"}));
    const std::vector<std::string>& problems = index.Value().Problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems.front(),
                HasSubstr("levels: holds " + std::to_string(MaxLevelFiles + 1) + " level files; the first " +
                          std::to_string(MaxLevelFiles) + " are read, the rest left out"));
    // The file beyond the limit gets no line of its own. With a limit of 10 there would be 1 + 2 +
    // 5 = 8 lines.
    EXPECT_EQ(problems.size(), 1 + 2 + (MaxLevelFiles - 5))
        << "the limit, two bad files, the empty ones read";
}

TEST_F(ContentIndexTest, RefusesNamesThatAreNotALevel)
{
    const platform::Result<ContentIndex> index = ContentIndex::Scan(root);
    ASSERT_TRUE(index) << index.Error();
    struct Case
    {
        const char* name;
        const char* message;
    };
    // The first four names are refused for the characters they hold, before any question of
    // whether such a level exists. Of the others, "level-02.json" is a file name and not a scene
    // name, and "Level 6" lies in the subfolder.
    const Case cases[] = {
        {"../x", "scene name \"../x\" refused: it holds '/', '\\' or '..'"},
        {"a/b", "scene name \"a/b\" refused"},
        {"a\\b", "scene name \"a\\b\" refused"},
        {"..", "scene name \"..\" refused"},
        {"level-02.json", "no level is named \"level-02.json\" in"},
        {"Level 6", "no level is named \"Level 6\" in"},
        {"", "no level is named \"\" in"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(index.Value().HasLevel(c.name)) << c.name;
        const platform::Result<fs::path> path = index.Value().LevelPath(c.name);
        ASSERT_FALSE(path) << c.name;
        EXPECT_THAT(path.Error(), HasSubstr(c.message));
        const platform::Result<LevelFile> level = index.Value().LoadLevel(c.name);
        ASSERT_FALSE(level) << c.name;
        // LoadLevel passes on the error of LevelPath unchanged, so both calls refuse a name in the
        // same words.
        EXPECT_EQ(level.Error(), path.Error());
    }
}

TEST_F(ContentIndexTest, AFolderWithoutLevelsFailsWithItsPath)
{
    // This folder does hold a level file, but Scan looks in a "levels" folder below the path it is
    // given, and there is none here.
    const platform::Result<ContentIndex> index = ContentIndex::Scan(root / "levels" / "more");
    ASSERT_FALSE(index);
    EXPECT_THAT(index.Error(), HasSubstr("levels/more/levels: cannot list the level folder"));
}

TEST(FindContentDirectory, OverrideThenEnvironmentThenSourceTree)
{
    const char* old = std::getenv("BOLTWORKS_CONTENT");
    // Copied before the first setenv, because the pointer from getenv may no longer be valid once
    // the environment changes.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;

    setenv("BOLTWORKS_CONTENT", "/somewhere/content", 1);
    // The variable is set at this point, so this shows that a path given by the caller goes before
    // it.
    EXPECT_EQ(FindContentDirectory("/given"), fs::path("/given"));
    EXPECT_EQ(FindContentDirectory(), fs::path("/somewhere/content"));
    setenv("BOLTWORKS_CONTENT", "", 1);
    EXPECT_EQ(FindContentDirectory(), fs::path(BOLTWORKS_TEST_CONTENT_DIR));
    unsetenv("BOLTWORKS_CONTENT");
    EXPECT_EQ(FindContentDirectory(), fs::path(BOLTWORKS_TEST_CONTENT_DIR));

    // If the variable was not set at the start, the unsetenv above has already restored that
    // state. The checks are EXPECTs, so this line is reached even when one of them fails.
    if (saved) setenv("BOLTWORKS_CONTENT", saved->c_str(), 1);
}
