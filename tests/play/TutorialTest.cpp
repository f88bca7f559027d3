// The tutorials through a real level with its whole interface: once per
// install by their stored flags, the tap on the marked bolt and the turn hint,
// the first booster's offer, flight and use, and the granted booster; each
// holds the board only for itself.

#include "ui/Tutorial.h"
#include "anim/StartAnimManager.h"
#include "platform/scene/Scene.h"
#include "tests/play/HudFixture.h"
#include "ui/TutorialMovement.h"

namespace play
{
namespace
{

using boltworks::AbilityType;
using boltworks::KeyConstants;
using boltworks::LockHolder;
using boltworks::TutorialData;
using boltworks::TutorialKind;

// Drives the tutorials frame by frame through HudFixture and checks them by their effects on the
// board, the stored flags and the interface. The helpers describe a tutorial, put it on a two-bolt
// level and load that level with the matching booster offers; one further frame lets the tutorial
// decide whether to run. The tests then press pixels or buttons, step to chosen times and look at
// which LockHolder keeps IsBlock, how many screws are left and what is shown. Stored flags outlive
// a reload within a test, so tests that loop over several cases reset them between rounds.
TutorialData TapTutorial(std::string bolt)
{
    return {TutorialKind::Tap, std::move(bolt), ""};
}
TutorialData BoosterTutorial()
{
    return {TutorialKind::Booster, "", ""};
}
TutorialData Grant(std::string ability)
{
    return {TutorialKind::Grant, "", std::move(ability)};
}

/// Two bolts of three screws, "Marked" on the left and "Other" on the right, with `tutorial`.
boltworks::LevelFile TutorialLevel(const TutorialData& tutorial, const std::string& name = "Play Level")
{
    // Six screws in all, three to a bolt, which is where the "5/6" in the counter check comes from
    // once one is taken.
    boltworks::LevelFile level =
        PlateLevel({FrontBolt("Marked", -0.2f, 0.1f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                    FrontBolt("Other", 0.2f, 0.1f, {ColorType::Blue, ColorType::Blue, ColorType::Blue})});
    level.Name = name;
    level.Tutorial = tutorial;
    return level;
}

// Fills three switches by position: the first is set for a Booster tutorial or an AddSlot grant,
// the second for Recolor, the third for Magnet. A Tap tutorial matches none of them and gets three
// times false.
Offered OffersFor(const TutorialData& tutorial)
{
    return {tutorial.Kind == TutorialKind::Booster || tutorial.Ability == "AddSlot",
            tutorial.Ability == "Recolor", tutorial.Ability == "Magnet"};
}

class Tutorials : public HudFixture
{
protected:
    /// Builds the level and runs the tutorial's first frame (the frame after the level's).
    void Start(const TutorialData& tutorial, const std::string& name = "Play Level")
    {
        LoadWith(TutorialLevel(tutorial, name), OffersFor(tutorial));
        Step();
    }
    // The tests also ask for a tutorial that has switched itself off, so the search must include
    // inactive objects. TutorialObject uses the result unchecked: load a level that has a tutorial
    // before calling it.
    boltworks::Tutorial* Running() { return runtime.ActiveScene()->FindFirst<boltworks::Tutorial>(true); }
    platform::Node& TutorialObject() { return Running()->GetNode(); }
    int ScrewsOn(const std::string& bolt)
    {
        // A taken screw stays in the bolt's list with IsHide set, so the list's length would not
        // tell. Three screws with one hidden give 2.
        int n = 0;
        for (const boltworks::ScrewView* screw : Bolt(bolt).Screws)
            n += screw->IsHide ? 0 : 1;
        return n;
    }
    /// Runs frames until `seconds` after frame `from`.
    void StepTo(int from, float seconds) { Step(from + Frames(seconds) - frame); }
};

TEST_F(Tutorials, ATutorialWhoseFlagIsSetHidesItselfAndNeverHoldsTheBoard)
{
    const struct
    {
        TutorialData tutorial;
        const char* key;
    } cases[] = {{TapTutorial("Marked"), KeyConstants::Tutorial1},
                 {BoosterTutorial(), KeyConstants::Tutorial2},
                 {Grant("Recolor"), KeyConstants::Tutorial3},
                 {Grant("Magnet"), KeyConstants::Tutorial4},
                 {Grant("AddSlot"), KeyConstants::Tutorial4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The flag has to be there before the level loads, because the tutorial decides by it when
        // it starts.
        Store(c.key, 1);
        LoadWith(TutorialLevel(c.tutorial), OffersFor(c.tutorial));
        // The board is looked at after each of the five frames; a hold that lasted a single frame
        // would escape one check at the end.
        for (int i = 0; i < 5; ++i)
        {
            Step();
            EXPECT_FALSE(Level().IsBlock);
        }
        EXPECT_FALSE(TutorialObject().ActiveSelf());
        EXPECT_FALSE(Running()->IsRunning());
        // Clears the flag so that the next case depends on its own key alone. The last two cases
        // share Tutorial4.
        Store(c.key, 0);
    }
}

TEST_F(Tutorials, ATutorialStoresItsFlagAtOnceSoItNeverComesBack)
{
    Start(TapTutorial("Marked"));
    // The flag is already 1 while the tutorial is still running, so it records that the tutorial
    // was started and not that it was finished.
    EXPECT_EQ(Stored(KeyConstants::Tutorial1), 1);
    EXPECT_TRUE(Running()->IsRunning());
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Tutorial));
    // Left half-way: the next visit of the level plays without it.
    Start(TapTutorial("Marked"));
    EXPECT_FALSE(TutorialObject().ActiveSelf());
    EXPECT_FALSE(Level().IsBlock);
}

TEST_F(Tutorials, PressesThatMissTheMarkedBoltDoNothing)
{
    Start(TapTutorial("Marked"));
    const platform::Node& plate = *runtime.ActiveScene()->Find("Plate");
    // Three kinds of miss: another bolt, a bare spot on the plate and a fixed screen pixel. The
    // plate's spot is given in the plate's own space and projected, so it follows the plate if the
    // framing changes.
    for (const platform::Vec2 at :
         {BoltPixel("Other"), PixelOf(plate.TransformPoint(platform::Vec3(0.0f, -0.15f, -0.03f))),
          platform::Vec2(270.0f, 20.0f)})
    {
        Press(at);
        Release(at);
        // A few frames for a wrongly accepted tap to show its effect before the screws are counted
        // below.
        Step(3);
    }
    EXPECT_EQ(ScrewsOn("Marked"), 3);
    EXPECT_EQ(ScrewsOn("Other"), 3);
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Tutorial));
    EXPECT_TRUE(Shown("tutorial.Info1"));
    EXPECT_TRUE(Shown("tutorial.Finger"));
}

// Mended: the press on the marked bolt takes its screw, and the release of the same tap takes no other.
TEST_F(Tutorials, TheMarkedTapTakesOneScrewAndThenTheBoardIsFree)
{
    Start(TapTutorial("Marked"));
    // Worked out once, before the press, so that press and release hit the same pixel and count as
    // one tap.
    const platform::Vec2 at = BoltPixel("Marked");
    Press(at);
    // Counted before the release, which ties the lost screw to the press. The same count after
    // Settle then proves that the release took none.
    EXPECT_EQ(ScrewsOn("Marked"), 2) << "the press takes it";
    EXPECT_FALSE(Shown("tutorial.Finger"));
    EXPECT_FALSE(Shown("tutorial.Circles"));
    EXPECT_TRUE(Shown("tutorial.Info2"));
    EXPECT_TRUE(Shown("tutorial.Rotate"));
    Release(at);
    Step();
    Settle();
    EXPECT_EQ(ScrewsOn("Marked"), 2) << "the release of the same tap takes nothing";
    EXPECT_EQ(CounterText(), "5/6");
    EXPECT_FALSE(Level().IsBlock);
    Tap("Other");
    Step();
    EXPECT_EQ(ScrewsOn("Other"), 2) << "the board is the player's";
}

TEST_F(Tutorials, TheTurnHintLastsSixSecondsOfFrameTime)
{
    // Two rates tell seconds from frames: six seconds are 360 frames at 60 a second but 180 at 30,
    // so a hint that counted frames would fail one of the rounds.
    for (const float rate : {60.0f, 30.0f})
    {
        SCOPED_TRACE(::testing::Message() << rate << " frames a second");
        frameTime = 1.0f / rate;
        // The round before has stored the flag; without this reset the second tutorial would hide
        // itself at once.
        Store(KeyConstants::Tutorial1, 0);
        Start(TapTutorial("Marked"));
        Press(BoltPixel("Marked"));
        const int tapped = frame;
        int frames = 0;
        // The limit ends the loop if the last hint never comes. It lies well above the 360 frames
        // that the faster rate needs.
        while (!Shown("tutorial.Info3") && frames < 1000)
        {
            EXPECT_TRUE(Shown("tutorial.Info2"));
            Step();
            ++frames;
        }
        EXPECT_FALSE(Shown("tutorial.Info2"));
        EXPECT_FALSE(Shown("tutorial.Rotate"));
        // Six seconds are counted down frame by frame from the tap; the next frame shows the last hint.
        EXPECT_NEAR(static_cast<float>(frame - tapped - 1) * frameTime, 6.0f, frameTime * 1.01f);
        // The tutorial counts as finished although its last hint stays on the screen.
        EXPECT_FALSE(Running()->IsRunning());
        Step(60);
        EXPECT_TRUE(Shown("tutorial.Info3")) << "for the rest of the level";
    }
}

TEST_F(Tutorials, TheUseButtonWorksOnlyOnceTheIconHasFlown)
{
    // One booster in stock, so that the use button has something to spend; with none it opens the
    // buy screen instead.
    Store(boltworks::AbilityKey(AbilityType::AddSlot), 1);
    Start(BoosterTutorial());
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Tutorial));
    // Fails only if the booster's own button is shown, works and the board is free, all at once.
    // The button may look usable as long as the board is held.
    EXPECT_FALSE(Shown("abilities.AddSlot") && Works("abilities.AddSlot") && !Level().IsBlock)
        << "nothing but the offer reacts";
    TapButton("tutorial.buttonBuy");
    const int taken = frame;
    EXPECT_FALSE(Works("tutorial.buttonBuy"));
    // StepTo measures from `taken` and not from the current frame, so frames spent in between do
    // not push the later checkpoints back.
    StepTo(taken, 0.35f);
    EXPECT_TRUE(Shown("tutorial.abilityAnim"));
    // Two frames short of 1.4 s, which is about 1.37 s at 60 frames a second, so the press falls
    // late in the flight.
    StepTo(taken, 1.4f - 2.0f * frameTime);
    TapButton("tutorial.button");
    EXPECT_EQ(Stock(AbilityType::AddSlot), 1) << "the use button is dead during the flight";
    // Still the five slots from before; the accepted press further down makes them six. Stock and
    // slots are both checked, so neither can change without the other.
    EXPECT_EQ(Level().settings.OpenWaitSlots, 5);
    StepTo(taken, 1.5f);
    EXPECT_FALSE(Shown("tutorial.abilityAnim"));
    EXPECT_TRUE(Shown("tutorial.counter"));
    EXPECT_TRUE(Works("tutorial.button"));
    TapButton("tutorial.button");
    EXPECT_EQ(Stock(AbilityType::AddSlot), 0);
    EXPECT_EQ(Level().settings.OpenWaitSlots, 6);
    EXPECT_FALSE(TutorialObject().ActiveSelf());
}

// Mended: using the booster lets go of the tutorial's hold only; the wait slot's sequence keeps the
// board until the row has settled.
TEST_F(Tutorials, UsingTheFirstBoosterLeavesTheBoardToTheWaitSlotsSequence)
{
    Store(boltworks::AbilityKey(AbilityType::AddSlot), 1);
    Start(BoosterTutorial());
    TapButton("tutorial.buttonBuy");
    Step(Frames(1.6f));
    TapButton("tutorial.button");
    const int used = frame;
    EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Tutorial));
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Booster));
    Tap("Other");
    EXPECT_EQ(ScrewsOn("Other"), 3) << "the row is still sliding";
    // Counted from the use, so the frames that the refused tap took are part of the 2.2 s.
    StepTo(used, 2.2f);
    EXPECT_FALSE(Level().IsBlock);
    Tap("Other");
    EXPECT_EQ(ScrewsOn("Other"), 2);
}

TEST_F(Tutorials, WithNoStockLeftTheUseButtonOpensTheBuyScreen)
{
    // No AddSlot stock is stored first, unlike in the two tests above; that alone sends the use
    // button down the other path.
    Start(BoosterTutorial());
    TapButton("tutorial.buttonBuy");
    Step(Frames(1.6f));
    TapButton("tutorial.button");
    Step(Frames(0.4f));
    EXPECT_TRUE(Canvas().buyScreen->blocksInput);
    EXPECT_EQ(Text("titleText"), "");
    EXPECT_EQ(Text("infoText"), "");
    EXPECT_EQ(Text("priceText"), "0");
    EXPECT_EQ(Canvas().buyAbility, AbilityType::AddSlot);
}

// Mended: a second press while the screen fades out grants nothing more.
TEST_F(Tutorials, AGrantIsGivenOnceHoweverOftenItsButtonIsPressed)
{
    Start(Grant("Recolor"));
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Tutorial));
    TapButton("tutorial.button");
    const int accepted = frame;
    // Pressed again straight after the first press, before the screen has had time to go.
    TapButton("tutorial.button");
    StepTo(accepted, 0.1f);
    EXPECT_FALSE(Level().IsBlock) << "free 0.1 s after the press";
    // The stock is read long after the board came free, so a second grant that arrived late would
    // still show up as 2.
    StepTo(accepted, 1.5f);
    EXPECT_EQ(Stock(AbilityType::Recolor), 1);
    EXPECT_EQ(Text("abilities.Recolor.counter"), "1");
    EXPECT_FALSE(Canvas().buyScreen->blocksInput);
}

TEST_F(Tutorials, GrantsOtherThanTheRecolouringShareOneFlag)
{
    const struct
    {
        const char* first;
        const char* second;
        // False where both grants use Tutorial4, so the first one's flag stops the second. Recolor
        // has Tutorial3 to itself and neither stops the others nor is stopped by them.
        bool secondRuns;
    } cases[] = {{"Magnet", "AddSlot", false},
                 {"AddSlot", "Magnet", false},
                 {"Magnet", "Recolor", true},
                 {"Recolor", "Magnet", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second);
        // Every round sets at least one of these flags, and all rounds share one store.
        for (const char* key : {KeyConstants::Tutorial3, KeyConstants::Tutorial4})
            Store(key, 0);
        // The two levels have different names, so a second tutorial that stays away does so
        // because of the flag and not because the level was seen before.
        Start(Grant(c.first), "First");
        EXPECT_TRUE(Running()->IsRunning());
        Start(Grant(c.second), "Second");
        EXPECT_EQ(TutorialObject().ActiveSelf(), c.secondRuns);
        EXPECT_EQ(Level().IsBlock.IsHeldBy(LockHolder::Tutorial), c.secondRuns);
    }
}

TEST_F(Tutorials, AfterTheOpeningTheTutorialTakesTheBoardWithoutAFreeFrame)
{
    // Has to be set before loading, as the opening belongs to the level's start.
    playIntro = true;
    // LoadWith and not Start, whose extra frame would shift `first` and with it the times below.
    LoadWith(TutorialLevel(TapTutorial("Marked")));
    const int first = frame;
    EXPECT_FALSE(TutorialObject().ActiveSelf());
    StepTo(first, 1.0f);
    const platform::Vec2 other = BoltPixel("Other");
    // Taps whose release comes in the frame the opening lets go, and in the next two.
    for (int late = 0; late < 3; ++late)
    {
        // Gives 3.5 s less one frame, then 3.5 s plus two frames, then plus five. The taps thus
        // lie on both sides of the moment when the hold changes hands.
        StepTo(first, 3.5f - frameTime + static_cast<float>(late) * 3.0f * frameTime);
        // Aimed at the unmarked bolt, which the tutorial ignores: a screw missing there could only
        // come from a frame in which nobody held the board.
        Press(other);
        Release(other);
        EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Tutorial));
    }
    // Leaves time for a screw taken by one of the late taps to be hidden before the count.
    Step(30);
    EXPECT_EQ(ScrewsOn("Other"), 3) << "no tap slipped in between the opening and the tutorial";
    EXPECT_TRUE(Shown("tutorial.Info1"));
    EXPECT_FLOAT_EQ(runtime.ActiveScene()->FindFirst<boltworks::StartAnimManager>()->tutorialCanvas->alpha,
                    1.0f);
}

} // namespace
} // namespace play
