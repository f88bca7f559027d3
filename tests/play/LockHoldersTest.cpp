// The board's lock held by several at once: one letting go never frees the
// board while another holds it, and an ended level holds it for good.

#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::LockHolder;

class LockHolders : public PlayFixture
{
protected:
    // One Red box open and three wait slots; Blue screws have no box.
    void SetUp() override
    {
        // Six Red screws, because the test that goes through five holders takes one out in each
        // round.
        Load(PlateLevel({FrontBolt("Red", -0.2f, 0.0f, std::vector<ColorType>(6, ColorType::Red)),
                         FrontBolt("Blue", 0.2f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue})},
                        1, 3));
    }
    // Counts from `first`, not from the present frame, so several calls in a row name times on one
    // clock. The times must rise from call to call.
    void StepTo(int first, float seconds) { Step(first + Frames(seconds) - frame); }
    /// Taps the Red bolt and says whether its top screw came out.
    bool TapTakes()
    {
        // Fetched before the tap, since afterwards the bolt's last screw may be the next one down.
        // An empty bolt gives null, and the answer is then false.
        boltworks::ScrewView* top = Bolt("Red").GetLastScrew();
        Tap("Red");
        return top && top->IsHide;
    }
    /// Starts the extra wait slot as the interface does; returns the frame its sequence starts in.
    int StartAddWaitSlot()
    {
        Canvas().SetAbilitiesState(false);
        // The hold is taken here, before the call, and the sequence itself lets go of it when it
        // closes.
        Level().IsBlock.Lock(LockHolder::Booster);
        int count = 0;
        EXPECT_TRUE(Level().AddWaitSlot(count));
        return frame + 1;
    }
    // Three Blue screws fill the three wait slots, as no open box takes their colour.
    void Lose()
    {
        for (int i = 0; i < 3; ++i)
        {
            Tap("Blue");
            Step(3);
        }
        Settle();
        ASSERT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::Loss);
    }
};

// LevelEnd is left out because Unlock does not release it, while each round has to free the board
// again.
const LockHolder OthersThanTheBooster[] = {LockHolder::Intro, LockHolder::Tutorial, LockHolder::Pause,
                                           LockHolder::BuyScreen, LockHolder::Other};

TEST_F(LockHolders, ClosingTheSlotsSequenceLeavesTheBoardToWhoeverElseHoldsIt)
{
    for (const LockHolder holder : OthersThanTheBooster)
    {
        SCOPED_TRACE(static_cast<int>(holder));
        Level().IsBlock.Lock(holder);
        const int first = StartAddWaitSlot();
        // By 2.1 s the sequence has closed and dropped its own hold, so whatever still locks the
        // board is the other holder.
        StepTo(first, 2.1f);
        EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Booster));
        EXPECT_TRUE(Level().IsBlock);
        EXPECT_FALSE(TapTakes());
        Level().IsBlock.Unlock(holder);
        EXPECT_TRUE(TapTakes());
        Settle();
    }
}

TEST_F(LockHolders, PauseClosingWhileTheWrenchWorksDoesNotFreeTheBoard)
{
    const int first = StartAddWaitSlot();
    // Pause takes hold at 0.2 s and lets go at 0.5 s, both inside the sequence. At 1.0 s the
    // booster's hold alone must still refuse the tap.
    StepTo(first, 0.2f);
    Level().IsBlock.Lock(LockHolder::Pause);
    StepTo(first, 0.5f);
    Level().IsBlock.Unlock(LockHolder::Pause);
    StepTo(first, 1.0f);
    EXPECT_TRUE(Level().IsBlock);
    EXPECT_FALSE(TapTakes());
    StepTo(first, 2.1f);
    EXPECT_FALSE(Level().IsBlock);
    EXPECT_TRUE(TapTakes());
}

TEST_F(LockHolders, EndedLevelStaysHeldWhateverLetsGo)
{
    Lose();
    const std::function<void(boltworks::LevelManager&)> releases[] = {
        [](boltworks::LevelManager& level) { level.IsBlock.Unlock(LockHolder::Pause); },
        [](boltworks::LevelManager& level) { level.IsBlock.Unlock(LockHolder::Booster); },
        [](boltworks::LevelManager& level) { level.IsBlock.Unlock(LockHolder::BuyScreen); },
        [](boltworks::LevelManager& level) { level.IsBlock.Unlock(LockHolder::LevelEnd); },
        [](boltworks::LevelManager& level) { level.SetLockState(false); },
        [](boltworks::LevelManager& level) { level.IsBlock = false; },
    };
    // Run one after another on the same level, so the lock has to outlast all of them together,
    // including the two that clear it without naming a holder.
    for (const auto& release : releases)
        release(Level());
    EXPECT_TRUE(Level().IsBlock);
    EXPECT_TRUE(Level().IsEnded());
    EXPECT_FALSE(TapTakes());
    int count = 0;
    EXPECT_FALSE(Level().AddWaitSlot(count));
    // Called for the box it picks, so that AddSlotBox has one to open and refuses because the
    // level has ended.
    Level().HaveCloseBoxSlots();
    EXPECT_FALSE(Level().AddSlotBox());
    EXPECT_EQ(Level().FillSlotBoxes(), 0);
    EXPECT_TRUE(Level().IsBlock);
}

TEST_F(LockHolders, LevelEndingDuringTheSlotsSequenceKeepsTheBoardHeldAndTheRowHidden)
{
    const int first = StartAddWaitSlot();
    StepTo(first, 1.0f);
    // Ends the level midway. The sequence still runs out and drops the booster's hold, but the
    // end's own hold remains, and the row of boosters hidden at the start must not come back.
    Level().SetGameEnd(false);
    StepTo(first, 2.1f);
    EXPECT_FALSE(Level().IsBlock.IsHeldBy(LockHolder::Booster));
    EXPECT_TRUE(Level().IsBlock);
    EXPECT_FALSE(Canvas().AbilitiesState());
    EXPECT_FALSE(TapTakes());
}

} // namespace
} // namespace play
