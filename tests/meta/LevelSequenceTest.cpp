// The level sequence: the authored pass, the stored random passes, the icon
// groups, the shuffle, and stored progress that no longer fits the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "meta/LevelControllerSO.h"
#include "meta/SaveExtension.h"

namespace boltworks
{
namespace
{

std::vector<LevelData> Authored(const std::vector<std::string>& names, const std::vector<int>& hard = {})
{
    std::vector<LevelData> levels;
    for (const std::string& name : names)
    {
        LevelData level;
        level.SceneName = name;
        levels.push_back(level);
    }
    for (int i : hard)
        levels[static_cast<std::size_t>(i)].IsHard = true;
    return levels;
}

std::vector<std::string> Names(const std::vector<LevelData>& levels)
{
    std::vector<std::string> names;
    for (const LevelData& level : levels)
        names.push_back(level.SceneName);
    return names;
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> pieces(1);
    for (char c : text)
        if (c == ',')
            pieces.emplace_back();
        else
            pieces.back() += c;
    return pieces;
}

struct Sequence : ::testing::Test
{
    std::unique_ptr<platform::Settings> settings = platform::Settings::InMemory();
    platform::Random random{3};

    int Get(const char* key) const { return SaveExtension::GetSave(*settings, key); }
    void Set(const char* key, int value) { SaveExtension::SetSave(*settings, key, value); }
    std::string Stored() const { return SaveExtension::GetLevels(*settings); }
};

TEST_F(Sequence, FreshInstallPlaysTheAuthoredOrderThenWrapsIntoAStoredRandomPass)
{
    LevelControllerSO levels(Authored({"A", "B", "C"}));
    Set(KeyConstants::FakeLevel, 1);
    levels.InitLevels(*settings, random);
    EXPECT_EQ(levels.GetCurrentLevel(*settings, random).SceneName, "A");

    struct Step
    {
        std::string next;
        int fakeLevel;
        int level;
    };
    for (const Step& step : {Step{"B", 2, 1}, Step{"C", 3, 2}})
    {
        EXPECT_EQ(levels.GetNextLevel(*settings, random), step.next);
        EXPECT_EQ(Get(KeyConstants::FakeLevel), step.fakeLevel);
        EXPECT_EQ(Get(KeyConstants::Level), step.level);
        EXPECT_EQ(Get(KeyConstants::AllOpen), 0);
        EXPECT_EQ(Stored(), "");
    }

    // Winning the last authored level draws, stores and applies a permutation.
    const std::string first = levels.GetNextLevel(*settings, random);
    EXPECT_EQ(Get(KeyConstants::AllOpen), 1);
    EXPECT_EQ(Get(KeyConstants::Level), 0);
    EXPECT_EQ(Get(KeyConstants::FakeLevel), 4);
    std::vector<std::string> order = Split(Stored());
    EXPECT_EQ(order, Names(levels.gameLevels));
    EXPECT_EQ(first, order.front());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Sequence, ARestartInTheShuffledPhaseKeepsTheStoredOrderAndDrawsNothing)
{
    Set(KeyConstants::AllOpen, 1);
    SaveExtension::SaveLevels(*settings, "C,A,B");
    Set(KeyConstants::Level, 1);
    platform::Random twin{3};
    for (int start = 0; start < 2; ++start)
    {
        LevelControllerSO levels(Authored({"A", "B", "C"}));
        levels.InitLevels(*settings, random);
        EXPECT_EQ(Names(levels.gameLevels), (std::vector<std::string>{"C", "A", "B"}));
        EXPECT_EQ(levels.GetCurrentLevel(*settings, random).SceneName, "A");
    }
    EXPECT_EQ(Stored(), "C,A,B");
    EXPECT_EQ(random.Range(1 << 30), twin.Range(1 << 30)) << "no random number was drawn";
}

TEST_F(Sequence, ASingleAuthoredLevelWrapsOnEveryWin)
{
    LevelControllerSO levels(Authored({"A"}));
    Set(KeyConstants::FakeLevel, 1);
    levels.InitLevels(*settings, random);
    for (int won = 1; won <= 3; ++won)
    {
        EXPECT_EQ(levels.GetNextLevel(*settings, random), "A");
        EXPECT_EQ(Get(KeyConstants::FakeLevel), 1 + won);
        EXPECT_EQ(Get(KeyConstants::Level), 0);
        EXPECT_EQ(Stored(), "A");
    }
}

TEST_F(Sequence, HardLevelsAndTheEndOfThePlayedOrder)
{
    LevelControllerSO levels(Authored({"A", "B", "C"}, {1}));
    levels.InitLevels(*settings, random);
    const std::vector<std::pair<int, bool>> cases = {
        {0, false}, {1, true}, {2, false}, {3, false}, {-1, false}};
    for (const auto& [level, hard] : cases)
        EXPECT_EQ(levels.IsHardLevel(level), hard) << level;
}

TEST_F(Sequence, IconGroupsOfFive)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
        names.push_back("L" + std::to_string(i));
    LevelControllerSO levels(Authored(names));
    struct Case
    {
        int level;
        int index;
        std::vector<std::string> group;
    };
    const std::vector<Case> cases = {
        {0, 0, {"L0", "L1", "L2", "L3", "L4"}},
        {7, 2, {"L5", "L6", "L7", "L8", "L9"}},
        {11, 1, {"L10", "L11"}},
    };
    for (const Case& c : cases)
    {
        Set(KeyConstants::Level, c.level);
        int index = -1;
        EXPECT_EQ(Names(levels.GetLevelIcons(*settings, random, index)), c.group) << c.level;
        EXPECT_EQ(index, c.index) << c.level;
    }
}

TEST(SequenceShuffle, DrawsOneNumberLessThanTheItemsFromTheEnd)
{
    for (int n : {0, 1, 2, 5})
    {
        std::vector<int> items(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            items[static_cast<std::size_t>(i)] = i;
        std::vector<int> asked;
        // Always the first item: the first swap moves item 0 to the end.
        LevelControllerSO::Shuffle(items,
                                   [&asked](int range)
                                   {
                                       asked.push_back(range);
                                       return 0;
                                   });
        std::vector<int> expectedRanges;
        for (int range = n; range > 1; --range)
            expectedRanges.push_back(range);
        EXPECT_EQ(asked, expectedRanges) << n;
        if (n == 5)
        {
            EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 0}));
        }
    }
}

// Stored progress that does not fit the authored A, B, C: the played order and the
// current level are mended, stored, and never name anything but an authored level.
TEST_F(Sequence, StoredProgressThatNoLongerFitsIsMendedAndStored)
{
    struct Case
    {
        int allOpen;
        std::string levels;
        int level;
        std::vector<std::string> order;
        std::string storedLevels;
        int storedLevel;
    };
    const std::vector<Case> cases = {
        // Empty pieces are dropped; the current level stays the same level.
        {1, "A,,B", 0, {"A", "B", "C"}, "A,B,C", 0},
        {1, "A,,B", 2, {"A", "B", "C"}, "A,B,C", 1},
        // A current piece that is dropped passes the turn to the next level kept.
        {1, "A,,B", 1, {"A", "B", "C"}, "A,B,C", 1},
        {1, "../x,B,a/b,C,A", 0, {"B", "C", "A"}, "B,C,A", 0},
        {1, "B,B,A", 2, {"B", "A", "C"}, "B,A,C", 1},
        {1, "X,Y,Z", 1, {"A", "B", "C"}, "A,B,C", 0},
        {1, ",", 0, {"A", "B", "C"}, "A,B,C", 0},
        {1, "C", 0, {"C", "A", "B"}, "C,A,B", 0},
        // A level list that is intact keeps its text; only the index is brought in.
        {1, "C,A,B", 99, {"C", "A", "B"}, "C,A,B", 2},
        {0, "", 7, {"A", "B", "C"}, "", 2},
        {0, "", -4, {"A", "B", "C"}, "", 0},
        {0, "../../etc/passwd", 1, {"A", "B", "C"}, "../../etc/passwd", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.levels + " at " + std::to_string(c.level));
        settings->DeleteAll();
        Set(KeyConstants::AllOpen, c.allOpen);
        SaveExtension::SaveLevels(*settings, c.levels);
        Set(KeyConstants::Level, c.level);
        LevelControllerSO levels(Authored({"A", "B", "C"}));
        levels.InitLevels(*settings, random);
        EXPECT_EQ(Names(levels.gameLevels), c.order);
        EXPECT_EQ(Stored(), c.storedLevels);
        EXPECT_EQ(Get(KeyConstants::Level), c.storedLevel);
        EXPECT_EQ(levels.GetCurrentLevel(*settings, random).SceneName, c.order[std::size_t(c.storedLevel)]);
    }
}

// Mended: each key was its own store, so a kill between them (found by the kill test) kept the next
// level's number on the same level, or half of a new pass. Now each step is one store, kept whole or
// lost whole.
TEST_F(Sequence, EachStepOfTheSequenceIsStoredAsOne)
{
    LevelControllerSO levels(Authored({"A", "B"}));
    Set(KeyConstants::FakeLevel, 1);
    levels.InitLevels(*settings, random);
    const auto storesOf = [&](const auto& step)
    {
        const std::uint64_t before = settings->Commits();
        step();
        return settings->Commits() - before;
    };
    // A won level (number and place), the last one of the pass (flag, place, a new drawn order, number).
    EXPECT_EQ(storesOf([&] { EXPECT_EQ(levels.GetNextLevel(*settings, random), "B"); }), 1u);
    EXPECT_EQ(storesOf([&] { levels.GetNextLevel(*settings, random); }), 1u);
    EXPECT_EQ(Get(KeyConstants::AllOpen), 1);
    EXPECT_EQ(Get(KeyConstants::FakeLevel), 3);
    // A stored order that no longer fits: the mended order and the place in it.
    SaveExtension::SaveLevels(*settings, "B,X,A");
    Set(KeyConstants::Level, 2);
    LevelControllerSO later(Authored({"A", "B"}));
    EXPECT_EQ(storesOf([&] { later.InitLevels(*settings, random); }), 1u);
    EXPECT_EQ(Stored(), "B,A");
    EXPECT_EQ(Get(KeyConstants::Level), 1);
}

TEST_F(Sequence, OutOfRangeValuesStoredDuringARunAreMendedWhereTheyAreRead)
{
    LevelControllerSO levels(Authored({"A", "B", "C"}));
    levels.InitLevels(*settings, random);
    Set(KeyConstants::Level, 40);
    EXPECT_EQ(levels.GetCurrentLevel(*settings, random).SceneName, "C");
    EXPECT_EQ(Get(KeyConstants::Level), 2);

    Set(KeyConstants::Level, 40);
    Set(KeyConstants::FakeLevel, std::numeric_limits<int>::max());
    const std::string next = levels.GetNextLevel(*settings, random);
    EXPECT_EQ(Get(KeyConstants::AllOpen), 1) << "the last level was current: the order wraps";
    EXPECT_EQ(next, levels.gameLevels.front().SceneName);
    EXPECT_EQ(Get(KeyConstants::FakeLevel), std::numeric_limits<int>::max())
        << "the shown number never wraps negative";

    Set(KeyConstants::Level, -3);
    int index = -1;
    EXPECT_EQ(levels.GetLevelIcons(*settings, random, index).size(), 3u);
    EXPECT_EQ(index, 0);
}

TEST_F(Sequence, ALevelReachedWithoutTheMenuStillHasAPlayedOrder)
{
    LevelControllerSO levels(Authored({"A", "B"}));
    Set(KeyConstants::Level, 1);
    EXPECT_EQ(levels.GetCurrentLevel(*settings, random).SceneName, "B");

    LevelControllerSO none;
    EXPECT_EQ(none.GetCurrentLevel(*settings, random).SceneName, "");
    EXPECT_EQ(none.GetNextLevel(*settings, random), "");
    int index = -1;
    EXPECT_TRUE(none.GetLevelIcons(*settings, random, index).empty());
}

} // namespace
} // namespace boltworks
