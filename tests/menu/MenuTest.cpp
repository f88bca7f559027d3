// The main menu through its real scene: the first start and later starts, the
// level strip and its hard pictures, the loading screen's timing, the toggles,
// the settings popup, the start button and the buttons' press feel.

#include <cstdio>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/ButtonView.h"
#include "menu/MenuManager.h"
#include "meta/SaveExtension.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNames.h"
#include "scenes/MenuScene.h"
#include "scenes/Sprites.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{
using platform::UiNames;

// Runs the real menu scene in a stepped runtime and works it through queued pointer events, then
// checks labels, pictures, stored settings and the active scene. Start builds the runtime, lets
// the test write settings and creates the menu before a frame has run; Later does the same with
// the settings of a returning player. From there a test usually steps one frame, waits with
// LoadUntilUsable and taps buttons by name. The seed is fixed so that a second generator can
// predict the menu's random waits. Two more tests, on the painted sprites and on the shipped level
// list, need no menu.
constexpr std::uint64_t Seed = 11;

// Eight authored levels; entries 3 and 5 are hard.
std::vector<LevelData> Levels()
{
    std::vector<LevelData> levels;
    for (int i = 0; i < 8; ++i)
    {
        LevelData level;
        // The names double as scene names: Start registers an empty scene for each, so a test can
        // tell from the active scene which level was started.
        level.SceneName = "L" + std::to_string(i);
        level.IsHard = i == 3 || i == 5;
        levels.push_back(level);
    }
    return levels;
}

// The helpers work on game, which is null until Start or Later has run. The menu's scene callback
// keeps a pointer to the fixture and reads content when the scene is built, so content is declared
// first and outlives the runtime.
class Menu : public ::testing::Test
{
protected:
    GameContent content = TestContent();
    std::unique_ptr<GameRuntime> game;

    // A run whose stored settings `prepare` writes first; the menu is built and created, no frame has run.
    void Start(const std::function<void(platform::Settings&)>& prepare = {})
    {
        platform::RuntimeConfig config = Config();
        config.seed = Seed;
        game = std::make_unique<GameRuntime>(std::move(config));
        // Connects the queued pointer events to the buttons; the taps in these tests depend on it.
        game->runtime.SetUiPhase(platform::HandleUiInput);
        // Has to come before the load, because the menu already looks at the settings when it is
        // created.
        if (prepare) prepare(game->runtime.GetSettings());
        content.levelController = std::make_shared<LevelControllerSO>(Levels());
        // Empty scenes are enough here, since the tests only look at which scene the menu moves on
        // to.
        for (const LevelData& level : content.levelController->levels)
            game->runtime.Scenes().Register(level.SceneName, [](platform::Scene&) {});
        game->runtime.Scenes().Register(MenuSceneName,
                                        [this](platform::Scene& scene) { BuildMenuScene(scene, content); });
        game->runtime.Scenes().LoadScene(MenuSceneName);
        // Applies the load without running a frame, so a test can see what the menu does on
        // creation apart from what its first frames do.
        game->runtime.Scenes().ApplyPendingLoad();
    }
    // The stored FirstStart is what makes this a later start. The two numbers are independent:
    // fakeLevel is the number shown to the player, level the index into Levels(). With the
    // defaults the menu shows level 12 and plays "L3".
    void Later(int fakeLevel = 12, int level = 3)
    {
        Start(
            [=](platform::Settings& s)
            {
                s.SetInt(KeyConstants::FirstStart, 1);
                s.SetInt(KeyConstants::FakeLevel, fakeLevel);
                s.SetInt(KeyConstants::Level, level);
                s.SetInt(KeyConstants::Audio, 1);
            });
    }

    platform::Scene& Scene() { return *game->runtime.ActiveScene(); }
    std::string SceneName() { return game->runtime.Scenes().ActiveSceneName(); }
    // Looks the manager up anew at each call. A reference kept from it is good only while the menu
    // scene is the active one.
    MenuManager& Manager() { return *Scene().FindFirst<MenuManager>(true); }
    int Stored(const char* key) { return game->runtime.GetSettings().GetInt(key); }
    // T has to fit the kind, such as TextLabel with Kind::Label: static_cast makes no check at run
    // time, so a wrong pair would go unnoticed.
    template <class T> T& Named(UiNames::Kind kind, const std::string& name)
    {
        auto* found = static_cast<T*>(platform::FindNamedUi(Scene(), kind, name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string Text(const std::string& name)
    {
        return Named<platform::TextLabel>(UiNames::Kind::Label, name).text;
    }
    // An image without a picture gives an empty name, so a comparison with it fails instead of
    // crashing.
    std::string Sprite(const std::string& name)
    {
        const auto& image = Named<platform::UiImage>(UiNames::Kind::Image, name);
        return image.image ? image.image->name : "";
    }
    // Presses the named button's centre for a frame and releases it the next, as a player would.
    void Press(const std::string& name)
    {
        const auto& button = Named<platform::Button>(UiNames::Kind::Button, name);
        // The event only waits in the queue; the step after it is what delivers it to the button.
        game->runtime.GetInput().Queue(platform::InputEvent::PointerDown(0, Centre(button.GetNode())));
        game->Step();
    }
    void Release(platform::Vec2 at)
    {
        game->runtime.GetInput().Queue(platform::InputEvent::PointerUp(0, at));
        game->Step();
    }
    void Tap(const std::string& name)
    {
        // The point is taken before the press, because the press itself may shrink the button or
        // start leaving the scene. A tap takes two frames, one down and one up, which the start
        // button test counts on.
        const platform::Vec2 at = Centre(Named<platform::Button>(UiNames::Kind::Button, name).GetNode());
        Press(name);
        Release(at);
    }
    static platform::Vec2 Centre(const platform::Node& node) { return platform::LaidOutRect(node)->Center(); }
    // Runs frames until the menu takes input; the seconds that took.
    float LoadUntilUsable()
    {
        const double start = game->runtime.GetTime().Now();
        // The menu counts as usable once its screen blocks input, that is, catches it. The limit
        // of 600 frames ends the wait if that does not happen, so a broken menu fails a test
        // instead of hanging it.
        for (int frame = 0; frame < 600 && !Manager().menuScreen->blocksInput; ++frame)
            game->Step();
        return static_cast<float>(game->runtime.GetTime().Now() - start);
    }
};

TEST_F(Menu, AFirstStartStoresItsValuesAndGoesStraightIntoTheFirstLevel)
{
    Start();
    // All() is compared as a whole, so a further stored key would fail too. FirstStart is missing
    // from the list on purpose: it is stored only when the menu moves on to the level.
    const std::vector<platform::Settings::Entry> firstStart = {
        {"#ability_AddSlot", platform::Settings::Kind::Int, 1, ""},
        {"#audio", platform::Settings::Kind::Int, 1, ""},
        {"#fake_level", platform::Settings::Kind::Int, 1, ""},
        {"#money", platform::Settings::Kind::Int, 1000, ""},
        {"#vibration", platform::Settings::Kind::Int, 1, ""},
    };
    EXPECT_EQ(game->runtime.GetSettings().All(), firstStart) << "stored when the menu is created";
    game->Step();
    EXPECT_EQ(Text("moneyText"), "1000");
    // With 1 as the stored level number, the cells count on from 1.
    for (int i = 0; i < PreviewCount; ++i)
        EXPECT_EQ(Text("previews[" + std::to_string(i) + "].Text"), std::to_string(i + 1));
    EXPECT_EQ(Text("playText"), "LEVEL 1");
    const platform::Node& firstNumber =
        Named<platform::TextLabel>(UiNames::Kind::Label, "previews[0].Text").GetNode();
    ExpectNear(firstNumber.LocalPosition(), platform::Vec3(-5.0f, 0.0f, 0.0f));
    EXPECT_EQ(firstNumber.GetComponent<platform::UiRect>()->position, MenuManager::FirstNumberOffset);

    // The menu never takes input: a press on the start button during loading does nothing.
    bool everUsable = false;
    // Looks at the manager before stepping, because the step may replace the menu scene and the
    // manager with it. The loop condition then checks the scene's name before the next look.
    for (int frame = 0; frame < 600 && SceneName() == MenuSceneName; ++frame)
    {
        everUsable =
            everUsable || Manager().menuScreen->blocksInput || platform::IsEnabled(*Manager().startButton);
        // The first start is not marked as done while the menu is still loading, so a run that
        // ends here would count as a first start again.
        EXPECT_EQ(Stored(KeyConstants::FirstStart), 0);
        if (frame == 5) Tap("startButton");
        game->Step();
    }
    EXPECT_FALSE(everUsable);
    EXPECT_EQ(SceneName(), "L0");
    EXPECT_EQ(Stored(KeyConstants::FirstStart), 1);
}

TEST_F(Menu, ALaterStartNeverStoresTheFirstStartValuesAgain)
{
    // Money and sound are stored as 0, where a first start would write 1000 and 1. A menu that
    // took a stored 0 for a missing value would show up here.
    Start(
        [](platform::Settings& s)
        {
            s.SetInt(KeyConstants::FirstStart, 1);
            s.SetInt(KeyConstants::Money, 0);
            s.SetInt(KeyConstants::Audio, 0);
            s.SetInt(KeyConstants::FakeLevel, 7);
        });
    game->Step(600);
    EXPECT_EQ(SceneName(), MenuSceneName);
    EXPECT_EQ(Stored(KeyConstants::Money), 0);
    EXPECT_EQ(Stored(KeyConstants::Audio), 0);
    // Vibration was not stored at all, so a 1 here could only come from the values of a first
    // start.
    EXPECT_EQ(Stored(KeyConstants::Vibration), 0);
    EXPECT_EQ(Stored(KeyConstants::FakeLevel), 7);
    EXPECT_EQ(Text("moneyText"), "0");
}

TEST_F(Menu, TheStripCountsOnFromTheShownNumberWithTheHardPicturesOfThePlayedOrder)
{
    struct Case
    {
        int fakeLevel;
        int level;
        std::vector<std::string> backs;
        bool currentHard;
    };
    const std::vector<Case> cases = {
        // Entries 3, 4, 5, 6, 7: the current one is hard, and entry 5.
        {12, 3, {"hardCurrentLevel", "level", "hardLevel", "level", "level"}, true},
        // Entries 0 to 4: only entry 3, which changes just its own cell.
        {1, 0, {"currentLevel", "level", "level", "hardLevel", "level"}, false},
        // Entries 6, 7 and beyond the pass: nothing is hard.
        {40, 6, {"currentLevel", "level", "level", "level", "level"}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Later replaces the whole runtime, so one case leaves nothing behind for the next.
        Later(c.fakeLevel, c.level);
        game->Step();
        for (int i = 0; i < PreviewCount; ++i)
        {
            const std::string cell = "previews[" + std::to_string(i) + "]";
            // The numbers follow fakeLevel while the pictures follow level. In the first case the
            // cells read 12 to 16, but their backs come from entries 3 to 7, so entry 5 makes the
            // third cell hard.
            EXPECT_EQ(Text(cell + ".Text"), std::to_string(c.fakeLevel + i));
            EXPECT_EQ(Sprite(cell + ".Back"), c.backs[std::size_t(i)]) << cell;
        }
        EXPECT_EQ(Sprite("playButton"), c.currentHard ? "hardPlay" : "play");
        EXPECT_EQ(Sprite("rays"), c.currentHard ? "hardRays" : "rays");
        EXPECT_EQ(Manager().hardPlate->ActiveSelf(), c.currentHard);
        EXPECT_EQ(Text("playText"), "LEVEL " + std::to_string(c.fakeLevel));
    }
}

TEST_F(Menu, LoadingTakesTheSumOfTheScrewsRandomWaitsThenTheMenuFadesIn)
{
    Later();
    // A second generator with the same seed yields the same numbers, provided that the menu's
    // waits are the first draws from the runtime's generator. A new random draw before or between
    // them would break this forecast.
    platform::Random twin(Seed);
    float sum = 0.0f;
    for (int i = 0; i < LoadScrewCount; ++i)
    {
        const float wait = twin.Range(MenuManager::ScrewWaitMin, MenuManager::ScrewWaitMax);
        EXPECT_GE(wait, MenuManager::ScrewWaitMin);
        EXPECT_LE(wait, MenuManager::ScrewWaitMax);
        sum += wait;
    }
    game->Step();
    EXPECT_TRUE(Manager().loadScreen->blocksInput);
    EXPECT_FALSE(Manager().audioSource->GetNode().ActiveSelf()) << "the music waits for the menu";
    // LoadUntilUsable starts its clock after the frame stepped above, so that frame is added back.
    const float took = LoadUntilUsable() + Frame;
    // Each wait resumes on the first frame at or after its end, so the whole can run up to a frame a screw
    // late.
    EXPECT_GE(took, sum - 1e-4f);
    // Each screw can add up to one frame of delay, and these add up over the screws. The small
    // extra term is for rounding.
    EXPECT_LE(took, sum + LoadScrewCount * Frame + 1e-4f);
    for (platform::Node* screw : Manager().loadScrews)
        EXPECT_TRUE(screw->ActiveSelf());
    EXPECT_FALSE(Manager().loadScreen->blocksInput);
    EXPECT_TRUE(Manager().audioSource->GetNode().ActiveSelf());
    game->Step();
    EXPECT_TRUE(Manager().audioSource->IsPlaying()) << "the music starts with the menu's next frame";
    // Input passes to the menu before the loading screen has faded out, so its alpha is checked
    // only after the whole fade time.
    game->StepSeconds(MenuManager::LoadFadeTime);
    EXPECT_FLOAT_EQ(Manager().loadScreen->alpha, 0.0f);
}

TEST_F(Menu, TheRaysTurnOnceEveryFifteenSecondsForEver)
{
    Later();
    game->Step();
    const double start = game->runtime.GetTime().Now();
    // Five quarters go beyond one full turn, so rays that stopped after a single turn would be
    // caught. The value itself only labels a failure.
    for (float quarter : {90.0f, 180.0f, 270.0f, 360.0f, 450.0f})
    {
        game->StepSeconds(MenuManager::RaysTurnTime / 4.0f);
        // The expected angle comes from the time that really passed, because a quarter turn need
        // not be a whole number of frames.
        const float turned =
            float(game->runtime.GetTime().Now() - start) / MenuManager::RaysTurnTime * 360.0f;
        const float z = Manager().rays->GetNode().LocalEuler().z;
        // The remainder folds the difference into -180 to 180 degrees, so full turns drop out: an
        // angle of 90 against an expected 450 differs by -360, which becomes 0.
        EXPECT_NEAR(std::remainder(z - turned, 360.0f), 0.0f, 1.0f) << quarter;
    }
}

TEST_F(Menu, TheSoundToggleSwitchesTheMusicAndFlipsTheStoredValue)
{
    struct Case
    {
        int stored;
        std::vector<int> afterPresses;
    };
    // "#audio" 2 is on for the sound players but off for the toggle, whose first press stores 1.
    for (const Case& c : {Case{1, {0, 1}}, Case{0, {1, 0}}, Case{2, {1, 0}}})
    {
        SCOPED_TRACE(c.stored);
        Later();
        // Replaces the 1 that Later stored. No frame has run yet, so the menu still takes up this
        // value.
        game->runtime.GetSettings().SetInt(KeyConstants::Audio, c.stored);
        game->Step();
        LoadUntilUsable();
        EXPECT_TRUE(Manager().audioSource->GetNode().ActiveSelf())
            << "shown after loading, whatever the sound";
        EXPECT_EQ(Manager().audioSource->IsOn(), c.stored == 1);
        EXPECT_EQ(Manager().audioOn->ActiveSelf(), c.stored == 1);
        Tap("settingsButton");
        // The popup's buttons take no presses while it is closed, so the test lets it open fully
        // first.
        game->StepSeconds(MenuManager::SettingsPopTime);
        // The second press undoes the first. Starting from 2, which the toggle treats as off, the
        // presses store 1 and then 0, so the 2 does not come back.
        for (int expected : c.afterPresses)
        {
            Tap("audioButton");
            EXPECT_EQ(Stored(KeyConstants::Audio), expected);
            EXPECT_EQ(Manager().audioSource->IsOn(), expected == 1);
            EXPECT_EQ(Manager().audioOn->ActiveSelf(), expected == 1);
            // The switch shows at once in IsOn, but playing follows with the next frame.
            game->Step();
            EXPECT_EQ(Manager().audioSource->IsPlaying(), expected == 1);
        }
        // Vibration starts without a stored value, which counts as off, so one press stores 1.
        Tap("vibrationButton");
        EXPECT_EQ(Stored(KeyConstants::Vibration), 1);
        EXPECT_TRUE(Manager().vibrationOn->ActiveSelf());
    }
}

TEST_F(Menu, TheColourBlindToggleFlipsTheStoredValueAndItsMark)
{
    // Absent reads off; a stored 2 is off for the toggle too, whose first press stores 1.
    for (const int stored : {-1, 1, 2})
    {
        SCOPED_TRACE(stored);
        Later();
        // -1 is not a setting but means that nothing is stored, which leaves the key absent.
        if (stored >= 0) game->runtime.GetSettings().SetInt(KeyConstants::ColorBlind, stored);
        game->Step();
        LoadUntilUsable();
        const bool on = stored == 1;
        EXPECT_EQ(Manager().colorBlindOn->ActiveSelf(), on);
        Tap("settingsButton");
        game->StepSeconds(MenuManager::SettingsPopTime);
        // Two presses lead through the opposite state and back. For a stored 2 that means 1 and
        // then 0: the mark is back where it began, the stored number is not.
        for (const bool expected : {!on, on})
        {
            Tap("colorBlindButton");
            EXPECT_EQ(Stored(KeyConstants::ColorBlind), expected ? 1 : 0);
            EXPECT_EQ(Manager().colorBlindOn->ActiveSelf(), expected);
        }
    }
}

TEST_F(Menu, TheSettingsPopupPopsInWithItsBackButtonOffUntilItHasFadedIn)
{
    Later();
    game->Step();
    LoadUntilUsable();
    MenuManager& menu = Manager();
    Tap("settingsButton");
    EXPECT_TRUE(menu.settingsScreen->blocksInput);
    EXPECT_FALSE(platform::IsEnabled(*menu.backButton));
    float largest = 0.0f;
    // The pop began with the frame of the click (the release); it ends 0.3 s of frames later.
    for (int frame = 0; frame < FramesIn(MenuManager::SettingsPopTime); ++frame)
    {
        EXPECT_FALSE(menu.backButton->interactable) << frame;
        EXPECT_LT(menu.settingsScreen->alpha, 1.0f);
        game->Step();
        // The scale ends at exactly 1, so the overshoot can only be seen by keeping the largest
        // value along the way.
        largest = std::max(largest, menu.popup->LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f) << "the out-back pop overshoots";
    EXPECT_FLOAT_EQ(menu.popup->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(menu.settingsScreen->alpha, 1.0f);
    EXPECT_TRUE(menu.backButton->interactable);

    // Closing has no fade: by the end of the tap the popup is invisible and no longer catches
    // input.
    Tap("backButton");
    EXPECT_FLOAT_EQ(menu.settingsScreen->alpha, 0.0f);
    EXPECT_FALSE(menu.settingsScreen->blocksInput);
    EXPECT_FALSE(platform::IsEnabled(*menu.audioButton)) << "the closed popup takes no presses";
}

TEST_F(Menu, TheStartButtonPlaysTheCurrentLevelAQuarterSecondLaterAndTakesNoSecondPress)
{
    Later(12, 3);
    game->Step();
    LoadUntilUsable();
    Tap("startButton");
    // The menu stops taking input with the click itself, which is why the two taps below have no
    // effect.
    EXPECT_FALSE(Manager().menuScreen->blocksInput);
    // A second press and a press on the gear within the quarter second do nothing.
    Tap("startButton");
    Tap("settingsButton");
    EXPECT_FLOAT_EQ(Manager().settingsScreen->alpha, 0.0f);
    EXPECT_EQ(SceneName(), MenuSceneName);
    // The click's frame began the 0.25 s; the two taps since took four frames.
    game->Step(FramesIn(MenuManager::StartDelay) - 4 - 1);
    EXPECT_EQ(SceneName(), MenuSceneName);
    game->Step();
    EXPECT_EQ(SceneName(), "L3");
    EXPECT_EQ(game->runtime.GetTweens().PlayingCount(), 0u) << "leaving the menu kills its tweens";
}

TEST_F(Menu, EveryButtonPressesWithTheFeelAndClicksOnItsOwnSource)
{
    Later();
    game->Step();
    LoadUntilUsable();
    for (const char* name : {"startButton", "settingsButton"})
    {
        SCOPED_TRACE(name);
        const auto& button = Named<platform::Button>(UiNames::Kind::Button, name);
        const ButtonView* view = button.GetNode().GetComponent<ButtonView>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->audioSource, nullptr) << "the menu has no level sound player";
        EXPECT_EQ(view->audioManager, nullptr);
        EXPECT_FLOAT_EQ(view->audioSource->volume, ButtonView::ClickVolume);
        // The sounds are indexed by SoundType, and comparing the pointers shows that the button
        // shares the loaded Tap clip.
        EXPECT_EQ(view->audioSource->clip, content.sounds[std::size_t(SoundType::Tap)].Clip);
    }
    // A press dragged off the button clicks and shrinks, but is no click: the gear opens nothing.
    game->runtime.GetSettings().SetInt(KeyConstants::Audio, 0);
    const auto& gear = Named<platform::Button>(UiNames::Kind::Button, "settingsButton");
    const ButtonView& view = *gear.GetNode().GetComponent<ButtonView>();
    // The setting was written directly, not through the toggle, and it must still count at the
    // very next press.
    Press("settingsButton");
    EXPECT_FALSE(view.audioSource->IsPlaying()) << "sound is off";
    // This point lies off the gear, so the release ends the press without a click.
    Release(platform::Vec2(270.0f, 500.0f));
    game->runtime.GetSettings().SetInt(KeyConstants::Audio, 1);
    Press("settingsButton");
    EXPECT_TRUE(view.audioSource->IsPlaying());
    // Runs the shrinking to its end before measuring; halfway through, the scale would lie between
    // 1 and 0.8.
    game->StepSeconds(ButtonView::DownTime);
    EXPECT_NEAR(gear.GetNode().LocalScale().x, 0.8f, 1e-4f);
    Release(platform::Vec2(270.0f, 500.0f));
    game->StepSeconds(ButtonView::UpTime);
    EXPECT_FLOAT_EQ(gear.GetNode().LocalScale().x, 1.0f);
    // Two presses were released off the gear by now, and neither has opened the popup.
    EXPECT_FLOAT_EQ(Manager().settingsScreen->alpha, 0.0f);
}

TEST(MenuSprites, EveryPictureIsPaintedAndNamed)
{
    const sprites::InterfaceSprites& art = sprites::Interface();
    for (const platform::ImagePtr& image :
         {art.coin, art.settings, art.close, art.play, art.hardPlay, art.level, art.hardLevel,
          art.currentLevel, art.hardCurrentLevel, art.toggleOn})
    {
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->name.empty());
        // Painted: some pixels are see-through (the corners) and some solid.
        int clear = 0, solid = 0;
        // The pixels are stored as four bytes, red, green, blue and alpha, so starting at 3 and
        // moving on by 4 visits just the alpha values. 0 is fully transparent, 255 fully solid.
        for (std::size_t i = 3; i < image->rgba.size(); i += 4)
        {
            clear += image->rgba[i] == 0;
            solid += image->rgba[i] == 255;
        }
        EXPECT_GT(clear, 0) << image->name;
        EXPECT_GT(solid, 0) << image->name;
    }
}

} // namespace
} // namespace boltworks::test

namespace boltworks::test
{
namespace
{
TEST(ShippedSequence, TheContentFolderGivesTheAuthoredLevelsWithTheirIconsAndFlags)
{
    const auto loaded = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    ASSERT_TRUE(loaded) << loaded.Error();
    const LevelControllerSO& sequence = *loaded.Value().levelController;
    // Fatal on purpose, because the checks after the loop index the list up to entry 5.
    ASSERT_GE(sequence.levels.size(), 6u);
    for (std::size_t i = 0; i < sequence.levels.size(); ++i)
    {
        const LevelData& level = sequence.levels[i];
        // The list opens with the first six in order; each level's icon carries its number.
        if (i < 6)
        {
            EXPECT_EQ(level.SceneName, "Level " + std::to_string(i + 1));
        }
        // Makes sure of the prefix before the next line cuts off its six characters to get at the
        // number.
        ASSERT_EQ(level.SceneName.rfind("Level ", 0), 0u) << level.SceneName;
        const std::string number = level.SceneName.substr(6);
        ASSERT_NE(level.Icon, nullptr) << level.SceneName;
        // Numbers of one digit get a leading zero: "Level 7" needs level-07.png, "Level 12" needs
        // level-12.png.
        EXPECT_EQ(level.Icon->name, (number.size() < 2 ? "level-0" : "level-") + number + ".png");
        // Byte 3 is the alpha value of the first stored pixel.
        EXPECT_EQ(level.Icon->rgba[3], 0) << "a transparent corner";
    }
    // Indices are one below the level numbers: the first level has no booster, the second has
    // AddSlot, and the sixth is hard and has Magnet.
    EXPECT_FALSE(sequence.levels[0].AddSlot || sequence.levels[0].Recolor || sequence.levels[0].Magnet);
    EXPECT_TRUE(sequence.levels[1].AddSlot);
    EXPECT_FALSE(sequence.levels[3].IsHard);
    EXPECT_TRUE(sequence.levels[5].IsHard);
    EXPECT_TRUE(sequence.levels[5].Magnet);
    // Copying the content copies the pointer and not the level list, so both copies keep working
    // on the same sequence.
    const GameContent copy = loaded.Value();
    EXPECT_EQ(copy.levelController, loaded.Value().levelController) << "one sequence for the whole run";
}
} // namespace
} // namespace boltworks::test
