// Where a freed screw goes, what a full box does, and how waiting screws (and a
// screw that found no place at all) move into a box that comes back in their colour.

#include <algorithm>

#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::ColorLook;
using boltworks::SoundType;

class Placement : public PlayFixture
{
};

TEST_F(Placement, ScrewGoesToTheLastNonEmptyBoxOfItsColourElseTheFirst)
{
    struct OpenBox
    {
        ColorType color;
        int held;
        bool hidden = false;
    };
    struct Case
    {
        const char* name;
        std::vector<OpenBox> boxes;
        ColorType screw;
        int expectedBox;
    };
    const Case cases[] = {
        {"Red screw, later Red box holds one",
         {{ColorType::Red, 0}, {ColorType::Blue, 1}, {ColorType::Red, 1}},
         ColorType::Red,
         2},
        {"Blue screw", {{ColorType::Red, 0}, {ColorType::Blue, 1}, {ColorType::Red, 1}}, ColorType::Blue, 1},
        {"Red screw, later Red box empty", {{ColorType::Red, 1}, {ColorType::Red, 0}}, ColorType::Red, 0},
        {"Red screw, first Red box out of play",
         {{ColorType::Red, 1, true}, {ColorType::Red, 0}},
         ColorType::Red,
         1},
    };
    Load(PlateLevel({FrontBolt("A", 0.0f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red})}, 4));
    boltworks::ScrewView& screw = Screw("A", 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < 4; ++i)
        {
            boltworks::SlotBoxView& box = Box(static_cast<int>(i));
            for (boltworks::SlotView* slot : box.slots)
                slot->ClearScrew(true);
            box.IsHide = i >= c.boxes.size() || c.boxes[i].hidden;
            if (i >= c.boxes.size()) continue;
            box.ColorType = c.boxes[i].color;
            for (int s = 0; s < c.boxes[i].held; ++s)
                box.slots[static_cast<std::size_t>(s)]->SetBusyState(true);
        }
        screw.Color = c.screw;
        Level().SetScrewToSlot(screw);
        for (int i = 0; i < 4; ++i)
        {
            bool holds = false;
            for (const boltworks::SlotView* slot : Box(i).slots)
                holds = holds || slot->TempScrew == &screw;
            EXPECT_EQ(holds, i == c.expectedBox) << "box " << i;
        }
    }
}

TEST_F(Placement, FullBoxLeavesAtOnceAndComesBackInTheNextColourForTheWaitingScrews)
{
    // Red 6, Blue 3: boxes Red, Blue, Red, one of them open.
    Load(PlateLevel({FrontBolt("Red", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                     FrontBolt("Blue", 0.0f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue}),
                     FrontBolt("More", 0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red})},
                    1));
    boltworks::SlotBoxView& box = Box(0);
    ASSERT_EQ(box.ColorType, ColorType::Red);
    const ColorType next = Level().levelColors.at(static_cast<std::size_t>(Level().boxIndex));
    ASSERT_EQ(next, ColorType::Blue);

    Tap("Red");
    Tap("Red");
    Tap("Red");
    Step(Frames(0.3f) - 1);
    EXPECT_FALSE(box.IsHide);
    Step();
    const int filled = frame;
    const int back = filled + Frames(2.4f);
    EXPECT_TRUE(box.IsHide);
    EXPECT_EQ(box.ColorType, next);

    // Blue screws find no open Blue box: two wait and land, the third is still
    // flying to its wait slot when the box comes back.
    boltworks::ScrewView* const blue[] = {&Screw("Blue", 2), &Screw("Blue", 1), &Screw("Blue", 0)};
    Tap("Blue");
    Tap("Blue");
    Step(back - Frames(0.3f) - 10 - frame);
    Tap("Blue");
    Step(Frames(0.3f));
    const int thirdWaits = frame;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(WaitSlot(i).TempScrew, blue[i]) << "wait slot " << i;
    EXPECT_EQ(Canvas().OpenEndScreen(), boltworks::CanvasManager::EndScreen::None);

    Step(back - 1 - frame);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Screw("Red", i).GetNode().ActiveSelf()) << "red screw " << i;
    EXPECT_EQ(box.slots[0]->TempScrew, nullptr);
    EXPECT_EQ(ColorLook::Of(*box.conteiner), content.colors.GetContainerLook(next));
    const std::size_t liftsBefore = FramesOf(SoundType::ScrewUp).size();
    Step();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(box.slots[static_cast<std::size_t>(i)]->TempScrew, blue[i]) << "slot " << i;
        EXPECT_TRUE(blue[i]->GetNode().ActiveSelf()) << "screw " << i;
        EXPECT_FALSE(WaitSlot(i).IsBusy) << "wait slot " << i;
    }
    // Full again at once: out of play, with the colour after Blue.
    EXPECT_TRUE(box.IsHide);
    EXPECT_EQ(box.ColorType, ColorType::Red);

    // Only the two landed screws are lifted out; the flying one goes straight
    // on and never lands in its wait slot.
    EXPECT_EQ(FramesOf(SoundType::ScrewUp).size(), liftsBefore + 2);
    Step(Frames(1.1f));
    const auto downs = FramesOf(SoundType::ScrewDown);
    EXPECT_EQ(std::count(downs.begin(), downs.end(), thirdWaits + Frames(0.5f)), 0);
    EXPECT_EQ(std::count(downs.begin(), downs.end(), back + Frames(0.5f)), 1);
    ExpectNear(blue[2]->GetNode().Position(), RestingPlace(*box.slots[2]));
}

// Mended (found by the soak bot): a screw that found neither a box nor a free wait slot (the row and
// the slots beyond it full while the boxes of its colour were away) hung in the air for good, so the
// box that came back in its colour waited for it and a revived level could never be won.
TEST_F(Placement, AScrewThatFoundNoPlaceTakesTheNextBoxOfItsColourOrFreedWaitSlot)
{
    struct Case
    {
        const char* name;
        bool boxInItsColour; // else a wait slot frees
    };
    for (const Case c : {Case{"its colour's box comes back", true}, Case{"a wait slot frees", false}})
    {
        SCOPED_TRACE(c.name);
        Load(PlateLevel({FrontBolt("A", 0.0f, 0.0f, {ColorType::Blue, ColorType::Red, ColorType::Red})}, 1));
        boltworks::SlotBoxView& box = Box(0);
        box.IsHide = true; // being replaced
        for (boltworks::SlotView* slot : Level().waitSlots)
            slot->SetBusyState(true);
        boltworks::ScrewView& screw = Screw("A", 2);
        screw.Color = ColorType::Blue;
        Level().SetScrewToSlot(screw);
        const auto holds = [&](const auto& slots)
        {
            return std::any_of(slots.begin(), slots.end(),
                               [&](const auto* slot) { return slot->TempScrew == &screw; });
        };
        ASSERT_FALSE(holds(box.slots));
        ASSERT_FALSE(holds(Level().waitSlots));

        // A box of another colour, with the row still full, leaves it where it is.
        box.IsHide = false;
        box.ColorType = ColorType::Red;
        Level().CheckWaitSlots();
        EXPECT_FALSE(holds(box.slots));
        EXPECT_FALSE(holds(Level().waitSlots));

        boltworks::SlotView& freed = WaitSlot(2);
        if (c.boxInItsColour)
            box.ColorType = ColorType::Blue;
        else
            freed.ClearScrew(true);
        Level().CheckWaitSlots();
        // It moves once, to one place.
        Level().CheckWaitSlots();
        EXPECT_EQ(holds(box.slots), c.boxInItsColour);
        EXPECT_EQ(box.GetFreeSlots(), c.boxInItsColour ? 2 : 3);
        EXPECT_EQ(freed.TempScrew == &screw, !c.boxInItsColour);
        Settle();
        ExpectNear(screw.GetNode().Position(), RestingPlace(c.boxInItsColour ? *box.slots[0] : freed));
    }
}

} // namespace
} // namespace play
