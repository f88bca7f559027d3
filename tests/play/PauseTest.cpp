// The pause screen through its real buttons: its fade, the board held while
// it is open and 0.1 s after, only its own hold let go, and its ways out.

#include "tests/play/HudFixture.h"

namespace play
{
namespace
{

using boltworks::LockHolder;

// One bolt with three red screws against one open box, so three taps empty the bolt and win the
// level, which the case of retrying after a win relies on.
boltworks::LevelFile OneRed()
{
    return PlateLevel({FrontBolt("Red", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red})}, 1, 3);
}

class Pause : public HudFixture
{
protected:
    // The top screw is read before the tap, because a tap that works changes which screw is last.
    // A true result uses up one of the bolt's three screws, and each call runs two frames, one for
    // the press and one for the release, which the timing below has to count.
    bool TapTakes()
    {
        boltworks::ScrewView* top = Bolt("Red").GetLastScrew();
        Tap("Red");
        return top && top->IsHide;
    }
    bool Open() { return Canvas().pauseScreen->blocksInput; }
};

TEST_F(Pause, ContinueDoesNothingDuringTheFadeAndTheBoardWaitsATenthAfterClosing)
{
    LoadWith(OneRed());
    TapButton("pauseButton");
    const int opened = frame;
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Pause));
    EXPECT_FALSE(Works("pauseContinueButton"));
    TapButton("pauseContinueButton");
    EXPECT_TRUE(Open()) << "dead during the fade";
    EXPECT_FALSE(TapTakes()) << "the screen takes the press";
    // The presses above have already used some of the fade's frames, so only the rest is run: 0.3
    // s is 18 frames at 60 a second, counted from the opening.
    Step(opened + Frames(0.3f) - frame);
    EXPECT_NEAR(Canvas().pauseScreen->alpha, 1.0f, 1e-5f);
    EXPECT_TRUE(Works("pauseContinueButton"));

    TapButton("pauseContinueButton");
    const int closed = frame;
    EXPECT_FALSE(Open());
    // Closing has no fade of its own: the screen is gone in the frame of the press, and only the
    // hold on the board lasts longer.
    EXPECT_EQ(Canvas().pauseScreen->alpha, 0.0f);
    EXPECT_FALSE(TapTakes()) << "within 0.1 s";
    // The hold lasts 6 frames. The refused tap took 2 of them, so 4 are run here and the next tap
    // starts on the seventh.
    Step(closed + Frames(0.1f) - frame);
    EXPECT_TRUE(TapTakes());
}

TEST_F(Pause, ClosingLetsGoOnlyOfThePausesOwnHold)
{
    // Mended: closing always freed the board after 0.1 s, whatever else held it.
    struct Case
    {
        const char* name;
        LockHolder other;
    };
    const Case cases[] = {{"a booster at work", LockHolder::Booster},
                          {"the intro", LockHolder::Intro},
                          {"a tutorial", LockHolder::Tutorial}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadWith(OneRed());
        // The other hold is taken first, so both holders have the board at once while the pause is
        // open.
        Level().IsBlock.Lock(c.other);
        TapButton("pauseButton");
        Step(Frames(0.3f));
        TapButton("pauseContinueButton");
        // 18 frames is well past the 6 after which the pause lets go, so a board still blocked
        // here is blocked by the other holder alone.
        Step(Frames(0.3f));
        EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Pause));
        EXPECT_TRUE(Level().IsBlock);
        EXPECT_FALSE(TapTakes());
        Level().IsBlock.Unlock(c.other);
        EXPECT_TRUE(TapTakes());
    }
}

TEST_F(Pause, OpenedAgainWithinATenthItStaysHeld)
{
    LoadWith(OneRed());
    TapButton("pauseButton");
    Step(Frames(0.3f));
    // Called directly and not through the buttons, so no frame passes between closing and opening
    // again and the first closing's delayed release is still to come.
    Canvas().ClosePauseScreen();
    Canvas().ShowPauseScreen();
    Step(Frames(0.5f));
    EXPECT_TRUE(Open());
    EXPECT_TRUE(Level().IsBlock) << "the earlier closing's release came while it was open again";
}

TEST_F(Pause, RetryAndMenuLeaveAtOnceForTheRightScene)
{
    struct Case
    {
        const char* name;
        const char* button;
        bool won;
        std::string scene;
        int fakeLevel;
    };
    const Case cases[] = {
        {"retry reloads the level", "pauseRetryButton", false, "Play Level", 3},
        {"retry after a win goes on to the next level", "pauseRetryButton", true, NextLevel, 4},
        {"menu", "pauseMenuButton", false, "Main Menu", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The runtime is shared by all the cases, and the win case leaves the level number at 4,
        // so both values are set again before each load.
        runtime.GetSettings().SetInt(boltworks::KeyConstants::FakeLevel, 3);
        runtime.GetSettings().SetInt(boltworks::KeyConstants::Money, 900);
        LoadWith(OneRed());
        // The win comes while the pause is open (the screws still flying); the pause stays on top.
        if (c.won)
            for (int i = 0; i < 3; ++i)
                Tap("Red");
        TapButton("pauseButton");
        Step(Frames(0.3f));
        if (c.won)
        {
            Settle();
            ASSERT_TRUE(Level().IsWin);
            ASSERT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::Win);
        }
        // Read just before the press, so coins that moved during the win are not counted against
        // the button.
        const int money = Stored(boltworks::KeyConstants::Money);
        TapButton(c.button);
        EXPECT_EQ(SceneName(), c.scene) << "loaded at the end of the press's frame";
        EXPECT_EQ(Stored(boltworks::KeyConstants::FakeLevel), c.fakeLevel);
        EXPECT_EQ(Stored(boltworks::KeyConstants::Money), money) << "no coins move";
        EXPECT_EQ(runtime.GetTweens().PlayingCount(), 0u) << "the level's sequences went with it";
    }
}

} // namespace
} // namespace play
