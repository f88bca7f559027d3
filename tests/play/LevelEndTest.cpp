// Winning, losing, the score and what the end screen is told.

#include "anim/KinevoExtension.h"
#include "meta/KeyConstants.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::CanvasManager;

// Stored as the fake level number, and expected back as the "level" field of the analytics events.
constexpr int ReportedLevel = 7;

class LevelEnd : public PlayFixture
{
protected:
    // Set in the constructor, before a test loads its level, so that the start event already
    // carries the number.
    LevelEnd() { runtime.GetSettings().SetInt(boltworks::KeyConstants::FakeLevel, ReportedLevel); }

    /// Taps a bolt `times` times, a few frames apart.
    void TapTimes(const std::string& bolt, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            Tap(bolt);
            Step(3);
        }
    }
    // Leaves out the other events, such as "game_started", so the size of the result is the number
    // of times the level reported an end.
    std::vector<platform::AnalyticsEvent> Finished()
    {
        std::vector<platform::AnalyticsEvent> events;
        for (const auto& event : Analytics().events)
            if (event.name == "game_finished") events.push_back(event);
        return events;
    }
    void ExpectFinished(bool won, int score)
    {
        const auto events = Finished();
        // Exactly one: a level that reports its end twice fails here, and the lines below may then
        // read events[0] without a check.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].fields.at("won"), platform::AnalyticsValue(won));
        EXPECT_EQ(events[0].fields.at("score"), platform::AnalyticsValue(score));
        EXPECT_EQ(events[0].fields.at("level"), platform::AnalyticsValue(ReportedLevel));
    }
};

std::vector<ColorType> Three(ColorType c)
{
    return {c, c, c};
}

// Three colours share two open boxes. Red fills first and its box turns Green, the one colour
// still waiting. When Blue fills, no colour is left for its box, so it closes for good. The win
// comes when the Green box fills, and the two locked boxes play no part in it.
TEST_F(LevelEnd, LastColourGoesToTheFirstBoxToFillAndTheWinWaitsForTheLastActiveBox)
{
    // Red, Blue and Green boxes; Red and Blue open, two boxes locked.
    Load(PlateLevel({FrontBolt("Red", -0.2f, 0.0f, Three(ColorType::Red)),
                     FrontBolt("Blue", 0.0f, 0.0f, Three(ColorType::Blue)),
                     FrontBolt("Green", 0.2f, 0.0f, Three(ColorType::Green))}));
    TapTimes("Red", 3);
    Settle();
    EXPECT_EQ(Box(0).ColorType, ColorType::Green);
    EXPECT_TRUE(Box(0).IsActive);

    TapTimes("Blue", 3);
    Settle();
    EXPECT_FALSE(Box(1).IsActive);
    EXPECT_TRUE(Box(1).IsHide);
    EXPECT_TRUE(Box(1).lid->GetNode().ActiveSelf());
    // The closed box stays in the scene with its lid showing, so its screws have to be hidden one
    // by one.
    for (const boltworks::SlotView* slot : Box(1).slots)
        EXPECT_FALSE(slot->TempScrew->GetNode().ActiveSelf());
    // Three Green screws are still on the plate and their box is active, so a closed box alone
    // must not end the level.
    EXPECT_EQ(Canvas().OpenEndScreen(), CanvasManager::EndScreen::None);
    EXPECT_FALSE(Level().IsBlock);

    TapTimes("Green", 3);
    Settle();
    EXPECT_EQ(Canvas().OpenEndScreen(), CanvasManager::EndScreen::Win);
    EXPECT_TRUE(Level().IsWin);
    EXPECT_TRUE(Level().IsBlock);
    EXPECT_TRUE(Box(2).IsBlock);
    EXPECT_TRUE(Box(3).IsBlock);
}

TEST_F(LevelEnd, ScrewTakingTheLastOpenWaitSlotLosesAtOnce)
{
    // One Red box open, the Blue box locked; three wait slots.
    Load(PlateLevel({FrontBolt("Red", -0.2f, 0.0f, Three(ColorType::Red)),
                     FrontBolt("Blue", 0.2f, 0.0f, Three(ColorType::Blue))},
                    1, 3));
    // Fills two of the three wait slots, as no open box takes Blue. The next tap is the one that
    // decides.
    TapTimes("Blue", 2);
    Tap("Blue");
    // Stops one frame before the screw has finished rising. The loss falls in the very next frame,
    // without waiting for the screw to land in its slot.
    Step(Frames(boltworks::KinevoExtension::ScrewUpTime) - 1);
    EXPECT_EQ(Canvas().OpenEndScreen(), CanvasManager::EndScreen::None);
    EXPECT_FALSE(Level().IsBlock);
    Step();
    EXPECT_EQ(Canvas().OpenEndScreen(), CanvasManager::EndScreen::Loss);
    EXPECT_FALSE(Level().IsWin);
    EXPECT_TRUE(Level().IsBlock);
    // All three Blue screws count although none of them reached a box.
    ExpectFinished(false, 3);

    // The question has a side effect: when a locked box exists, it is put in buySlotBox as the one
    // to open. Here that is box 1, the first locked one.
    EXPECT_TRUE(Level().HaveCloseBoxSlots());
    EXPECT_EQ(Level().buySlotBox, &Box(1));

    // A second end while the loss screen is open changes nothing.
    Level().SetGameEnd(true);
    EXPECT_FALSE(Level().IsWin);
    EXPECT_EQ(Canvas().OpenEndScreen(), CanvasManager::EndScreen::Loss);
    EXPECT_EQ(Finished().size(), 1u);
}

TEST_F(LevelEnd, NoLockedBoxNoRevive)
{
    // With all four boxes open there is nothing left to unlock.
    Load(PlateLevel({FrontBolt("Red", 0.0f, 0.0f, Three(ColorType::Red))}, 4));
    // A known value put there beforehand, to show that a negative answer leaves the earlier choice
    // untouched.
    Level().buySlotBox = &Box(2);
    EXPECT_FALSE(Level().HaveCloseBoxSlots());
    EXPECT_EQ(Level().buySlotBox, &Box(2));
}

TEST_F(LevelEnd, ScoreCountsScrewsTakenOffWhetherOrNotTheyLanded)
{
    const ColorType colors[] = {ColorType::Red,    ColorType::Blue, ColorType::Yellow, ColorType::Green,
                                ColorType::Purple, ColorType::Pink, ColorType::Gray,   ColorType::LightBlue,
                                ColorType::Orange, ColorType::Red};
    std::vector<boltworks::BoltData> bolts;
    for (int i = 0; i < 10; ++i)
        bolts.push_back(FrontBolt("Bolt" + std::to_string(i), -0.3f + 0.15f * static_cast<float>(i % 5),
                                  i < 5 ? 0.1f : -0.1f, Three(colors[i])));
    // Eight wait slots are more than the seven screws taken below, so the level cannot be lost for
    // want of room, whichever of them find a box.
    Load(PlateLevel(bolts, 2, 8));
    ASSERT_EQ(Level().screwsMax, 30);
    for (int i = 0; i < 7; ++i)
        Tap("Bolt" + std::to_string(i));
    // Read while screws are still on their way. The same 7 after settling shows that landing adds
    // nothing, and the counter agrees: 30 - 7 = 23.
    EXPECT_FLOAT_EQ(Level().GetScore(), 7.0f);
    Settle();
    EXPECT_FLOAT_EQ(Level().GetScore(), 7.0f);
    EXPECT_EQ(CounterText(), "23/30");
}

TEST_F(LevelEnd, WholeLevelPlayedToAWin)
{
    // Innermost screw first. A rail crosses the way out of the right bolt.
    const auto left = FrontBolt("Left", -0.25f, 0.0f, {ColorType::Green, ColorType::Red, ColorType::Red});
    const auto middle = FrontBolt("Middle", 0.0f, 0.0f, {ColorType::Red, ColorType::Blue, ColorType::Blue});
    const auto right = FrontBolt("Right", 0.25f, 0.0f, {ColorType::Blue, ColorType::Green, ColorType::Green});
    auto level = PlateLevel({left, middle, right});
    level.Rails.push_back(RailInFrontOf(right));
    Load(level);
    ASSERT_EQ(CounterText(), "9/9");

    // The outer screws come first: two Red from Left, then two Blue and the inner Red from Middle,
    // which fills the Red box. Left's Green follows, then two Green and the last Blue from Right.
    // Each colour thus gets its three screws.
    for (const char* bolt : {"Left", "Left", "Middle", "Middle", "Middle", "Left", "Right", "Right", "Right"})
    {
        Tap(bolt);
        Step(5);
    }
    Settle();

    EXPECT_EQ(Canvas().OpenEndScreen(), CanvasManager::EndScreen::Win);
    EXPECT_TRUE(Level().IsWin);
    EXPECT_EQ(CounterText(), "0/9");
    for (const char* bolt : {"Left", "Middle", "Right"})
    {
        EXPECT_TRUE(Bolt(bolt).IsHide) << bolt;
        // An emptied bolt is not just hidden but also moved out of the model, under the level's
        // collecting node.
        EXPECT_EQ(Bolt(bolt).GetNode().Parent(), Level().GarbageCollector) << bolt;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(WaitSlot(i).IsBusy) << "wait slot " << i;
    // One start and one finish for the whole level; an extra event of any other name would fail
    // here too.
    ASSERT_EQ(Analytics().events.size(), 2u);
    EXPECT_EQ(Analytics().events[0].name, "game_started");
    EXPECT_EQ(Analytics().events[0].fields.at("level"), platform::AnalyticsValue(ReportedLevel));
    ExpectFinished(true, 9);
}

} // namespace
} // namespace play
