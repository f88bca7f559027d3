// The end screens through the real scene and buttons: the win's reward, effects
// and exit with the count-up, the loss with its revive offer, retry, and the
// mended faults (the reward paid twice, a revive charged for nothing).

#include "tests/play/EndFixture.h"

namespace play
{
namespace
{

using boltworks::KeyConstants;
using boltworks::LockHolder;
using boltworks::SoundType;

class EndScreens : public EndFixture
{
protected:
    // Stored before a test loads its level. The level number in the analytics event and the step
    // from 3 to 4 on leaving a win both start from here.
    EndScreens() { Store(KeyConstants::FakeLevel, 3); }

    int GameFinishedEvents()
    {
        int n = 0;
        for (const auto& event : Analytics().events)
            n += event.name == "game_finished" ? 1 : 0;
        return n;
    }
    float Turn(const std::string& name) { return runtime.ActiveScene()->Find(name)->LocalEuler().z; }
    float Scale(platform::Node* node) { return node->LocalScale().x; }
    /// Plays RedAndLockedBlue to a loss: three blue screws fill the wait row.
    int PlayToLoss()
    {
        TapTimes("Blue", 3);
        return StepToEnd();
    }
};

TEST_F(EndScreens, AWinPaysAtOnceThenFadesInWithItsEffects)
{
    Store(KeyConstants::Money, 350);
    LoadWith(OneRed());
    const int won = PlayToWin();
    ASSERT_EQ(Canvas().OpenEndScreen(), EndScreen::Win);
    // 350 + 200 = 550 is in the store at once, while the labels keep showing 350. The count-up
    // belongs to the exit, so leaving the game on this screen loses no coins.
    EXPECT_EQ(Money(), 550) << "stored before any press";
    EXPECT_EQ(Canvas().endReward, 200);
    EXPECT_EQ(Text("endMoneyText"), "350");
    EXPECT_EQ(Text("rewardText"), "+200");
    EXPECT_EQ(Text("moneyText"), "350") << "the HUD's balance is not refreshed";
    EXPECT_TRUE(Canvas().winScreen->blocksInput) << "it takes presses while still invisible";
    EXPECT_EQ(Canvas().winScreen->alpha, 0.0f);
    ASSERT_EQ(GameFinishedEvents(), 1);
    const auto& finished = Analytics().events.back();
    EXPECT_EQ(finished.fields.at("won"), platform::AnalyticsValue(true));
    EXPECT_EQ(finished.fields.at("score"), platform::AnalyticsValue(3));
    // This is the stored FakeLevel, not the Level index, which is 0 in this test.
    EXPECT_EQ(finished.fields.at("level"), platform::AnalyticsValue(3));

    StepToJustBefore(won, 1.2f);
    // Read one frame before the effects start, while the layers are at rest. The pulse has to come
    // back to these scales at 3.2 s, after one second out and one second back.
    const float glow = Scale(Canvas().scaleRay), sparkles = Scale(Canvas().scaleRay2);
    EXPECT_FALSE(Shown("confettiEffect"));
    EXPECT_TRUE(FramesOf(SoundType::Win).empty());
    StepTo(won, 1.2f);
    EXPECT_EQ(FramesOf(SoundType::Win), std::vector<int>{frame});
    EXPECT_TRUE(Shown("confettiEffect"));
    EXPECT_TRUE(Shown("confettiEffect1"));
    // Particles are counted 0.2 s after the confetti is shown, as emitting them takes some time.
    StepTo(won, 1.4f);
    for (platform::Node* confetti : {Canvas().confettiEffect, Canvas().confettiEffect1})
        EXPECT_GT(confetti->GetComponent<platform::ParticleSystem>()->ParticleCount(), 0);
    EXPECT_EQ(FramesOf(SoundType::Shine), std::vector<int>{frame});

    // The fade takes a second; the ray layers reach their scales in a second and swing back in the next.
    StepTo(won, 2.2f);
    EXPECT_NEAR(Canvas().winScreen->alpha, 1.0f, 1e-5f);
    EXPECT_NEAR(Scale(Canvas().scaleRay), 1.0f, 1e-4f);
    EXPECT_NEAR(Scale(Canvas().scaleRay2), 0.8f, 1e-4f);
    StepTo(won, 3.2f);
    EXPECT_NEAR(Scale(Canvas().scaleRay), glow, 1e-4f);
    EXPECT_NEAR(Scale(Canvas().scaleRay2), sparkles, 1e-4f);

    // The rays turn at an even speed, once every 15 s, without end.
    StepTo(won, 1.2f + 3.75f);
    EXPECT_NEAR(std::abs(Turn("Rays")), 90.0f, 0.5f);
    StepTo(won, 1.2f + 15.0f + 3.75f);
    EXPECT_NEAR(std::abs(Turn("Rays")), 90.0f, 0.5f) << "a second turn";
    EXPECT_EQ(Money(), 550);
}

TEST_F(EndScreens, ContinueCountsTheBalanceUpThenLoadsTheNextLevelOnce)
{
    Store(KeyConstants::Money, 350);
    LoadWith(OneRed());
    PlayToWin();
    // Past the end of the fade, which runs from 1.2 s to 2.2 s after the win.
    Step(Frames(2.5f));
    TapButton("continueButton");
    // The times below count from this frame, not from the win.
    const int pressed = frame;
    EXPECT_FALSE(Works("continueButton"));
    EXPECT_FALSE(Works("roulette.adButton")) << "both ways out are off during the exit";
    EXPECT_EQ(FramesOf(SoundType::Poof), std::vector<int>{pressed});
    EXPECT_TRUE(Shown("moneyEffect"));
    // A second request for the exit while the first is under way, made directly because the button
    // no longer works. It must neither restart the sequence nor advance the level twice.
    Canvas().LoadNextScene(false, false);

    StepTo(pressed, 1.0f);
    EXPECT_EQ(FramesOf(SoundType::Money), std::vector<int>{frame});
    StepToJustBefore(pressed, 1.2f);
    EXPECT_EQ(Text("endMoneyText"), "350");
    // Halfway through the count-up, which runs from 1.2 s to 1.7 s. The strict bounds show that
    // the number moves without tying the test to a particular easing.
    StepTo(pressed, 1.45f);
    const int midway = std::stoi(Text("endMoneyText"));
    EXPECT_GT(midway, 350);
    EXPECT_LT(midway, 550);
    StepTo(pressed, 1.7f);
    EXPECT_EQ(Text("endMoneyText"), "550");

    // One frame before the load, neither progress value has changed yet; the next frame changes
    // the scene and both values together.
    StepToJustBefore(pressed, 2.7f);
    EXPECT_EQ(SceneName(), "Play Level");
    EXPECT_EQ(Stored(KeyConstants::FakeLevel), 3);
    EXPECT_EQ(Stored(KeyConstants::Level), 0);
    Step();
    EXPECT_EQ(SceneName(), NextLevel);
    EXPECT_EQ(Stored(KeyConstants::FakeLevel), 4) << "advanced once, though the exit was asked for twice";
    EXPECT_EQ(Stored(KeyConstants::Level), 1);
    EXPECT_EQ(Money(), 550);
}

TEST_F(EndScreens, TheWinRewardIsPaidOncePerLevelEnd)
{
    // Mended: a second call of the win screen paid the reward again.
    Store(KeyConstants::Money, 350);
    LoadWith(OneRed());
    PlayToWin();
    Canvas().ShowEndScreen();
    EXPECT_EQ(GameFinishedEvents(), 1) << "nothing new while the screen is open";
    // Closing the screen and ending the level again goes through the whole win path a second time.
    // A second payment would show as 750 in the store.
    Canvas().CloseEndScreen();
    Level().SetGameEnd(true);
    EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::Win);
    EXPECT_EQ(Money(), 550);
    EXPECT_EQ(Text("endMoneyText"), "350") << "the balance before the reward";
    EXPECT_EQ(Canvas().endReward, 200);
}

TEST_F(EndScreens, ALossWithALockedBoxOffersTheReviveWhenTheCoinsCoverIt)
{
    struct Case
    {
        int money;
        bool affordable;
    };
    // One coin short of the price of 800, and exactly the price, which must be enough.
    for (const Case c : {Case{799, false}, Case{800, true}})
    {
        SCOPED_TRACE(c.money);
        Store(KeyConstants::Money, c.money);
        LoadWith(RedAndLockedBlue());
        // Recorded sounds carry over from the first case to the second, so the loss sound is
        // counted from here.
        const std::size_t losses = FramesOf(SoundType::Lose).size();
        const int lost = PlayToLoss();
        ASSERT_EQ(Canvas().OpenEndScreen(), EndScreen::Loss);
        ASSERT_EQ(FramesOf(SoundType::Lose).size(), losses + 1);
        EXPECT_EQ(FramesOf(SoundType::Lose).back(), lost);
        EXPECT_EQ(Text("loseInfoText"), CounterText());
        // Two bolts of three screws make 6, and the three blue ones have been taken off.
        EXPECT_EQ(Text("loseInfoText"), "3/6");
        EXPECT_TRUE(Shown("withRevive"));
        EXPECT_FALSE(Shown("onlyReload"));
        EXPECT_EQ(Text("reviveText"), "800");
        EXPECT_EQ(Text("reviveBlockText"), "800");
        EXPECT_EQ(Shown("blockRevive"), !c.affordable);
        EXPECT_EQ(Canvas().reviveButton->enabled, c.affordable);
        EXPECT_TRUE(Canvas().loseScreen->blocksInput);
        EXPECT_NEAR(Scale(Canvas().popup), 0.8f, 1e-5f);
        StepTo(lost, 0.5f);
        EXPECT_NEAR(Scale(Canvas().popup), 1.0f, 1e-5f);
        EXPECT_NEAR(Canvas().loseScreen->alpha, 1.0f, 1e-5f);

        // The press goes to a place on screen, not to the button itself, so when the cover is
        // shown it takes the press.
        TapButton("reviveButton");
        const int revived = frame;
        if (!c.affordable)
        {
            EXPECT_EQ(Money(), 799) << "the cover takes the press";
            EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::Loss);
            EXPECT_TRUE(Box(1).IsBlock);
            continue;
        }
        EXPECT_EQ(Money(), 0);
        EXPECT_EQ(Text("moneyText"), "0");
        EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::None);
        EXPECT_FALSE(Canvas().loseScreen->blocksInput);
        EXPECT_EQ(Canvas().loseScreen->alpha, 0.0f);
        // Blue is the one colour still without a box, so the opened box has to take it.
        EXPECT_FALSE(Box(1).IsBlock);
        EXPECT_EQ(Box(1).ColorType, ColorType::Blue);
        EXPECT_FALSE(Level().IsWin);
        EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Booster)) << "held while the box comes in";
        EXPECT_FALSE(Canvas().AbilitiesState());
        // Input and boosters stay off up to the last frame of the hold; letting go early would
        // allow taps while the box is still moving in.
        StepToJustBefore(revived, boltworks::CanvasManager::ReviveHold);
        EXPECT_TRUE(Level().IsBlock);
        StepTo(revived, boltworks::CanvasManager::ReviveHold);
        EXPECT_FALSE(Level().IsBlock);
        EXPECT_TRUE(Canvas().AbilitiesState());

        // Play goes on and the blue box takes the waiting screws; the red bolt wins the level.
        TapTimes("Red", 3);
        StepToEnd();
        EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::Win);
        // The revive left 0 coins, so the usual reward of 200 is the whole balance.
        EXPECT_EQ(Money(), 200);
    }
}

TEST_F(EndScreens, WithNoBoxToOpenForAWaitingScrewOnlyRetryIsOffered)
{
    struct Case
    {
        const char* name;
        boltworks::LevelFile level;
        // Left empty when the bolt to tap can be told only after loading.
        std::vector<const char*> taps;
    };
    // Four boxes open and five colours: one colour waits. And: locked boxes, but the waiting
    // screws are of colours too few for a box (mended: the revive took the coins for nothing).
    std::vector<boltworks::BoltData> five;
    // The bolts stand 0.15 apart from -0.3 to 0.3. Each is named after its colour, so the colour
    // left waiting can be turned into a bolt to tap.
    for (ColorType color :
         {ColorType::Red, ColorType::Blue, ColorType::Green, ColorType::Yellow, ColorType::Purple})
        five.push_back(FrontBolt(std::string(boltworks::ColorTypeName(color)),
                                 -0.3f + 0.15f * static_cast<float>(five.size()), 0.0f,
                                 {color, color, color}));
    // The first case has all four boxes open. In the second, one green and two yellow screws fill
    // the three slots, but neither colour has the three it needs for a box.
    const Case cases[] = {
        {"no locked box", PlateLevel(five, 4, 3), {}},
        {"no colour left for the waiting screws",
         PlateLevel({FrontBolt("Red", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                     FrontBolt("Odd", 0.2f, 0.0f, {ColorType::Green, ColorType::Yellow, ColorType::Yellow})},
                    1, 3),
         {"Odd", "Odd", "Odd"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store(KeyConstants::Money, 1000);
        LoadWith(c.level);
        std::vector<std::string> taps(c.taps.begin(), c.taps.end());
        if (taps.empty())
        {
            // The colour that got no box.
            const std::string waiting(boltworks::ColorTypeName(Level().levelColors.back()));
            taps.assign(3, waiting);
        }
        for (const std::string& bolt : taps)
            TapTimes(bolt, 1);
        StepToEnd();
        ASSERT_EQ(Canvas().OpenEndScreen(), EndScreen::Loss);
        EXPECT_FALSE(Shown("withRevive"));
        EXPECT_TRUE(Shown("onlyReload"));
        EXPECT_EQ(Text("reviveText"), "800") << "the price labels are filled all the same";
        // Called directly because the button is hidden. With 1000 coins the price is covered, so
        // the refusal has to come from there being no box to open.
        Canvas().BuyRevive();
        EXPECT_EQ(Money(), 1000);
        EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::Loss);
    }
}

TEST_F(EndScreens, AReviveWhoseColourWentBeforeThePressChargesNothing)
{
    // Mended: the revive took 800 coins and opened nothing.
    Store(KeyConstants::Money, 900);
    LoadWith(RedAndLockedBlue());
    const int lost = PlayToLoss();
    ASSERT_TRUE(Shown("withRevive"));
    StepTo(lost, 0.5f);
    // The last colour is handed out meanwhile.
    Level().boxIndex = static_cast<int>(Level().levelColors.size());
    TapButton("reviveButton");
    EXPECT_EQ(Money(), 900);
    EXPECT_TRUE(Box(1).IsBlock);
    EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::Loss);
    EXPECT_TRUE(Shown("onlyReload")) << "retry is the way on";
    EXPECT_FALSE(Shown("withRevive"));
    EXPECT_TRUE(Level().IsEnded());
    // A refused revive must not take the booster's hold either, since nothing would come in to end
    // it.
    EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Booster));
}

TEST_F(EndScreens, RetryReloadsTheLevelAtOnceLeavingCoinsAndProgress)
{
    Store(KeyConstants::Money, 500);
    Store(KeyConstants::Level, 0);
    LoadWith(RedAndLockedBlue());
    const int lost = PlayToLoss();
    StepTo(lost, 0.5f);
    TapButton("retryButton");
    EXPECT_EQ(SceneName(), "Play Level") << "loaded at the end of the press's frame";
    Step();
    // A reload keeps the scene's name, so the closed end screen and the full counter are what show
    // that the level was really rebuilt.
    EXPECT_EQ(Canvas().OpenEndScreen(), EndScreen::None) << "a fresh level";
    EXPECT_EQ(CounterText(), "6/6");
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(Stored(KeyConstants::FakeLevel), 3);
    EXPECT_EQ(Stored(KeyConstants::Level), 0);
}

} // namespace
} // namespace play
