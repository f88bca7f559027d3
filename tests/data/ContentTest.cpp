// Checks of the shipped content: every level loads cleanly and the index finds it. That each one
// fits together and can be won is checked by running levelcheck on content/ (tests/tools).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "data/ContentIndex.h"
#include "data/LevelList.h"

using namespace boltworks;
namespace fs = std::filesystem;

namespace
{
const fs::path Content = BOLTWORKS_TEST_CONTENT_DIR;

// Every level file, listed straight from the folder so that a file the index would skip is still seen.
std::vector<fs::path> LevelFiles()
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(Content / "levels"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<LevelFile> Levels()
{
    std::vector<LevelFile> levels;
    for (const fs::path& file : LevelFiles())
    {
        platform::Result<LevelFile> r = LoadLevelFile(file);
        EXPECT_TRUE(r) << r.Error();
        if (r) levels.push_back(std::move(r).Value());
    }
    return levels;
}

std::size_t ScrewCount(const LevelFile& level)
{
    std::size_t n = 0;
    for (const BoltData& b : level.Bolts)
        n += b.Screws.size();
    return n;
}
} // namespace

TEST(Content, EveryLevelLoadsWithSensibleNumbers)
{
    const std::vector<fs::path> files = LevelFiles();
    const std::vector<LevelFile> levels = Levels();
    ASSERT_GE(levels.size(), 6u);
    ASSERT_EQ(levels.size(), files.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        const LevelFile& level = levels[i];
        // level-01.json holds "Level 1", and so on.
        const std::string stem = files[i].stem().string();
        ASSERT_EQ(stem.rfind("level-", 0), 0u) << files[i];
        const int number = std::stoi(stem.substr(6));
        EXPECT_EQ(stem, (number < 10 ? "level-0" : "level-") + std::to_string(number));
        EXPECT_EQ(level.Name, "Level " + std::to_string(number));
        EXPECT_THAT(LevelWarnings(level), ::testing::IsEmpty());

        std::map<ColorType, int> colors;
        for (const BoltData& b : level.Bolts)
            for (ColorType c : b.Screws)
                ++colors[c];
        EXPECT_GE(colors.size(), 2u) << level.Name;
        EXPECT_LE(colors.size(), 8u) << level.Name;
        EXPECT_GE(ScrewCount(level), 9u) << level.Name;
        EXPECT_LE(ScrewCount(level), 150u) << level.Name;
        EXPECT_GE(level.Settings.OpenSlots, 2) << level.Name;
        EXPECT_LE(level.Settings.OpenSlots, 3) << level.Name;
        EXPECT_LT(level.Settings.MinZoom, level.Settings.MaxZoom) << level.Name;
    }
    // The sequence starts gently, no later level is smaller than the first, and it ends with one of
    // the large models.
    EXPECT_EQ(ScrewCount(levels.front()), 9u);
    EXPECT_EQ(levels.front().Parts.size(), 1u);
    for (const LevelFile& level : levels)
        EXPECT_GE(ScrewCount(level), ScrewCount(levels.front())) << level.Name;
    EXPECT_GE(ScrewCount(levels.back()), 100u);
}

TEST(Content, TheIndexMapsEveryLevelAndRefusesOtherNames)
{
    const platform::Result<ContentIndex> index = ContentIndex::Scan(Content);
    ASSERT_TRUE(index) << index.Error();
    EXPECT_THAT(index.Value().Problems(), ::testing::IsEmpty());
    const std::vector<fs::path> files = LevelFiles();
    ASSERT_EQ(index.Value().SceneNames().size(), files.size());
    for (const fs::path& file : files)
    {
        const platform::Result<LevelFile> level = LoadLevelFile(file);
        ASSERT_TRUE(level) << level.Error();
        const platform::Result<fs::path> path = index.Value().LevelPath(level.Value().Name);
        ASSERT_TRUE(path) << path.Error();
        EXPECT_EQ(path.Value(), file);
    }
    for (const char* name : {"../x", "a/b", "Level 0"})
        EXPECT_FALSE(index.Value().LevelPath(name)) << name;
}

// The shipped tutorials: the tap and turn on the first level, and every booster tutorial on a level
// whose list entry offers that booster (a tutorial for a booster the level does not offer would point
// at a covered button).
TEST(Content, EachShippedTutorialTeachesWhatItsLevelOffers)
{
    const auto index = ContentIndex::Scan(Content);
    ASSERT_TRUE(index) << index.Error();
    const auto list = LoadLevelList(index.Value());
    ASSERT_TRUE(list) << list.Error();
    std::map<std::string, int> kinds;
    for (std::size_t i = 0; i < list.Value().Levels.size(); ++i)
    {
        const LevelListRow& row = list.Value().Levels[i];
        SCOPED_TRACE(row.Scene);
        auto level = LoadLevelFile(Content / "levels" / row.File);
        ASSERT_TRUE(level) << level.Error();
        if (!level.Value().Tutorial) continue;
        const TutorialData& tutorial = *level.Value().Tutorial;
        switch (tutorial.Kind)
        {
        case TutorialKind::Tap:
            EXPECT_EQ(i, 0u) << "the tap is taught first";
            ++kinds["tap"];
            break;
        case TutorialKind::Booster:
            EXPECT_TRUE(row.AddSlot);
            ++kinds["booster"];
            break;
        case TutorialKind::Grant:
            EXPECT_TRUE((tutorial.Ability == "AddSlot" && row.AddSlot) ||
                        (tutorial.Ability == "Recolor" && row.Recolor) ||
                        (tutorial.Ability == "Magnet" && row.Magnet))
                << tutorial.Ability;
            ++kinds["grant " + tutorial.Ability];
            break;
        }
    }
    EXPECT_EQ(kinds, (std::map<std::string, int>{
                         {"tap", 1}, {"booster", 1}, {"grant Recolor", 1}, {"grant Magnet", 1}}));
}
