// Slots and the boxes that hold them.

#include <gtest/gtest.h>

#include "board/ScrewView.h"
#include "board/SlotBoxView.h"
#include "board/SlotView.h"
#include "platform/render/MeshRenderer.h"
#include "tests/board/BoardFixture.h"

namespace boltworks::test
{
namespace
{

using platform::Vec3;

// A box of three slots in a tilted, scaled row, with a lid, a body and three
// screws ready to be put into its slots.
struct BoxFixture : ::testing::Test
{
    GameRuntime game;
    SlotBoxView* box = nullptr;
    std::vector<ScrewView*> screws;

    // The scene is built in the constructor, so a test starts with three free slots and three
    // loose screws that belong to no slot yet.
    BoxFixture()
    {
        game.Load(
            [&](platform::Scene& scene)
            {
                platform::Node& row = scene.CreateNode("Boxes");
                row.SetPosition(Vec3(0.0f, -0.7f, -1.1f));
                row.SetEuler(Vec3(-30.0f, 0.0f, 0.0f));
                platform::Node& node = scene.CreateNode("Box", &row);
                node.SetLocalScale(Vec3(2.0f));
                box = &node.AddComponent<SlotBoxView>();
                box->conteiner = &node.AddComponent<platform::MeshRenderer>();
                platform::Node& lid = scene.CreateNode("Lid", &node);
                // Under the box's scale of 2 this offset is 0.06 in world units, tilted with the
                // row. A lid moved in local space would therefore miss the straight world height
                // that the lid test expects.
                lid.SetLocalPosition(Vec3(0.0f, 0.03f, 0.0f));
                box->lid = &lid.AddComponent<platform::MeshRenderer>();
                for (int i = 0; i < 3; ++i)
                {
                    box->slots.push_back(&scene.CreateNode("Slot", &node).AddComponent<SlotView>());
                    screws.push_back(&scene.CreateNode("Screw").AddComponent<ScrewView>());
                }
            });
        game.Step();
    }

    // Puts screw i into slot i where busy[i] is true. A false entry leaves its slot as it was, so
    // used slots must be cleared first, and the list may hold at most three entries.
    void Fill(const std::vector<bool>& busy)
    {
        for (std::size_t i = 0; i < busy.size(); ++i)
            if (busy[i]) box->slots[i]->SetScrew(screws[i]);
    }
};

TEST_F(BoxFixture, QueriesFollowTheBusySlots)
{
    struct Case
    {
        std::vector<bool> busy;
        int firstFree; // -1: the box is full and must not be asked
        int freeSlots;
        bool full;
        bool empty;
    };
    const Case cases[] = {
        {{true, true, false}, 2, 1, false, false},
        {{false, false, false}, 0, 3, false, true},
        {{true, false, true}, 1, 1, false, false},
        {{true, true, true}, -1, 0, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "case with " << c.freeSlots << " free, first free " << c.firstFree);
        // The forced clear frees the slots without switching their screws off, so the same screws
        // can serve the next case.
        for (SlotView* slot : box->slots)
            slot->ClearScrew(true);
        Fill(c.busy);
        if (c.firstFree >= 0)
        {
            EXPECT_EQ(box->GetSlot(), box->slots[static_cast<std::size_t>(c.firstFree)]);
        }
        EXPECT_EQ(box->GetFreeSlots(), c.freeSlots);
        // IsAllBusy asks whether all slots have the given state. With slots busy, free, busy the
        // answer is false both for true and for false, while one slot is free and GetSlot gives
        // the middle one.
        EXPECT_EQ(box->IsAllBusy(true), c.full);
        EXPECT_EQ(box->IsAllBusy(false), c.empty);
    }
}

TEST(SlotBoxViewTest, BoxWithoutSlotsCountsAsBothFullAndEmpty)
{
    GameRuntime game;
    SlotBoxView* box = nullptr;
    game.Load([&](platform::Scene& scene) { box = &scene.CreateNode("Box").AddComponent<SlotBoxView>(); });
    // No slot contradicts either question, so both answers are true. A caller that takes true as
    // "full" has to reckon with a box that has no slots.
    EXPECT_TRUE(box->IsAllBusy(true));
    EXPECT_TRUE(box->IsAllBusy(false));
    EXPECT_EQ(box->GetFreeSlots(), 0);
}

TEST_F(BoxFixture, ClearingASlot)
{
    struct Case
    {
        const char* name;
        bool holdsScrew;
        bool isForce;
        bool busyAfter;
        bool screwActiveAfter;
    };
    // Force decides what becomes of a held screw: without it the screw's node is switched off,
    // with it the screw stays shown for its next place. On a slot that is busy but holds no screw,
    // a clear without force changes nothing.
    const Case cases[] = {
        {"an empty slot without force keeps its busy flag", false, false, true, true},
        {"an empty slot with force becomes free", false, true, false, true},
        {"a held screw without force is switched off", true, false, false, false},
        {"a held screw with force moves on still shown", true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SlotView& slot = *box->slots[0];
        ScrewView& screw = *screws[0];
        // The cases share one slot and one screw, and the third leaves the screw switched off, so
        // it is switched on again each time.
        screw.GetNode().SetActive(true);
        if (c.holdsScrew)
            slot.SetScrew(&screw);
        else
            slot.SetBusyState(true);
        slot.ClearScrew(c.isForce);
        EXPECT_EQ(slot.IsBusy, c.busyAfter);
        EXPECT_EQ(slot.TempScrew, nullptr);
        EXPECT_EQ(screw.GetNode().ActiveSelf(), c.screwActiveAfter);
    }
}

TEST_F(BoxFixture, RepaintingAFullBoxEmptiesIt)
{
    Fill({true, true, true});
    // The lid is shown first, so that finding it hidden afterwards proves the repaint did it.
    box->lid->GetNode().SetActive(true);
    const auto body = platform::MakeBoxMesh(Vec3(0.01f), "box-Green");
    const auto lid = platform::MakeBoxMesh(Vec3(0.01f), "lid-Green");

    const platform::Vec4 green(0.2f, 0.8f, 0.3f, 1.0f);
    box->SetVisualColor({body, green}, {lid, green});

    EXPECT_EQ(ColorLook::Of(*box->conteiner), (ColorLook{body, green}));
    EXPECT_EQ(ColorLook::Of(*box->lid), (ColorLook{lid, green}));
    EXPECT_FALSE(box->lid->GetNode().ActiveSelf());
    EXPECT_EQ(box->GetFreeSlots(), 3);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(box->slots[i]->TempScrew, nullptr);
        // The screws end up switched off, as after a clear without force: they leave the board
        // together with the old box.
        EXPECT_FALSE(screws[i]->GetNode().ActiveSelf());
    }
}

TEST_F(BoxFixture, LidFallsOntoTheBoxFromOneUnitAbove)
{
    platform::Node& lid = box->lid->GetNode();
    lid.SetActive(false);
    // Init stores the lid's closed world position, so it must run while the lid is still in place.
    // SetLid then shows the lid one unit higher and moves it down to the stored position.
    box->Init();
    const Vec3 closed = lid.Position();
    ExpectNear(box->defaultPosition, closed);

    box->SetLid(0.5f);
    EXPECT_TRUE(lid.ActiveSelf());
    ExpectNear(lid.Position(), closed + Vec3(0, 1, 0));
    game.Step(); // the lid's move starts with this frame
    ExpectNear(lid.Position(), closed + Vec3(0, 1, 0));
    // A quarter second is 15 of the move's 30 frames, so at an even pace the lid has come down
    // from 1 to 0.5 above the box.
    game.StepSeconds(0.25f);
    ExpectNear(lid.Position(), closed + Vec3(0, 0.5f, 0), 1e-4f); // at an even pace
    game.StepSeconds(0.25f);
    ExpectNear(lid.Position(), closed, 1e-4f);
    // Frames beyond the end of the move must leave the lid where it landed.
    game.Step(10);
    ExpectNear(lid.Position(), closed, 1e-4f);
}

} // namespace
} // namespace boltworks::test
