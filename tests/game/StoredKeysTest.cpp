// The keys of the stored settings and the access layer over them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/FirstStart.h"
#include "meta/KeyConstants.h"
#include "meta/SaveExtension.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{

TEST(StoredKeysTest, KeyTexts)
{
    const std::pair<const char*, const char*> keys[] = {
        {KeyConstants::Level, "#level"},          {KeyConstants::Levels, "#levels"},
        {KeyConstants::FakeLevel, "#fake_level"}, {KeyConstants::FirstStart, "#first_game"},
        {KeyConstants::Audio, "#audio"},          {KeyConstants::Vibration, "#vibration"},
        {KeyConstants::Money, "#money"},          {KeyConstants::Ability, "#ability_"},
        {KeyConstants::Tutorial1, "#tutorial_1"}, {KeyConstants::Tutorial2, "#tutorial_2"},
        {KeyConstants::Tutorial3, "#tutorial_3"}, {KeyConstants::Tutorial4, "#tutorial_4"},
        {KeyConstants::AllOpen, "#all_open"},
    };
    for (const auto& [key, text] : keys)
        EXPECT_STREQ(key, text);
}

TEST(StoredKeysTest, AbsentValuesReadAsAFreshInstall)
{
    GameRuntime game;
    platform::Settings& settings = game.runtime.GetSettings();
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::Money), 0);
    EXPECT_EQ(SaveExtension::GetSave(settings, std::string(KeyConstants::Ability) + "Magnet"), 0);
    EXPECT_EQ(SaveExtension::GetLevels(settings), "");

    SaveExtension::SetSave(settings, KeyConstants::Money, 1200);
    SaveExtension::SaveLevels(settings, "Level 2,Level 1,");
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::Money), 1200);
    EXPECT_EQ(SaveExtension::GetLevels(settings), "Level 2,Level 1,");
    EXPECT_EQ(settings.GetString(KeyConstants::Levels, "absent"), "Level 2,Level 1,");
}

TEST(StoredKeysTest, FirstStartStoresItsValuesUntilTheFirstStartHasCompleted)
{
    GameRuntime game;
    platform::Settings& settings = game.runtime.GetSettings();
    EXPECT_TRUE(StoreFirstStartValues(settings));
    const std::vector<platform::Settings::Entry> expected = {
        {"#ability_AddSlot", platform::Settings::Kind::Int, 1, ""},
        {"#audio", platform::Settings::Kind::Int, 1, ""},
        {"#fake_level", platform::Settings::Kind::Int, 1, ""},
        {"#money", platform::Settings::Kind::Int, 1000, ""},
        {"#vibration", platform::Settings::Kind::Int, 1, ""},
    };
    EXPECT_EQ(settings.All(), expected);
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::FirstStart), 0) << "set only when the first start completes";

    // A first start cut short stores the same values again; a completed one never does, even at 0 coins.
    SaveExtension::SetSave(settings, KeyConstants::Money, 0);
    EXPECT_TRUE(StoreFirstStartValues(settings));
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::Money), 1000);
    SaveExtension::SetSave(settings, KeyConstants::FirstStart, 1);
    SaveExtension::SetSave(settings, KeyConstants::Money, 0);
    EXPECT_FALSE(StoreFirstStartValues(settings));
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::Money), 0);
}

} // namespace
} // namespace boltworks::test
