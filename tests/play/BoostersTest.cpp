// The boosters on the board: a further wait slot with its wrench and slide, a
// bought box, the revive's box in a waiting screw's colour, and the magnet;
// and what each does when it has nothing to give.

#include <algorithm>

#include "anim/KinevoExtension.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::LockHolder;
using boltworks::ScrewView;
using boltworks::SoundType;
using platform::Vec3;

// Screws of a bolt are numbered in list order with the last one outermost, so the first tap takes
// Screw(bolt, 2), the next Screw(bolt, 1). The tests below name screws by that rule.
std::vector<ColorType> Three(ColorType c)
{
    return {c, c, c};
}

// Each test loads a level, starts a booster and checks the board at set times counted from
// `first`, the frame after the call that started it. Boosters act in two parts: the counts,
// colours and flags asserted right after the call change at once, while nodes, slots and locks
// follow over later frames. StepTo and StepToJustBefore bracket such a change to a single frame.
class Boosters : public PlayFixture
{
protected:
    /// Runs frames until a sequence that started in frame `first` reaches `seconds`.
    void StepTo(int first, float seconds) { Step(first + Frames(seconds) - frame); }
    // Stops one frame short of StepTo for the same arguments, so a check here and one after StepTo
    // pin the change to exactly that frame. The target must not lie behind the current frame, as
    // the step count would turn negative.
    void StepToJustBefore(int first, float seconds) { Step(first + Frames(seconds) - 1 - frame); }
    /// Taps a bolt `times` times, a few frames apart.
    void TapTimes(const std::string& bolt, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            Tap(bolt);
            Step(3);
        }
    }
    /// The tutorial's way of taking a screw while the board is locked.
    void ForceTake(const std::string& bolt)
    {
        // The press comes first because TryExtractScrew gets no bolt as an argument; it has to
        // work from what the press picked. Passing true lets the take go through while the board
        // is locked.
        Press(BoltPixel(bolt));
        Level().TryExtractScrew(true);
    }
    /// A booster started as the interface starts it: the row hidden, the board held.
    void StartBooster()
    {
        // AddWaitSlot and the refusals have to undo both of these themselves, which is what the
        // tests check afterwards.
        Canvas().SetAbilitiesState(false);
        Level().IsBlock.Lock(LockHolder::Booster);
    }
    /// How many slots, in boxes and in the wait row, hold `screw`.
    int HoldersOf(const ScrewView& screw)
    {
        int n = 0;
        // Closed wait slots and locked boxes are searched too, so a screw that strayed into one of
        // them is still counted.
        for (const boltworks::SlotView* slot : Level().waitSlots)
            n += slot->TempScrew == &screw ? 1 : 0;
        for (const boltworks::SlotBoxView* box : Level().slotBoxes)
            for (const boltworks::SlotView* slot : box->slots)
                n += slot->TempScrew == &screw ? 1 : 0;
        return n;
    }
    /// Every screw taken off the model is in exactly one slot, unless it has gone with its box;
    /// the counter counts the screws still on the model.
    void ExpectNoScrewLostOrDoubled()
    {
        int onModel = 0;
        for (const ScrewView* screw : runtime.ActiveScene()->FindAll<ScrewView>(true))
        {
            // IsHide marks a screw as taken off the model, even while it is still flying to its
            // slot. That makes the screws without it the number screwsAmount must match.
            if (!screw->IsHide)
            {
                ++onModel;
                continue;
            }
            // Call this only once the board has settled: a screw in flight may not have a slot yet
            // and would count as lost. A screw whose node is inactive may have 0 holders, since
            // its box has left with it, but 2 is wrong for either kind.
            const int holders = HoldersOf(*screw);
            if (screw->GetNode().ActiveSelf())
                EXPECT_EQ(holders, 1) << screw->GetNode().Name() << " is off the model and in view";
            else
                EXPECT_LE(holders, 1) << screw->GetNode().Name();
        }
        EXPECT_EQ(Level().screwsAmount, onModel);
    }
    // Compares addresses, not colours, so another screw of the same colour in the box does not
    // pass for this one.
    bool Holds(const boltworks::SlotBoxView& box, const ScrewView& screw)
    {
        return std::any_of(box.slots.begin(), box.slots.end(),
                           [&](const boltworks::SlotView* slot) { return slot->TempScrew == &screw; });
    }
    platform::Material* MaterialOf(const ScrewView& screw)
    {
        return screw.GetNode().GetComponent<platform::MeshRenderer>()->MainMaterial();
    }
};

// One Red box open; Blue and Green screws have no box and wait.
boltworks::LevelFile RedBoxAndWaiters(int openWaitSlots)
{
    // The 1 opens a single box, so Blue and Green taps go to the wait row. Nine screws are enough
    // to fill any row these tests open with fewer than seven slots.
    return PlateLevel({FrontBolt("Red", -0.25f, 0.0f, Three(ColorType::Red)),
                       FrontBolt("Blue", 0.0f, 0.0f, Three(ColorType::Blue)),
                       FrontBolt("Green", 0.25f, 0.0f, Three(ColorType::Green))},
                      1, openWaitSlots);
}

// Follows one call through its whole course: wrench at once, slot shown at 0.75 s, row sliding
// from 1.5 s to 2.0 s, board released at 2.1 s.
TEST_F(Boosters, AddedWaitSlotComesWithTheWrenchAndTheRowSlidesToItsNewCentre)
{
    Load(RedBoxAndWaiters(3));
    TapTimes("Blue", 2);
    Settle();
    // Bound to the screw and not to the slot, so the later checks still follow the same screw if
    // the slot's content changes.
    ScrewView& waiting = *WaitSlot(0).TempScrew;
    // Three slots 0.06 apart, centred on 0. The fourth is first put at 0.12, the next step to the
    // right, which leaves the row off centre until it slides.
    const float before[] = {-0.06f, 0.0f, 0.06f};
    for (int i = 0; i < 3; ++i)
        ASSERT_NEAR(WaitSlot(i).GetNode().LocalPosition().x, before[i], 1e-5f);
    // Drops the sounds of the two taps, so that what is heard later belongs to the booster.
    heard.clear();

    StartBooster();
    int count = 0;
    // `count` is an out parameter that receives the new number of open slots. The setting goes up
    // in the same call, before any animation has run.
    ASSERT_TRUE(Level().AddWaitSlot(count));
    const int first = frame + 1;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Level().settings.OpenWaitSlots, 4);
    boltworks::SlotView& added = WaitSlot(3);
    EXPECT_TRUE(added.IsActive);
    EXPECT_FALSE(added.GetNode().ActiveSelf()) << "the wrench shows it";
    EXPECT_NEAR(added.GetNode().LocalPosition().x, 0.12f, 1e-5f);
    platform::Node& wrench = *Level().wrenchEffect;
    EXPECT_TRUE(wrench.ActiveSelf());
    ExpectNear(wrench.Position(), Vec3(0.0f, -1.0f, 0.0f));
    // The wrench starts at zero scale and grows from there, so being active does not yet mean that
    // it can be seen.
    ExpectNear(wrench.LocalScale(), Vec3(0.0f));
    EXPECT_FALSE(Level().poofEffect->ActiveSelf());

    StepTo(first, 0.75f);
    EXPECT_TRUE(added.GetNode().ActiveSelf());
    EXPECT_EQ(FramesOf(SoundType::AddSlot), std::vector<int>{first + Frames(0.5f)});
    StepToJustBefore(first, 1.5f);
    EXPECT_TRUE(wrench.ActiveSelf());
    // The wrench goes in the frame the slide begins. From here the waiting screws are children of
    // their slots; without that the slots would move away from under them.
    StepTo(first, 1.5f);
    EXPECT_FALSE(wrench.ActiveSelf());
    EXPECT_EQ(waiting.GetNode().Parent(), &WaitSlot(0).GetNode()) << "a waiting screw rides its slot";
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(WaitSlot(i).IsBusy) << "wait slot " << i << " still holds its screw";

    StepTo(first, 2.0f);
    // Four slots 0.06 apart span 0.18, so the first lies at -0.09. Each slot moves 0.03 to the
    // left, for example the new one from 0.12 to 0.09.
    const float after[] = {-0.09f, -0.03f, 0.03f, 0.09f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(WaitSlot(i).GetNode().LocalPosition().x, after[i], 1e-5f) << "wait slot " << i;
    ExpectNear(waiting.GetNode().Position(), RestingPlace(WaitSlot(0)));
    // The row has arrived, but the lock is kept for another 0.1 s; taps before that would still
    // meet a held board.
    EXPECT_TRUE(Level().IsBlock);
    EXPECT_FALSE(Canvas().AbilitiesState());

    StepToJustBefore(first, 2.1f);
    EXPECT_TRUE(Level().IsBlock);
    StepTo(first, 2.1f);
    EXPECT_FALSE(Level().IsBlock);
    EXPECT_TRUE(Canvas().AbilitiesState());
    // The screw is handed back to the common parent after the slide. A screw left under its slot
    // would be dragged along by the next slide, even after it had moved to a box.
    EXPECT_EQ(waiting.GetNode().Parent(), Level().GarbageCollector);
    EXPECT_FALSE(WaitSlot(4).GetNode().ActiveSelf());

    // The added slot is open: two more screws wait before the row is full.
    TapTimes("Blue", 1);
    TapTimes("Green", 1);
    Settle();
    // Two Blue screws waited before, so the third Blue and the first Green bring the row to 4 of
    // 4, and with no slot free the level is lost.
    EXPECT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::Loss);
    EXPECT_EQ(WaitSlot(3).TempScrew, &Screw("Green", 2));
    ExpectNoScrewLostOrDoubled();
}

// A refusal has to clean up like a success: the caller has already hidden the row of boosters and
// locked the board, and no animation will run to release them.
TEST_F(Boosters, NoFurtherWaitSlotOnceTheRowIsOpenOrTheLevelHasEnded)
{
    struct Case
    {
        const char* name;
        int open;
        bool ended;
        bool canAdd;
    };
    const Case cases[] = {
        {"seven of eight open", 7, false, true},
        {"all eight open", 8, false, false},
        {"the level has ended", 3, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(RedBoxAndWaiters(c.open));
        // Ends the level as not won, with wait slots still to open, so that the end of the level
        // is the sole reason for the refusal.
        if (c.ended) Level().SetGameEnd(false);
        EXPECT_EQ(Level().CanAddWaitSlot(), c.canAdd);

        StartBooster();
        int count = 0;
        EXPECT_EQ(Level().AddWaitSlot(count), c.canAdd);
        // `count` is written on a refusal too: it starts at 0 here and must come back as the
        // unchanged number of open slots.
        EXPECT_EQ(count, c.canAdd ? c.open + 1 : c.open);
        if (!c.canAdd)
        {
            EXPECT_EQ(Level().settings.OpenWaitSlots, c.open);
            EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Booster)) << "the booster's hold goes";
            // The boosters return if the level is still being played; after its end they stay
            // hidden, although the lock is released in both cases.
            EXPECT_EQ(Canvas().AbilitiesState(), !c.ended);
            EXPECT_FALSE(Level().wrenchEffect->ActiveSelf());
            continue;
        }
        EXPECT_FALSE(Level().CanAddWaitSlot()) << "not while the row slides";
        Settle();
        EXPECT_EQ(count, 8);
        EXPECT_FALSE(Level().CanAddWaitSlot()) << "the eighth was the last";
        // This call is made without StartBooster, so the refusal path also has to cope with a lock
        // that nobody holds.
        EXPECT_FALSE(Level().AddWaitSlot(count));
        EXPECT_EQ(count, 8);
        EXPECT_FALSE(Level().IsBlock);
    }
}

// During the slide the slots and their screws are being moved and reparented. If a taken slot
// looked free in that time, an arriving screw would overwrite its TempScrew and the old one would
// be lost.
TEST_F(Boosters, ScrewArrivingDuringTheSlideTakesAFreeWaitSlotNeverATakenOne)
{
    Load(RedBoxAndWaiters(3));
    TapTimes("Blue", 2);
    Settle();
    ScrewView& firstBlue = Screw("Blue", 2);
    ScrewView& secondBlue = Screw("Blue", 1);
    ScrewView& third = Screw("Blue", 0);
    ASSERT_EQ(WaitSlot(0).TempScrew, &firstBlue);

    StartBooster();
    int count = 0;
    ASSERT_TRUE(Level().AddWaitSlot(count));
    const int first = frame + 1;
    // Taken 1.3 s in, it looks for a slot 0.3 s later, while the row slides.
    StepTo(first, 1.3f);
    // The board is locked by the booster, so an ordinary tap would not take the screw.
    ForceTake("Blue");
    // The search falls at 1.6 s, inside the slide from 1.5 s to 2.0 s, and this check follows 0.1
    // s later. Slots 0 and 1 must keep their screws, and slot 2 is the first free one.
    StepTo(first, 1.7f);
    EXPECT_EQ(WaitSlot(0).TempScrew, &firstBlue);
    EXPECT_EQ(WaitSlot(1).TempScrew, &secondBlue);
    EXPECT_EQ(WaitSlot(2).TempScrew, &third);
    EXPECT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::None);

    Settle();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(WaitSlot(i).IsBusy) << "wait slot " << i;
        // The late screw has to end at the slot's final place. Aiming at where the slot stood when
        // the screw arrived would leave it beside the slot.
        ExpectNear(WaitSlot(i).TempScrew->GetNode().Position(), RestingPlace(WaitSlot(i)));
    }
    EXPECT_FALSE(WaitSlot(3).IsBusy);
    ExpectNoScrewLostOrDoubled();
}

// The screw leaves the row while it is attached to a sliding slot. Both the end of this slide and
// the whole of the next one must leave it alone, as it belongs to a box by then.
TEST_F(Boosters, ScrewLeavingDuringTheSlideStaysInItsBoxWhenTheRowSlidesAgain)
{
    Load(PlateLevel({FrontBolt("Red", -0.2f, 0.0f, Three(ColorType::Red)),
                     FrontBolt("Blue", 0.2f, 0.0f, Three(ColorType::Blue))},
                    1, 3));
    // The order matters: Red has to be the open box and Blue the next colour, or Blue would not
    // wait.
    ASSERT_EQ(Level().levelColors, (std::vector<ColorType>{ColorType::Red, ColorType::Blue}));
    TapTimes("Blue", 1);
    Settle();
    ScrewView& blue = Screw("Blue", 2);
    ASSERT_EQ(WaitSlot(0).TempScrew, &blue);

    // The Red box fills and comes back in Blue 2.4 s later, while the row slides.
    Tap("Red");
    Tap("Red");
    Tap("Red");
    // The box is full when the last tapped screw arrives, ScrewUpTime after its tap, not at the
    // tap itself. The 2.4 s of the box sequence count from there.
    const int filled = frame + Frames(boltworks::KinevoExtension::ScrewUpTime);
    Step(Frames(1.0f));
    StartBooster();
    int count = 0;
    ASSERT_TRUE(Level().AddWaitSlot(count));
    const int first = frame + 1;
    Step(filled + Frames(2.4f) - frame);
    // Guards the timing of the test itself. If the animation times change, the box might come back
    // outside the slide and the checks below would pass without testing the overlap.
    ASSERT_GT(frame, first + Frames(1.5f));
    ASSERT_LT(frame, first + Frames(2.0f));
    EXPECT_TRUE(Holds(Box(0), blue));
    Settle();
    ExpectNear(blue.GetNode().Position(), RestingPlace(*Box(0).slots[0]));

    // The second slide moves slot 0 again. Had the blue screw stayed tied to it, the screw would
    // now be pulled out of its box.
    StartBooster();
    ASSERT_TRUE(Level().AddWaitSlot(count));
    Settle();
    EXPECT_EQ(blue.GetNode().Parent(), Level().GarbageCollector);
    ExpectNear(blue.GetNode().Position(), RestingPlace(*Box(0).slots[0]));
    ExpectNoScrewLostOrDoubled();
}

// The purchase claims its colour and box at once, but the box takes no screws until it has flown
// back 0.9 s later.
TEST_F(Boosters, BoughtBoxOpensInTheNextColourAndTakesItsWaitingScrews)
{
    // Red, Blue and Green boxes, Red and Blue open; one box of colour left.
    Load(PlateLevel({FrontBolt("Red", -0.25f, 0.0f, Three(ColorType::Red)),
                     FrontBolt("Blue", 0.0f, 0.0f, Three(ColorType::Blue)),
                     FrontBolt("Green", 0.25f, 0.0f, Three(ColorType::Green))}));
    // boxIndex points at the next unused entry of levelColors. Two boxes are open, so it is 2 and
    // the entry is Green.
    const int index = Level().boxIndex;
    const ColorType next = Level().levelColors.at(static_cast<std::size_t>(index));
    ASSERT_EQ(next, ColorType::Green);
    TapTimes("Green", 1);
    Settle();
    ASSERT_EQ(WaitSlot(0).TempScrew, &Screw("Green", 2));
    // Kept to show that moving a screw from the wait row to a box changes no count: it was already
    // counted when it left the model.
    const std::string counter = CounterText();
    const int amount = Level().screwsAmount;

    // A press on a locked box chooses it.
    Press(PixelOf(Box(2).GetNode().Position()));
    // AddSlotBox takes no argument; the box it opens is the one stored here.
    ASSERT_EQ(Level().buySlotBox, &Box(2));
    heard.clear();
    ASSERT_TRUE(Level().AddSlotBox());
    const int first = frame + 1;
    EXPECT_FALSE(Box(2).IsBlock);
    EXPECT_TRUE(Box(2).IsActive);
    // IsActive and IsHide are separate: the box is already open, yet hidden from the matching of
    // screws. Clearing IsHide early would send screws to a box still in the air.
    EXPECT_TRUE(Box(2).IsHide) << "in play only when it is back";
    EXPECT_EQ(Box(2).ColorType, next);
    EXPECT_EQ(Level().boxIndex, index + 1);
    EXPECT_EQ(heard, (std::vector<Heard>{{SoundType::BoxFly, frame}}));
    EXPECT_TRUE(Box(3).IsBlock);

    StepToJustBefore(first, 0.9f);
    EXPECT_TRUE(Box(2).IsHide);
    EXPECT_EQ(WaitSlot(0).TempScrew, &Screw("Green", 2));
    StepTo(first, 0.9f);
    EXPECT_FALSE(Box(2).IsHide);
    EXPECT_TRUE(Holds(Box(2), Screw("Green", 2)));
    EXPECT_FALSE(WaitSlot(0).IsBusy);
    EXPECT_EQ(CounterText(), counter);
    EXPECT_EQ(Level().screwsAmount, amount);
    EXPECT_EQ(boltworks::ColorLook::Of(*Box(2).conteiner), content.colors.GetContainerLook(next));

    EXPECT_FALSE(Level().AddSlotBox()) << "a box is bought once";
    EXPECT_EQ(Level().boxIndex, index + 1);
}

// Both boosters need an unused colour. Without one they must leave the box locked and the sequence
// untouched, and still drop the booster's hold, or the board would stay stuck.
TEST_F(Boosters, NoColourLeftUnlocksNothingAndLetsGo)
{
    // Red and Blue, both open: the sequence is used up and two boxes are locked.
    struct Case
    {
        const char* name;
        bool revive;
    };
    const Case cases[] = {{"extra box", false}, {"revive", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(PlateLevel({FrontBolt("Red", -0.2f, 0.0f, Three(ColorType::Red)),
                         FrontBolt("Blue", 0.0f, 0.0f, Three(ColorType::Blue)),
                         FrontBolt("Green", 0.2f, 0.0f, {ColorType::Green})},
                        2, 1));
        // One Green screw adds no box to the sequence, so its two entries are both used and
        // boxIndex equals the size, one past the last valid entry.
        ASSERT_EQ(Level().boxIndex, static_cast<int>(Level().levelColors.size()));
        if (c.revive)
        {
            // The Green screw has no box: it fills the only wait slot and the level is lost.
            TapTimes("Green", 1);
            Settle();
            ASSERT_TRUE(Level().IsEnded());
            ASSERT_TRUE(Level().HaveCloseBoxSlots());
            EXPECT_FALSE(Level().CanChangeNextColor());
        }
        // Set directly, so that a missing choice of box cannot be the reason for the refusal.
        Level().buySlotBox = &Box(2);
        // A copy, because the revive can reorder levelColors before it opens a box; a refused call
        // must not leave it reordered.
        const std::vector<ColorType> colors = Level().levelColors;
        StartBooster();

        const bool gave = c.revive ? Level().ChangeNextColor() : Level().AddSlotBox();
        EXPECT_FALSE(gave);
        EXPECT_TRUE(Box(2).IsBlock);
        EXPECT_TRUE(Box(2).IsHide);
        EXPECT_FALSE(Box(2).IsActive);
        EXPECT_TRUE(Box(2).buyButton->ActiveSelf());
        EXPECT_EQ(Level().boxIndex, static_cast<int>(colors.size()));
        EXPECT_EQ(Level().levelColors, colors);
        EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Booster));
        EXPECT_EQ(Level().IsEnded(), c.revive) << "a lost level stays lost";
        EXPECT_EQ(Canvas().AbilitiesState(), !c.revive);
        Settle();
        // Checked again after settling, in case a box sequence had been started in spite of the
        // refusal.
        EXPECT_TRUE(Box(2).IsBlock);
        if (!c.revive)
        {
            Tap("Red");
            EXPECT_TRUE(Screw("Red", 2).IsHide) << "the board takes taps again";
        }
    }
}

// Revive differs from buying a box: it picks the colour from the waiting screws and moves that
// colour forward in the sequence, so the box helps at once.
TEST_F(Boosters, ReviveOpensALockedBoxInTheColourOfTheLeftmostWaitingScrewThatCanGetOne)
{
    Load(PlateLevel({FrontBolt("Purple", -0.3f, 0.0f, Three(ColorType::Purple)),
                     FrontBolt("Green", -0.15f, 0.0f, Three(ColorType::Green)),
                     FrontBolt("Yellow", 0.0f, 0.0f, Three(ColorType::Yellow)),
                     FrontBolt("Blue", 0.15f, 0.0f, Three(ColorType::Blue)),
                     FrontBolt("Red", 0.3f, 0.0f, Three(ColorType::Red))},
                    1, 3));
    // Green gets no box; Blue, Yellow and Red are still to come.
    Level().levelColors = {Box(0).ColorType, ColorType::Blue, ColorType::Yellow, ColorType::Red};
    // Entry 0 belongs to the open box, so the search for a colour starts at entry 1: Blue, Yellow,
    // Red.
    Level().boxIndex = 1;
    TapTimes("Green", 1);
    TapTimes("Yellow", 1);
    TapTimes("Green", 1);
    Settle();
    // The row now holds Green, Yellow, Green and is full. Nothing was pressed to choose a box, yet
    // buySlotBox already names the first locked one.
    ASSERT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::Loss);
    ASSERT_TRUE(Level().IsEnded());
    ASSERT_TRUE(Level().HaveCloseBoxSlots());
    ASSERT_EQ(Level().buySlotBox, &Box(1));
    EXPECT_TRUE(Level().CanChangeNextColor());

    ASSERT_TRUE(Level().ChangeNextColor());
    const int first = frame + 1;
    // Slot 0 is Green, which is not among the entries left, so slot 1 decides. Yellow moves from
    // entry 2 to entry 1 and Blue steps back to entry 2; no colour is dropped or added, so the
    // later boxes still match the screws.
    EXPECT_EQ(Level().levelColors,
              (std::vector<ColorType>{Box(0).ColorType, ColorType::Yellow, ColorType::Blue, ColorType::Red}));
    EXPECT_EQ(Level().boxIndex, 2);
    EXPECT_EQ(Box(1).ColorType, ColorType::Yellow);
    EXPECT_FALSE(Box(1).IsBlock);
    EXPECT_TRUE(Box(2).IsBlock);
    EXPECT_FALSE(Level().IsEnded()) << "play goes on";
    EXPECT_FALSE(Level().IsWin);
    // The test never called StartBooster, so this hold is the level's own. Unlike AddWaitSlot, the
    // revive leaves it for the caller to release.
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Booster)) << "held while the box comes in";
    Canvas().CloseEndScreen();

    StepTo(first, 0.9f);
    EXPECT_TRUE(Holds(Box(1), Screw("Yellow", 2)));
    EXPECT_FALSE(WaitSlot(1).IsBusy);
    // Green stays where it was; the freed slot 1 leaves a gap and the row is not closed up.
    EXPECT_EQ(WaitSlot(0).TempScrew, &Screw("Green", 2));

    // The interface lets go when its 1.5 s are up; then the board takes taps.
    StepTo(first, 1.5f);
    Level().IsBlock.Unlock(LockHolder::Booster);
    EXPECT_FALSE(Level().IsBlock);
    TapTimes("Yellow", 1);
    EXPECT_TRUE(Screw("Yellow", 1).IsHide);
    Settle();
    EXPECT_TRUE(Holds(Box(1), Screw("Yellow", 1)));
    ExpectNoScrewLostOrDoubled();
}

// The magnet passes over the rules of a tap: it takes screws from under others and from behind
// parts, as many as the open box has free slots.
TEST_F(Boosters, MagnetPullsCoveredAndBlockedScrewsOfTheOpenBoxesColoursAndRevealsThem)
{
    // Model order: Top, Covered (Red under Blue), Blocked (behind a part), Spare.
    const auto blocked = FrontBolt("Blocked", 0.0f, 0.1f, {ColorType::Red});
    auto level = PlateLevel({FrontBolt("Top", -0.3f, 0.1f, {ColorType::Red}),
                             FrontBolt("Covered", -0.15f, 0.1f, {ColorType::Red, ColorType::Blue}), blocked,
                             FrontBolt("Spare", 0.15f, 0.1f, Three(ColorType::Red)),
                             FrontBolt("Blues", 0.3f, 0.1f, {ColorType::Blue, ColorType::Blue})},
                            1);
    level.Parts.push_back(BlockerInFrontOf(blocked));
    Load(level);
    ASSERT_EQ(Box(0).ColorType, ColorType::Red);
    // Takes one of the three places in the Red box, so the magnet has two left to fill.
    TapTimes("Top", 1);
    Tap("Blocked");
    ASSERT_FALSE(Screw("Blocked", 0).IsHide) << "a tap cannot take it";
    Settle();
    ASSERT_TRUE(Holds(Box(0), Screw("Top", 0)));
    // Gives the three screws the look of hidden ones. The Blue on top of Covered is included
    // because it must be revealed as well, although it is not pulled.
    for (ScrewView* screw : {&Screw("Covered", 0), &Screw("Covered", 1), &Screw("Blocked", 0)})
        screw->GetNode().GetComponent<platform::MeshRenderer>()->SetMainMaterial(content.unknownMaterial);
    const Vec3 blueRest = Screw("Covered", 1).GetNode().LocalPosition();

    // Returns the number of screws pulled. In model order Covered and Blocked come first and use
    // up both places, so Spare keeps its three Reds.
    EXPECT_EQ(Level().FillSlotBoxes(), 2);
    const int first = frame + 1;
    EXPECT_TRUE(Screw("Covered", 0).IsHide);
    EXPECT_TRUE(Screw("Blocked", 0).IsHide);
    EXPECT_FALSE(Screw("Spare", 2).IsHide);
    EXPECT_FALSE(Screw("Covered", 1).IsHide);
    for (ScrewView* screw : {&Screw("Covered", 0), &Screw("Covered", 1), &Screw("Blocked", 0)})
        EXPECT_EQ(MaterialOf(*screw), Level().Color.get()) << screw->GetNode().Name() << " revealed";
    // The level has 9 screws: 1 + 2 + 1 + 3 + 2. Top and the two pulled ones are gone from the
    // count at once, before they reach the box.
    EXPECT_EQ(CounterText(), "6/9");

    StepTo(first, boltworks::KinevoExtension::ScrewUpTime);
    EXPECT_EQ(Box(0).slots[1]->TempScrew, &Screw("Covered", 0));
    EXPECT_EQ(Box(0).slots[2]->TempScrew, &Screw("Blocked", 0));
    Settle();
    EXPECT_TRUE(Bolt("Blocked").IsHide) << "its only screw is gone";
    EXPECT_FALSE(Bolt("Covered").IsHide);
    // The Blue lost the screw beneath it and must still end where it rested; its bolt stays in
    // play because of it.
    ExpectNear(Screw("Covered", 1).GetNode().LocalPosition(), blueRest);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(WaitSlot(i).IsBusy) << "wait slot " << i;
    ExpectNoScrewLostOrDoubled();
}

// A tapped screw claims its place before any slot holds it. Counting only filled slots would see
// three free places and pull one screw too many.
TEST_F(Boosters, MagnetCountsScrewsAlreadyOnTheirWayAndNeverLosesTheLevel)
{
    // One empty Red box and a single wait slot: one screw too many loses the level.
    Load(PlateLevel({FrontBolt("Tapped", -0.2f, 0.0f, Three(ColorType::Red)),
                     FrontBolt("More", 0.0f, 0.0f, Three(ColorType::Red)),
                     FrontBolt("Blue", 0.2f, 0.0f, Three(ColorType::Blue))},
                    1, 1));
    ASSERT_EQ(Box(0).ColorType, ColorType::Red);
    Tap("Tapped");
    // The box has three places and one is spoken for, so two are pulled and 9 - 3 = 6 remain. A
    // third would find the box full, take the single wait slot and lose the level.
    EXPECT_EQ(Level().FillSlotBoxes(), 2) << "the tapped screw is still backing out";
    EXPECT_EQ(Level().screwsAmount, 6);
    Settle();
    EXPECT_FALSE(WaitSlot(0).IsBusy);
    EXPECT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::None);
    EXPECT_FALSE(Level().IsBlock);
    ExpectNoScrewLostOrDoubled();
}

// Each case changes one thing on a level where the magnet would otherwise find three matching
// screws, so the zero comes from that change alone.
TEST_F(Boosters, MagnetWithNothingToPullGivesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(boltworks::LevelManager&)> before;
    };
    const Case cases[] = {
        {"no screw of an open box's colour",
         [](boltworks::LevelManager& level) { level.slotBoxes[0]->ColorType = ColorType::Pink; }},
        {"every open box out of play",
         [](boltworks::LevelManager& level) { level.slotBoxes[0]->IsHide = true; }},
        {"the level has ended", [](boltworks::LevelManager& level) { level.SetGameEnd(false); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(PlateLevel({FrontBolt("Red", 0.0f, 0.0f, Three(ColorType::Red))}, 1));
        // Must follow Load, which builds the box and the level state that the case alters.
        c.before(Level());
        EXPECT_EQ(Level().FillSlotBoxes(), 0);
        EXPECT_EQ(CounterText(), "3/3");
        EXPECT_FALSE(Screw("Red", 0).IsHide);
    }
}

} // namespace
} // namespace play
