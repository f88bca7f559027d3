// What a level looks like when its first frame has begun: the screw counter,
// the box colours, locked and finished boxes, the wait row and the screen fit.

#include <gtest/gtest.h>

#include "board/ScrewView.h"
#include "core/LevelManager.h"
#include "meta/KeyConstants.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/GameFixture.h"
#include "ui/CanvasManager.h"

namespace boltworks::test
{
namespace
{

using platform::Vec3;
constexpr ColorType R = ColorType::Red;
constexpr ColorType B = ColorType::Blue;
constexpr ColorType G = ColorType::Green;
constexpr ColorType Y = ColorType::Yellow;

// The level holds its canvas through a base type, so the text is reached by a cast. A reference
// cast throws on a mismatch, which fails the test instead of reading a null pointer.
std::string Counter(const LevelManager& level)
{
    return dynamic_cast<const CanvasManager&>(*level.canvasManager).screwText->text;
}

TEST(LevelSetupTest, ScrewsAreCountedAndGroupedIntoBoxColours)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<ColorType>> bolts;
        std::vector<ColorType> boxColours;
        const char* counter;
    };
    // Each three screws of a colour earn one box, and leftovers count only in the counter. In the
    // first case six red and three blue give two red boxes and one blue, with the second red box
    // after the blue one. In the third, three red give a box while two yellow give none, yet the
    // counter shows all five.
    const Case cases[] = {
        {"red six and blue three, in order of first appearance",
         {{R, R, B}, {R, B, B}, {R, R, R}},
         {R, B, R},
         "9/9"},
        {"the fourth green screw has no box", {{G, G}, {G, G}}, {G}, "4/4"},
        {"two yellow screws have no box", {{Y, R}, {R, Y, R}}, {R}, "5/5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelRun run(MakeLevel(c.bolts));
        // std::stoi stops at the slash, so "9/9" gives 9.
        const int screws = std::stoi(c.counter);
        EXPECT_EQ(run.level.screwsAmount, screws);
        EXPECT_EQ(run.level.screwsMax, screws);
        EXPECT_EQ(run.level.GetScrewsAmount(), screws);
        EXPECT_EQ(Counter(run.level), c.counter);
        EXPECT_EQ(run.level.levelColors, c.boxColours);
    }
}

// The second bolt is listed by both parts. Counting screws part by part would give 3 + 6 = 9 and
// an extra blue box; the level must come to 6 and one box for each colour.
TEST(LevelSetupTest, BoltHoldingTwoPartsIsCountedOnce)
{
    LevelFile file = MakeLevel({{R, R, R}, {B, B, B}});
    PartData second = file.Parts[0];
    second.Name = "Cover";
    second.Position = Vec3(0.0f, 0.0f, -0.05f);
    // The copied part brought both bolt names with it; this leaves only the shared one.
    second.Bolts = {file.Bolts[1].Name};
    file.Parts.push_back(second);

    LevelRun run(file);
    EXPECT_EQ(Counter(run.level), "6/6");
    EXPECT_EQ(run.level.levelColors, (std::vector<ColorType>{R, B}));
}

// Nine screws give the colours red, blue and green, but only two of the four boxes are open, so
// green has to wait.
TEST(LevelSetupTest, FirstBoxesOpenInTheSequenceColoursAndTheRestAreLocked)
{
    LevelRun run(MakeLevel({{R, R, R}, {B, B, B}, {G, G, G}}, /*openSlots*/ 2));
    const LevelManager& level = run.level;
    ASSERT_EQ(level.slotBoxes.size(), 4u);
    // Equals the number of colours already handed to boxes, and so the index of the next one,
    // green.
    EXPECT_EQ(level.boxIndex, 2);

    const ColorType open[] = {R, B};
    for (std::size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(::testing::Message() << "box " << i + 1);
        const SlotBoxView& box = *level.slotBoxes[i];
        EXPECT_TRUE(box.IsActive);
        EXPECT_FALSE(box.IsBlock);
        EXPECT_FALSE(box.IsHide);
        EXPECT_EQ(box.ColorType, open[i]);
        EXPECT_EQ(ColorLook::Of(*box.conteiner), run.content.colors.GetContainerLook(open[i]));
        EXPECT_EQ(ColorLook::Of(*box.lid), run.content.colors.GetLidLook(open[i]));
        EXPECT_FALSE(box.lid->GetNode().ActiveSelf()) << "an open box shows no lid";
        EXPECT_FALSE(box.buyButton->ActiveSelf());
        for (const SlotView* slot : box.slots)
        {
            EXPECT_TRUE(slot->IsActive);
            EXPECT_FALSE(slot->IsBusy);
        }
    }
    for (std::size_t i = 2; i < 4; ++i)
    {
        SCOPED_TRACE(::testing::Message() << "box " << i + 1);
        const SlotBoxView& box = *level.slotBoxes[i];
        EXPECT_FALSE(box.IsActive);
        EXPECT_TRUE(box.IsBlock);
        EXPECT_TRUE(box.IsHide);
        EXPECT_TRUE(box.buyButton->ActiveSelf());
        // Green is still waiting, but a locked box is not given a colour.
        EXPECT_EQ(box.ColorType, ColorType::None);
        for (const SlotView* slot : box.slots)
            EXPECT_FALSE(slot->IsActive);
    }
}

// An open box that gets no colour ends up hidden and inactive but not locked, which is how it
// differs from a box still to be bought. A level without screws leaves all its open boxes so and
// is won at once.
TEST(LevelSetupTest, OpenBoxesWithoutAColourAreFinished)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<ColorType>> bolts;
        int openSlots;
        int colouredBoxes;
        bool wonAtOnce;
    };
    const Case cases[] = {
        {"one colour for three open boxes", {{R, R, R}}, 3, 1, false},
        {"no screws at all", {}, 2, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelRun run(MakeLevel(c.bolts, c.openSlots));
        const LevelManager& level = run.level;
        EXPECT_EQ(level.boxIndex, c.colouredBoxes);
        // Runs over the open boxes past the coloured ones: boxes 2 and 3 in the first case, boxes
        // 1 and 2 in the second.
        for (int i = c.colouredBoxes; i < c.openSlots; ++i)
        {
            SCOPED_TRACE(::testing::Message() << "box " << i + 1);
            const SlotBoxView& box = *level.slotBoxes[static_cast<std::size_t>(i)];
            EXPECT_FALSE(box.IsActive);
            EXPECT_TRUE(box.IsHide) << "a finished box takes no screws";
            EXPECT_FALSE(box.IsBlock);
            EXPECT_FALSE(box.buyButton->ActiveSelf());
            for (const SlotView* slot : box.slots)
                EXPECT_FALSE(slot->IsActive);
        }
        // Box 4 lies beyond the open slots of both cases.
        EXPECT_TRUE(level.slotBoxes[3]->IsBlock) << "the boxes after the open ones stay locked";
        EXPECT_EQ(level.IsWin, c.wonAtOnce);
        EXPECT_EQ(level.IsBlock, c.wonAtOnce);
        EXPECT_EQ(dynamic_cast<const CanvasManager&>(*level.canvasManager).OpenEndScreen(),
                  c.wonAtOnce ? CanvasManager::EndScreen::Win : CanvasManager::EndScreen::None);
        // Counts the reports, so a win announced twice fails as well as one never announced.
        int finishedReports = 0;
        for (const platform::AnalyticsEvent& event : run.Events())
            finishedReports += event.name == "game_finished" ? 1 : 0;
        EXPECT_EQ(finishedReports, c.wonAtOnce ? 1 : 0);
    }
}

TEST(LevelSetupTest, GameStartIsReportedWithTheShownLevelNumber)
{
    // The number is saved before the scene is built, so it is already there when the level reports
    // its start.
    LevelRun run(MakeLevel({{R, R, R}}), Config(),
                 [](GameRuntime& game) { game.SetSave(KeyConstants::FakeLevel, 7); });
    // Exactly one event is expected by the end of the first frame, which also makes the index
    // below valid.
    ASSERT_EQ(run.Events().size(), 1u);
    EXPECT_EQ(run.Events()[0].name, "game_started");
    const auto& fields = run.Events()[0].fields;
    ASSERT_EQ(fields.count("level"), 1u);
    EXPECT_EQ(fields.at("level"), platform::AnalyticsValue(7));
}

TEST(LevelSetupTest, OpenWaitSlotsAreCentredAndTheOthersHidden)
{
    struct Case
    {
        int open;
        std::vector<float> x;
    };
    // Neighbours are 0.06 apart around x = 0. For four slots the first is at (0 - 1.5) * 0.06 =
    // -0.09, and for three the middle one is at 0.
    const Case cases[] = {
        {2, {-0.03f, 0.03f}},
        {3, {-0.06f, 0.0f, 0.06f}},
        {4, {-0.09f, -0.03f, 0.03f, 0.09f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.open << " open wait slots");
        LevelRun run(MakeLevel({{R, R, R}}, 2, c.open));
        const auto& slots = run.level.waitSlots;
        // Strictly more slots than open ones, so each case also checks at least one hidden slot.
        ASSERT_GT(slots.size(), c.x.size());
        for (std::size_t i = 0; i < slots.size(); ++i)
        {
            const platform::Node& node = slots[i]->GetNode();
            const bool open = i < c.x.size();
            EXPECT_EQ(slots[i]->IsActive, open) << "slot " << i + 1;
            EXPECT_EQ(node.ActiveSelf(), open) << "slot " << i + 1;
            if (open) ExpectNear(node.LocalPosition(), Vec3(c.x[i], 0.0f, 0.0f));
        }
    }
}

// Puts a screw in the first of two open slots, raises the count to three and checks the screw's
// hold on its slot both right after the call and at the end of the slide.
TEST(LevelSetupTest, WaitSlotsSlideToTheirNewPlacesCarryingTheirScrews)
{
    LevelRun run(MakeLevel({{R, R, R}}, 2, 2));
    LevelManager& level = run.level;
    platform::Scene& scene = *run.game.runtime.ActiveScene();
    SlotView& first = *level.waitSlots[0];
    platform::Node& screwNode = scene.CreateNode("Waiting Screw");
    // Set slightly off the slot's centre, so a slide that snapped the screw onto the slot would
    // show up as a changed offset.
    screwNode.SetPosition(first.GetNode().Position() + Vec3(0.0f, 0.01f, 0.0f));
    ScrewView& screw = screwNode.AddComponent<ScrewView>();
    first.SetScrew(&screw);
    // Measured after SetScrew, so it holds whatever placement that call left.
    const Vec3 offset = screwNode.Position() - first.GetNode().Position();

    // The new count must be in the settings before the update, which has no count among its
    // arguments.
    level.settings.OpenWaitSlots = 3;
    level.UpdateWaitSlots(true);

    EXPECT_TRUE(first.IsBusy) << "a sliding slot that holds a screw stays taken";
    EXPECT_EQ(first.TempScrew, &screw);
    EXPECT_EQ(screwNode.Parent(), &first.GetNode());
    ExpectNear(screwNode.Position() - first.GetNode().Position(), offset);
    EXPECT_FALSE(level.waitSlots[2]->IsActive) << "the slide leaves opening the new slot to its caller";

    // Steps one frame more than the slide lasts. The first slot goes from -0.03 to -0.06 and the
    // second from 0.03 to 0; the third is checked too, although it is not active yet.
    run.game.Step(1 + FramesIn(LevelManager::WaitSlotSlideTime));
    const float expected[] = {-0.06f, 0.0f, 0.06f};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(level.waitSlots[i]->GetNode().LocalPosition().x, expected[i], 1e-5f) << "slot " << i + 1;
    ExpectNear(screwNode.Position() - first.GetNode().Position(), offset);
}

TEST(LevelSetupTest, AspectObjectsFitTheScreen)
{
    struct Case
    {
        int width;
        int height;
        float z;
        float rise;
    };
    // The designed aspect is 550 / 1000 = 0.55, and z scales with the aspect: 1.1 * 0.5 / 0.55 =
    // 1.0 and 1.1 * 0.66 / 0.55 = 1.32. The rise is the difference from 0.55 divided by 1.5, so
    // (0.55 - 0.5) / 1.5 is positive and (0.55 - 0.66) / 1.5 negative.
    const Case cases[] = {
        {480, 960, 1.0f, 0.05f / 1.5f},    // narrower: nearer and higher
        {550, 1000, 1.1f, 0.0f},           // the designed proportions
        {660, 1000, 1.32f, -0.11f / 1.5f}, // wider: farther and lower
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        GameRuntime game(Config(c.width, c.height));
        // Set inside the scene builder and read after it; the scene owns the node.
        platform::Node* object = nullptr;
        Vec3 before{0.0f};
        game.Load(
            [&](platform::Scene& scene)
            {
                // A turned parent: the rise is along the world's up, the z change in local space.
                platform::Node& row = scene.CreateNode("Row");
                row.SetEuler(Vec3(-30.0f, 0.0f, 0.0f));
                object = &scene.CreateNode("Boxes", &row);
                object->SetLocalPosition(Vec3(0.2f, 0.3f, 1.1f));
                auto& level = scene.CreateNode("Level").AddComponent<LevelManager>();
                level.aspectObjects = {object};
                const Vec3 local = object->LocalPosition();
                // Works out the expected spot before the fit: local x and y stay, z takes the
                // case's value, and the row's transform turns that into world space. The rise is
                // added afterwards, in world space.
                before = row.TransformPoint(Vec3(local.x, local.y, c.z));
            });
        // No frame is stepped, so the fit has to be done by the time Load returns.
        ExpectNear(object->Position(), before + Vec3(0.0f, c.rise, 0.0f));
    }
}

} // namespace
} // namespace boltworks::test
