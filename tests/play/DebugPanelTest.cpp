// The hidden debug panel through a real level and its canvases: the unlock
// taps in any order, the password found anywhere in its field (a test
// password with its own hash file), the cheat actions and hiding the
// interface.

#include <gtest/gtest.h>

#include <algorithm>

#include "anim/StartAnimManager.h"
#include "data/DebugSettings.h"
#include "meta/StoredKeys.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/TextInput.h"
#include "scenes/GameScenes.h"
#include "scenes/MenuScene.h"
#include "tests/play/HudFixture.h"
#include "ui/DebugManager.h"

namespace play
{
namespace
{

using boltworks::KeyConstants;

// Made by debughash for the test password below; only tests use it.
constexpr const char* TestPassword = "hunter2";

boltworks::DebugSettings FixtureSettings()
{
    // A load that fails is recorded without stopping the test, and default settings are returned
    // so that the constructor calling this can still finish.
    auto loaded = boltworks::LoadDebugSettings(BOLTWORKS_TEST_DEBUG_FIXTURE);
    EXPECT_TRUE(loaded) << loaded.Error();
    return loaded ? loaded.Value() : boltworks::DebugSettings{};
}

boltworks::LevelFile Plate()
{
    return PlateLevel({FrontBolt("B1", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red})});
}

class DebugPanel : public HudFixture
{
protected:
    // Set before a test body runs, because Open builds the level from content. A test that wants
    // other settings replaces content.debug before it calls Open.
    DebugPanel() { content.debug = FixtureSettings(); }

    void Open() { LoadWith(Plate()); }
    boltworks::DebugManager& Panel()
    {
        return *runtime.ActiveScene()->FindFirst<boltworks::DebugManager>(true);
    }
    // Looked up by name on each call, since the field belongs to the active scene and several
    // tests call Open more than once. The cast relies on the Field kind being listed for text
    // inputs.
    platform::TextInput& Field()
    {
        return *static_cast<platform::TextInput*>(platform::FindNamedUi(
            *runtime.ActiveScene(), platform::UiNames::Kind::Field, "debug.passwordText"));
    }
    void Taps(const std::string& button, int times)
    {
        for (int i = 0; i < times; ++i)
            TapButton(button);
    }
    /// Unlocks the password panel and types `text` into its field as a player would.
    void Type(const std::string& text)
    {
        // This types and nothing more, so callers tap both unlock buttons first. A failed ASSERT
        // here leaves this helper but not the test that called it.
        ASSERT_TRUE(platform::TypeInto(Field(), text));
        Step();
    }
    // Needs Open first. The five taps a side match the unlock count in the fixture's settings, and
    // each panel has to be showing before the next step can reach it.
    void OpenCheats()
    {
        Taps("debug.leftCheatUnlock", 5);
        Taps("debug.rightCheatUnlock", 5);
        Type(TestPassword);
        ASSERT_TRUE(Shown("debug.cheatPanel"));
    }
};

TEST_F(DebugPanel, TheInterfaceNamesEveryButtonPanelAndTheField)
{
    Open();
    const struct
    {
        platform::UiNames::Kind kind;
        const char* name;
    } named[] = {{platform::UiNames::Kind::Button, "debug.leftCheatUnlock"},
                 {platform::UiNames::Kind::Button, "debug.rightCheatUnlock"},
                 {platform::UiNames::Kind::Object, "debug.passwordPanel"},
                 {platform::UiNames::Kind::Field, "debug.passwordText"},
                 {platform::UiNames::Kind::Object, "debug.cheatPanel"},
                 {platform::UiNames::Kind::Button, "debug.moneyButton"},
                 {platform::UiNames::Kind::Button, "debug.skipButton"},
                 {platform::UiNames::Kind::Button, "debug.clearButton"},
                 {platform::UiNames::Kind::Button, "debug.backButton"}};
    const std::vector<platform::UiNames::Entry> entries = platform::NamedUi(*runtime.ActiveScene());
    // Name and kind must match in the same entry, so a panel listed under a button's name would
    // not count.
    for (const auto& n : named)
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [&](const platform::UiNames::Entry& e)
                                { return e.name == n.name && e.kind == n.kind; }))
            << n.name;
    EXPECT_FALSE(Shown("debug.passwordPanel"));
    EXPECT_FALSE(Shown("debug.cheatPanel"));
    // The literal fives tapped throughout these tests rest on this value from the fixture's
    // settings.
    EXPECT_EQ(Panel().unlockCount, 5);
}

TEST_F(DebugPanel, BothUnlockButtonsNeedTheirCountInAnyOrder)
{
    const struct
    {
        const char* order; // L and R taps in order
        // Zero marks an order that must not open the panel. Otherwise it is the length of the
        // order, because the loop expects the panel hidden before each tap and looks for it after
        // the last. In the final case 4 right and 10 left taps are not enough, and the fifth right
        // one, tap 15, opens it.
        std::size_t opensAfter;
    } cases[] = {{"LLLLLRRRRR", 10},
                 {"LLLLLRRRR", 0},
                 {"RRRRRRRRRRLLLLL", 15},
                 {"LRLRLRLRLR", 10},
                 {"RRRRLLLLLLLLLLR", 15}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.order);
        Open();
        const std::string order = c.order;
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            EXPECT_FALSE(Shown("debug.passwordPanel")) << "before tap " << i + 1;
            TapButton(order[i] == 'L' ? "debug.leftCheatUnlock" : "debug.rightCheatUnlock");
        }
        EXPECT_EQ(Shown("debug.passwordPanel"), c.opensAfter != 0);
        if (c.opensAfter)
        {
            // Opening also resets both counts, including the surplus: ten right taps followed by
            // five left ones leave 0 and 0, not 5 and 0.
            EXPECT_EQ(Panel().leftClickCount, 0);
            EXPECT_EQ(Panel().rightClickCount, 0);
        }
    }
}

TEST_F(DebugPanel, ThePasswordOpensTheCheatsWhereverItStandsInTheText)
{
    // The near misses differ in one way each: cut short, last character changed, other case,
    // nothing typed, a space inside. In the last case 56 letters come first, so the match stands
    // at characters 57 to 63 of the text.
    const struct
    {
        std::string text;
        bool opens;
    } cases[] = {{TestPassword, true}, {std::string("xx") + TestPassword + "yy", true},
                 {"hunter", false},    {"hunter3", false},
                 {"HUNTER2", false},   {"", false},
                 {"hun ter2", false},  {std::string(56, 'a') + TestPassword, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("\"" + c.text + "\"");
        Open();
        Taps("debug.leftCheatUnlock", 5);
        Taps("debug.rightCheatUnlock", 5);
        Type(c.text);
        EXPECT_EQ(Shown("debug.cheatPanel"), c.opens);
        // Checked for right and wrong texts alike: the cheat panel opens beside the password panel
        // and does not replace it.
        EXPECT_TRUE(Shown("debug.passwordPanel")) << "a wrong password leaves the panel open";
    }
}

TEST_F(DebugPanel, TypingLetterByLetterChecksEveryEdit)
{
    Open();
    Taps("debug.leftCheatUnlock", 5);
    Taps("debug.rightCheatUnlock", 5);
    const std::string typed = std::string("my ") + TestPassword;
    // The text has 10 characters and the check comes before each insertion, so the cheats must
    // stay closed after 0 to 9 characters and open with the tenth.
    for (std::size_t i = 0; i < typed.size(); ++i)
    {
        EXPECT_FALSE(Shown("debug.cheatPanel")) << "after " << i << " characters";
        Field().InsertText(typed.substr(i, 1));
        Step();
    }
    EXPECT_TRUE(Shown("debug.cheatPanel"));
}

TEST_F(DebugPanel, TheShippedPasswordIsNotTheTestsAndWrongTextsNeverOpen)
{
    auto shipped = boltworks::LoadDebugSettings(std::string(BOLTWORKS_TEST_CONTENT_DIR) + "/debug.json");
    ASSERT_TRUE(shipped) << shipped.Error();
    // Replaces the fixture's settings before Open, so the panel is built with the shipped ones.
    content.debug = shipped.Value();
    Open();
    // The count comes from the loaded settings, not the fixture's five, so this still reaches the
    // password panel if the shipped count changes.
    Taps("debug.leftCheatUnlock", shipped.Value().UnlockCount);
    Taps("debug.rightCheatUnlock", shipped.Value().UnlockCount);
    ASSERT_TRUE(Shown("debug.passwordPanel"));
    // The fixture's own password heads the list: it has to fail against the shipped settings.
    for (const std::string& text : {std::string(TestPassword), std::string("0000000"), std::string("1234567"),
                                    std::string("password"), std::string(64, '7')})
    {
        Type(text);
        EXPECT_FALSE(Shown("debug.cheatPanel")) << text;
    }
}

TEST_F(DebugPanel, WithoutSettingsThePanelNeverUnlocks)
{
    content.debug.reset();
    Open();
    // Twenty taps a side are four times what the fixture's settings ask for, so a missing count
    // cannot pass for a merely higher one of that size.
    Taps("debug.leftCheatUnlock", 20);
    Taps("debug.rightCheatUnlock", 20);
    EXPECT_FALSE(Shown("debug.passwordPanel"));
}

TEST_F(DebugPanel, EachCoinPressAddsNineHundredNinetyNineAndShowsItAtOnce)
{
    // Stored before Open so that the level starts from it: 120 + 999 = 1119, and the second press
    // gives 2118. Store and label are both checked, since either could lag behind the other.
    Store(KeyConstants::Money, 120);
    Open();
    OpenCheats();
    TapButton("debug.moneyButton");
    EXPECT_EQ(Stored(KeyConstants::Money), 1119);
    EXPECT_EQ(Text("moneyText"), "1119");
    TapButton("debug.moneyButton");
    EXPECT_EQ(Stored(KeyConstants::Money), 2118);
    EXPECT_EQ(Text("moneyText"), "2118");
}

// Mended: near the most coins the store keeps, a press fills up to it rather than past it (a balance
// past it would read back as damaged, and as 0).
TEST_F(DebugPanel, CoinsNeverGoPastWhatTheStoreKeeps)
{
    // Read from the key's own entry, so the test follows if the limit changes. From 500 below it,
    // the first press would overshoot by 499 and has to stop at the limit; the second has to add
    // nothing.
    const int most = boltworks::FindStoredKey(KeyConstants::Money)->Max;
    Store(KeyConstants::Money, most - 500);
    Open();
    OpenCheats();
    TapButton("debug.moneyButton");
    TapButton("debug.moneyButton");
    EXPECT_EQ(Stored(KeyConstants::Money), most);
    EXPECT_EQ(Text("moneyText"), std::to_string(most));
}

TEST_F(DebugPanel, SkipAdvancesTheSequenceAsAWinWouldWithoutReward)
{
    // LoadWith lists two levels, so index 0 has a successor and index 1 is the last. A null next
    // marks the wrap, where the scene's name is left unchecked.
    const struct
    {
        int level;
        const char* next;
        int allOpen;
    } cases[] = {{0, NextLevel, 0}, {1, nullptr, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "#level " << c.level);
        // Stored values outlive Open, so what the first case leaves behind is put back before the
        // second.
        for (const char* key : {KeyConstants::AllOpen, KeyConstants::Money})
            Store(key, 0);
        runtime.GetSettings().SetString(KeyConstants::Levels, "");
        Store(KeyConstants::Level, c.level);
        Store(KeyConstants::FakeLevel, 4);
        Open();
        OpenCheats();
        TapButton("debug.skipButton");
        Step();
        EXPECT_EQ(Stored(KeyConstants::FakeLevel), 5);
        EXPECT_EQ(Stored(KeyConstants::AllOpen), c.allOpen);
        EXPECT_EQ(Stored(KeyConstants::Money), 0) << "no reward";
        if (c.next)
        {
            EXPECT_EQ(Stored(KeyConstants::Level), 1);
            EXPECT_EQ(SceneName(), c.next);
        }
        else
        {
            // The last level wraps into a shuffled pass, as a win there does.
            EXPECT_EQ(Stored(KeyConstants::Level), 0);
            EXPECT_FALSE(runtime.GetSettings().GetString(KeyConstants::Levels, "").empty());
        }
    }
}

TEST_F(DebugPanel, ClearDeletesEverythingAndQuitsAndTheNextStartIsAFirstStart)
{
    for (const char* key : {KeyConstants::Money, KeyConstants::Tutorial1, KeyConstants::FirstStart})
        Store(key, 1);
    // A key outside the game's own, to show that the whole store is emptied and not just a list of
    // known keys.
    runtime.GetSettings().SetInt("vendor_counter", 3);
    Open();
    OpenCheats();
    TapButton("debug.clearButton");
    // The quit is only requested, so the runtime still runs and can go on below to act as the next
    // start.
    EXPECT_TRUE(runtime.Scenes().QuitRequested());
    EXPECT_TRUE(runtime.GetSettings().All().empty()) << "the game's keys and any other values";

    // The next start: the menu finds a fresh install and stores the first-start values.
    boltworks::RegisterMenuScene(runtime, content);
    ASSERT_TRUE(runtime.Scenes().LoadScene(boltworks::MenuSceneName));
    Step(2);
    EXPECT_EQ(Stored(KeyConstants::Money), 1000);
    EXPECT_EQ(Stored(KeyConstants::FakeLevel), 1);
    EXPECT_EQ(Stored(boltworks::AbilityKey(boltworks::AbilityType::AddSlot)), 1);
    // It was stored as 1 above. Stored gives 0 for an absent key too, so this holds whether the
    // key is missing or written as 0.
    EXPECT_EQ(Stored(KeyConstants::Tutorial1), 0);
}

TEST_F(DebugPanel, HidingTheInterfaceTwiceLeavesItAsItWas)
{
    Open();
    OpenCheats();
    boltworks::DebugManager& panel = Panel();
    platform::Node& interface = Canvas().GetNode();
    // Noted before hiding, because bringing the interface back sets three groups to full alpha and
    // this overlay must not be raised with them.
    const float overlay =
        runtime.ActiveScene()->FindFirst<boltworks::StartAnimManager>(true)->startCanvas->alpha;
    TapButton("debug.hideButton");
    EXPECT_FALSE(interface.ActiveSelf());
    EXPECT_FALSE(panel.isShow);
    for (const platform::UiGroup* group : {panel.debugCanvas, panel.startAnim, panel.icon})
        EXPECT_EQ(group->alpha, 0.0f);
    // The same button has to take this press while the interface node is inactive and the debug
    // canvas has alpha 0; otherwise there would be no way back.
    TapButton("debug.hideButton");
    EXPECT_TRUE(interface.ActiveSelf());
    EXPECT_TRUE(panel.isShow);
    for (const platform::UiGroup* group : {panel.debugCanvas, panel.startAnim, panel.icon})
        EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(runtime.ActiveScene()->FindFirst<boltworks::StartAnimManager>(true)->startCanvas->alpha,
              overlay)
        << "the opening's overlay stays out of sight";
    EXPECT_TRUE(Works("pauseButton"));
}

TEST_F(DebugPanel, BackEmptiesTheFieldAndClosesBothPanels)
{
    Open();
    OpenCheats();
    TapButton("debug.backButton");
    EXPECT_FALSE(Shown("debug.cheatPanel"));
    EXPECT_FALSE(Shown("debug.passwordPanel"));
    EXPECT_EQ(Field().Text(), "");
    // Closed, the counts start again from nothing.
    Taps("debug.leftCheatUnlock", 5);
    // One short of the right side's five, so a single right tap kept from the first round would
    // open the panel and fail the test.
    Taps("debug.rightCheatUnlock", 4);
    EXPECT_FALSE(Shown("debug.passwordPanel"));
}

} // namespace
} // namespace play
