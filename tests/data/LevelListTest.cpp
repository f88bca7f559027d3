// The authored level list: the shipped list, and lists a designer could get wrong.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data/LevelList.h"

using namespace boltworks;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace
{
// The build defines this macro as the path of the game's content folder, so the shipped levels can
// be read from any working directory.
const fs::path Content = BOLTWORKS_TEST_CONTENT_DIR;

// Binary mode returns the bytes as they are on disk, which matters because the result is also
// hashed. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LevelList, TheShippedListNamesEveryLevelWithAFreshIcon)
{
    const auto index = ContentIndex::Scan(Content);
    ASSERT_TRUE(index) << index.Error();
    const auto list = LoadLevelList(index.Value());
    ASSERT_TRUE(list) << list.Error();
    // Comparing with an empty list, where empty() would do, makes a failure print the warnings
    // themselves.
    EXPECT_EQ(list.Value().Warnings, std::vector<std::string>{}) << "draw the icons again: tools/icongen";
    // Unknown and repeated scenes are refused by the list reader, so equal counts mean that no
    // level has been left out.
    ASSERT_EQ(list.Value().Levels.size(), index.Value().SceneNames().size());
    EXPECT_EQ(list.Value().Levels.front().Scene, "Level 1");
    EXPECT_FALSE(list.Value().Levels.front().AddSlot) << "the first level teaches the tap alone";
}

// A content folder of three small levels, one per test and process.
struct LevelListFolder : ::testing::Test
{
    // Set while the fixture is constructed, when the test is already current, so its name is
    // available here.
    fs::path root =
        fs::temp_directory_path() /
        ("boltworks_list_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(getpid()));

    void SetUp() override
    {
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        fs::create_directories(root / "icons");
        const std::string level = ReadAll(Content / "levels" / "level-01.json");
        for (int i = 1; i <= 3; ++i)
        {
            std::string text = level;
            // Replaces the first "Level 1", seven characters, so that each copy has its own scene
            // name. If the shipped file lost that text, find() would give npos and replace() would
            // throw.
            text.replace(text.find("Level 1"), 7, "Level " + std::to_string(i));
            std::ofstream(root / "levels" / ("level-0" + std::to_string(i) + ".json")) << text;
        }
    }
    // Runs after a failed ASSERT too, so the folder does not outlive its test.
    void TearDown() override { fs::remove_all(root); }

    // Wraps the given rows in a levels array and parses them against a fresh scan of the folder.
    // The list is not written to disk; "levels.json" is only the name that errors start with.
    platform::Result<LevelList> Parse(const std::string& levels)
    {
        const auto index = ContentIndex::Scan(root);
        // ASSERT can be used only in functions returning void, so this has to be an EXPECT.
        EXPECT_TRUE(index) << index.Error();
        return ParseLevelList("{\"levels\": [" + levels + "]}", "levels.json", index.Value());
    }
};

// Builds one valid row: Entry(2) names "Level 2", "level-02.json" and "level-02.png". Extra fields
// must bring their own leading comma, and n must be a single digit to match the folder's file
// names.
std::string Entry(int n, const std::string& extra = "")
{
    const std::string i = std::to_string(n);
    return R"({"scene": "Level )" + i + R"(", "file": "level-0)" + i + R"(.json", "icon": "level-0)" + i +
           R"(.png")" + extra + "}";
}

TEST_F(LevelListFolder, ReadsFlagsInPlayOrderAndWarnsOfLevelsLeftOut)
{
    // Level 2 comes before Level 1 to show that the order of the list counts and not that of the
    // files. Level 3 is left out on purpose.
    const auto list =
        Parse(Entry(2, R"(, "hard": true, "boosters": {"Recolor": true, "Magnet": false})") + "," + Entry(1));
    ASSERT_TRUE(list) << list.Error();
    ASSERT_EQ(list.Value().Levels.size(), 2u);
    const LevelListRow& first = list.Value().Levels[0];
    EXPECT_EQ(first.Scene, "Level 2");
    EXPECT_EQ(first.File, "level-02.json");
    EXPECT_EQ(first.Icon, "level-02.png");
    EXPECT_TRUE(first.IsHard);
    // AddSlot is not mentioned under boosters, and flags that are left out are false.
    EXPECT_FALSE(first.AddSlot);
    EXPECT_TRUE(first.Recolor);
    EXPECT_FALSE(first.Magnet);
    EXPECT_FALSE(list.Value().Levels[1].IsHard);
    // No icon files exist here, yet the only warning is about Level 3: parsing a list does not
    // look for icons, which is left to LoadLevelList.
    ASSERT_EQ(list.Value().Warnings.size(), 1u);
    EXPECT_THAT(list.Value().Warnings[0], HasSubstr("\"Level 3\" is not in the level list"));
}

TEST_F(LevelListFolder, BadListsNameTheFieldAndWhatWasExpected)
{
    struct Case
    {
        std::string levels;
        std::string message;
    };
    // The empty string becomes an empty array. Scene names are looked up among the scanned levels
    // and not used as paths, so "../levels/level-01" is simply unknown. In the last case the third
    // row, index 2, repeats the scene of the first, and the error names both places.
    const std::vector<Case> cases = {
        {"",
         "levels.json: levels: expected an array of levels in play order, at least one, got an empty array"},
        {"7", "levels.json: levels[0]: expected an object with \"scene\", \"file\" and \"icon\", got 7"},
        {Entry(1) + "," + R"({"scene": "Level 9", "file": "level-09.json", "icon": "x.png"})",
         "levels.json: levels[1].scene: no level file in"},
        {R"({"scene": "../levels/level-01", "file": "level-01.json", "icon": "x.png"})",
         "levels.json: levels[0].scene: no level file in"},
        {R"({"scene": "Level 1,Level 2", "file": "level-01.json", "icon": "x.png"})",
         "levels.json: levels[0].scene: expected a scene name without ','"},
        {R"({"scene": "Level 1", "file": "level-02.json", "icon": "x.png"})",
         "levels.json: levels[0].file: expected \"level-01.json\", the file that holds \"Level 1\""},
        {R"({"scene": "Level 1", "file": "../level-01.json", "icon": "x.png"})",
         "levels.json: levels[0].file: expected a plain file name"},
        {R"({"scene": "Level 1", "file": "level-01.json", "icon": "x.jpg"})",
         "levels.json: levels[0].icon: expected a .png file name"},
        {R"({"scene": "Level 1", "file": "level-01.json"})", "levels.json: levels[0].icon: missing"},
        {Entry(1, R"(, "hard": 1)"), "levels.json: levels[0].hard: expected true or false, got 1"},
        {Entry(1, R"(, "boosters": {"Hammer": true})"),
         "levels.json: levels[0].boosters.Hammer: unknown field"},
        {Entry(1, R"(, "Hard": true)"), "levels.json: levels[0].Hard: unknown field"},
        {Entry(2) + "," + Entry(1) + "," + Entry(2),
         "levels.json: levels[2].scene: \"Level 2\" is already listed at levels[0]"},
    };
    for (const Case& c : cases)
    {
        const auto list = Parse(c.levels);
        ASSERT_FALSE(list) << c.levels;
        // Matches part of the error, because some texts go on with details that the table leaves
        // out.
        EXPECT_THAT(list.Error(), HasSubstr(c.message)) << c.levels;
        EXPECT_EQ(list.Error().find('\n'), std::string::npos);
    }
}

TEST_F(LevelListFolder, IconsMissingOrDrawnFromAnOlderLevelAreReported)
{
    // This time the list is on disk, as LoadLevelList finds it through the scanned folder.
    std::ofstream(root / "levels.json")
        << "{\"levels\": [" + Entry(1) + "," + Entry(2) + "," + Entry(3) + "]}";
    std::ofstream(root / "icons" / "level-01.png") << "png";
    std::ofstream(root / "icons" / "level-02.png") << "png";
    // Level 1 is recorded with the hash of its present bytes, so its icon counts as fresh. Level 2
    // has an icon but another hash, and Level 3 has no icon, which makes two warnings in list
    // order.
    const std::string fresh = ContentHash(ReadAll(root / "levels" / "level-01.json"));
    std::ofstream(root / "icons" / "sources.json")
        << R"({"level-01.png": ")" + fresh + R"(", "level-02.png": "0123456789abcdef"})";
    const auto index = ContentIndex::Scan(root);
    ASSERT_TRUE(index) << index.Error();
    const auto list = LoadLevelList(index.Value());
    ASSERT_TRUE(list) << list.Error();
    const std::vector<std::string>& warnings = list.Value().Warnings;
    ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
    EXPECT_THAT(warnings[0], HasSubstr("level-02.png: not drawn from the current"));
    EXPECT_THAT(warnings[1], HasSubstr("level-03.png: missing"));
}

// A missing list is no error: each level found gets a row with its flags off, and one warning says
// so.
TEST_F(LevelListFolder, AFolderWithoutAListPlaysItsLevelsInFileNameOrder)
{
    const auto index = ContentIndex::Scan(root);
    ASSERT_TRUE(index) << index.Error();
    const auto list = LoadLevelList(index.Value());
    ASSERT_TRUE(list) << list.Error();
    ASSERT_EQ(list.Value().Levels.size(), 3u);
    EXPECT_EQ(list.Value().Levels[2].Scene, "Level 3");
    EXPECT_EQ(list.Value().Levels[2].File, "level-03.json");
    EXPECT_FALSE(list.Value().Levels[2].IsHard);
    ASSERT_EQ(list.Value().Warnings.size(), 1u);
    EXPECT_THAT(list.Value().Warnings[0],
                HasSubstr("levels.json: missing; the levels play in file-name order"));
}

TEST(LevelListHash, TellsFilesApart)
{
    // Pins one exact result. Hashes are stored in sources.json and compared later, so a change in
    // how they are computed would make each recorded icon look outdated.
    EXPECT_EQ(ContentHash(""), "cbf29ce484222325");
    EXPECT_NE(ContentHash("{\"a\": 1}"), ContentHash("{\"a\": 2}"));
    // The hash is text of fixed length, 16 characters even for a short input.
    EXPECT_EQ(ContentHash("abc").size(), 16u);
}

} // namespace
