// The keys of the stored settings and the access layer over them.

#include <string>

#include <gtest/gtest.h>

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

} // namespace
} // namespace boltworks::test
