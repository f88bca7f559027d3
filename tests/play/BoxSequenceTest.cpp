// The box and wrench sequences on the boxes and wait slots of a built level.

#include "anim/KinevoExtension.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::ColorLook;
using boltworks::KinevoExtension;
using boltworks::SoundType;
using platform::Vec3;

// Runs the box and wrench sequences directly on real nodes, without the level logic that normally
// starts them. The caller sets flags such as IsHide, and the tests check which of them a sequence
// clears, at which frame, and which it leaves alone.
class BoxMotion : public PlayFixture
{
protected:
    // Gives every test both kinds of box: 0 and 1 are open for the replace and close sequences, 2
    // is locked and still wears its buy badge.
    void SetUp() override
    {
        // Red and Blue boxes open, two boxes locked.
        Load(PlateLevel({FrontBolt("A", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                         FrontBolt("B", 0.2f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue})}));
    }
    /// Runs frames until a sequence that started in frame `first` reaches `seconds`.
    void StepTo(int first, float seconds) { Step(first + Frames(seconds) - frame); }
    /// The same, up to the frame before.
    void StepToJustBefore(int first, float seconds) { Step(first + Frames(seconds) - 1 - frame); }

    const platform::Node& LidOf(int box) { return Box(box).lid->GetNode(); }
    // Container and lid have separate looks for the same colour, so a repaint has to be checked on
    // both.
    ColorLook BoxLook(ColorType c) { return content.colors.GetContainerLook(c); }
    ColorLook LidLook(ColorType c) { return content.colors.GetLidLook(c); }
};

// The order protects the picture and the play: the colour changes while the box is away, and the
// action runs when it is back.
TEST_F(BoxMotion, ReplacedBoxClosesFliesUpComesBackInItsNewColourThenActs)
{
    boltworks::SlotBoxView& box = Box(0);
    platform::Node& node = box.GetNode();
    const Vec3 home = node.Position();
    const Vec3 lidOnBox = LidOf(0).Position();
    // A scale that differs from BoxScale, so the check at the end proves that the sequence
    // restores it and not merely leaves it as it was.
    node.SetLocalScale(Vec3(40.0f, node.LocalScale().y, node.LocalScale().z));
    // The caller takes the box out of play; the sequence puts it back at 2.4 s, together with the
    // action.
    box.IsHide = true;
    int actions = 0;
    KinevoExtension::BoxUpdateAnim(
        box, BoxLook(ColorType::Green), LidLook(ColorType::Green), [&] { ++actions; }, Recorder());
    const int first = frame + 1;

    StepTo(first, 0.8f);
    EXPECT_TRUE(LidOf(0).ActiveSelf());
    StepTo(first, 1.3f);
    ExpectNear(LidOf(0).Position(), lidOnBox);
    EXPECT_TRUE(box.LidEffect->ActiveSelf());
    StepTo(first, 1.9f);
    EXPECT_FALSE(LidOf(0).ActiveSelf());
    EXPECT_EQ(ColorLook::Of(*box.conteiner), BoxLook(ColorType::Green));
    EXPECT_EQ(ColorLook::Of(*box.lid), LidLook(ColorType::Green));
    // At the repaint the box is one unit above its home, the top of its flight, so the change of
    // colour is not seen on the board.
    ExpectNear(node.Position(), home + Vec3(0, 1, 0));
    StepToJustBefore(first, 2.4f);
    // One frame earlier the box must still be out of play, or screws could enter it before it has
    // landed.
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(box.IsHide);
    StepTo(first, 2.4f);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(box.IsHide);

    Settle();
    EXPECT_EQ(heard, (std::vector<Heard>{{SoundType::Lid, first + Frames(1.3f)},
                                         {SoundType::BoxFly, first + Frames(1.6f)}}));
    EXPECT_FLOAT_EQ(node.LocalScale().x, KinevoExtension::BoxScale);
    ExpectNear(node.Position(), home);
}

// Checks each frame and not just the turning points, so a lid that flickers in between is caught.
// The empty action also shows that a sequence may run without one.
TEST_F(BoxMotion, LidStaysShutFromItsFallUntilTheRepaint)
{
    KinevoExtension::BoxUpdateAnim(Box(0), BoxLook(ColorType::Green), LidLook(ColorType::Green), {},
                                   Recorder());
    for (int at = 0; at < Frames(2.4f); ++at)
    {
        Step();
        // The first Step lands on frame 0 of the sequence. The lid shows from the frame of 0.8 s
        // and is already gone in the frame of 1.9 s, the one that repaints the box.
        const bool shut = at >= Frames(0.8f) && at < Frames(1.9f);
        EXPECT_EQ(LidOf(0).ActiveSelf(), shut) << "at frame " << at;
    }
}

// The closing sequence is for a box that gets no new colour: it has no flight sound, no repaint
// and no action.
TEST_F(BoxMotion, FinishedBoxClosesAndSettlesWhereItWasInItsOldColour)
{
    boltworks::SlotBoxView& box = Box(1);
    platform::Node& node = box.GetNode();
    const Vec3 home = node.Position();
    const Vec3 lidOnBox = LidOf(1).Position();
    // The mesh is part of the look that a repaint would replace, so an unchanged pointer shows
    // that none took place.
    const platform::MeshPtr oldMesh = box.conteiner->mesh;
    box.IsHide = true;
    KinevoExtension::BoxLidAnim(box, Recorder());
    const int first = frame + 1;

    StepTo(first, 1.75f);
    ExpectNear(node.Position(), home);
    EXPECT_FLOAT_EQ(node.LocalScale().x, KinevoExtension::BoxScale);
    Settle();
    EXPECT_EQ(heard, (std::vector<Heard>{{SoundType::Lid, first + Frames(1.3f)}}));
    EXPECT_EQ(box.conteiner->mesh, oldMesh);
    // Unlike the replace sequence, this one leaves IsHide set: a finished box stays closed and
    // takes no more screws.
    EXPECT_TRUE(box.IsHide);
    EXPECT_TRUE(LidOf(1).ActiveSelf());
    ExpectNear(LidOf(1).Position(), lidOnBox);
}

// A locked box has nothing to close, so this skips the lid and takes 0.9 s where a replacement
// takes 2.4 s.
TEST_F(BoxMotion, BoughtBoxFliesAtOnceDropsItsBadgeAndActsWhenBack)
{
    boltworks::SlotBoxView& box = Box(2);
    ASSERT_TRUE(box.buyButton->ActiveSelf());
    int actions = 0;
    KinevoExtension::BoxUnlockAnim(
        box, BoxLook(ColorType::Green), LidLook(ColorType::Green), [&] { ++actions; }, Recorder());
    // The sound comes within the call itself, so it carries the current frame and not `first`,
    // which is one later.
    EXPECT_EQ(heard, (std::vector<Heard>{{SoundType::BoxFly, frame}}));
    const int first = frame + 1;

    StepToJustBefore(first, 0.4f);
    EXPECT_TRUE(box.buyButton->ActiveSelf());
    StepTo(first, 0.4f);
    // The badge goes in the same frame as the repaint; going earlier, it would leave the box bare
    // in its locked look.
    EXPECT_FALSE(box.buyButton->ActiveSelf());
    EXPECT_EQ(ColorLook::Of(*box.conteiner), BoxLook(ColorType::Green));
    StepToJustBefore(first, 0.9f);
    EXPECT_EQ(actions, 0);
    StepTo(first, 0.9f);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(box.IsHide);
}

// The slot appears 0.25 s after the puff starts, so the puff covers the moment it pops in.
TEST_F(BoxMotion, WrenchShowsTheNewWaitSlotAfterThePuff)
{
    // Slot 5 is still closed on this level, which the assertion below confirms; an open slot would
    // already be visible.
    platform::Node& slot = WaitSlot(5).GetNode();
    platform::Node& wrench = *Level().wrenchEffect;
    platform::Node& puff = *Level().poofEffect;
    ASSERT_FALSE(slot.ActiveSelf());
    // The sequence expects a wrench that is already active; showing it is left to the caller.
    wrench.SetActive(true);
    KinevoExtension::WrenchAnim(wrench, puff, slot, Recorder());
    const int first = frame + 1;

    StepToJustBefore(first, 0.5f);
    EXPECT_FALSE(puff.ActiveSelf());
    StepTo(first, 0.5f);
    EXPECT_TRUE(puff.ActiveSelf());
    // Both effects are placed at the slot's own position, though the slot is still inactive, so
    // its place must be set before the sequence starts.
    ExpectNear(puff.Position(), slot.Position());
    ExpectNear(wrench.Position(), slot.Position());
    EXPECT_EQ(heard, (std::vector<Heard>{{SoundType::AddSlot, frame}}));
    StepToJustBefore(first, 0.75f);
    EXPECT_FALSE(slot.ActiveSelf());
    StepTo(first, 0.75f);
    EXPECT_TRUE(slot.ActiveSelf());
}

} // namespace
} // namespace play
