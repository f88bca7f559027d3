// Taps on the board: what a tap takes, what it ignores, what blocks a screw,
// and the offer of a locked box.

#include "model/ModelManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::SoundType;

class Taps : public PlayFixture
{
protected:
    // Two free bolts, one behind a part and one behind a rail.
    void LoadBoard()
    {
        const auto free = FrontBolt("Free", -0.25f, 0.1f, {ColorType::Blue, ColorType::Red, ColorType::Red});
        const auto spare =
            FrontBolt("Spare", 0.25f, 0.1f, {ColorType::Blue, ColorType::Blue, ColorType::Red});
        const auto blocked = FrontBolt("Blocked", -0.25f, -0.12f, {ColorType::Yellow, ColorType::Yellow});
        const auto railed = FrontBolt("Railed", 0.25f, -0.12f, {ColorType::Yellow, ColorType::Blue});
        const auto other = FrontBolt("Other", 0.0f, -0.12f, {ColorType::Yellow, ColorType::Green});
        auto level = PlateLevel({free, spare, blocked, railed, other});
        level.Parts.push_back(BlockerInFrontOf(blocked));
        level.Parts.push_back(BlockerInFrontOf(other));
        level.Rails.push_back(RailInFrontOf(railed));
        Load(level);
    }
};

TEST_F(Taps, TakesTheTopScrewCountsItOffAndRevealsTheNext)
{
    LoadBoard();
    const int total = Level().screwsMax;
    boltworks::ScrewView& top = Screw("Free", 2);
    boltworks::ScrewView& next = Screw("Free", 1);
    next.GetNode().GetComponent<platform::MeshRenderer>()->SetMainMaterial(content.unknownMaterial);

    Tap("Free");
    const int tapFrame = frame;
    EXPECT_TRUE(top.IsHide);
    EXPECT_EQ(top.GetNode().Parent(), Level().GarbageCollector);
    EXPECT_EQ(CounterText(), std::to_string(total - 1) + "/" + std::to_string(total));
    EXPECT_EQ(next.GetNode().GetComponent<platform::MeshRenderer>()->materials.front(), Level().Color);
    EXPECT_EQ(FramesOf(SoundType::ScrewUp), std::vector<int>{tapFrame});

    // The probe now stands on this bolt; it must not get in the way of the next screw.
    Tap("Free");
    EXPECT_TRUE(next.IsHide);
    EXPECT_EQ(CounterText(), std::to_string(total - 2) + "/" + std::to_string(total));
}

TEST_F(Taps, ReleaseThatEndsADragOrAZoomTakesNothingButAForcedExtractionDoes)
{
    struct Case
    {
        const char* name;
        std::function<void(boltworks::LevelManager&)> afterPress;
    };
    const Case cases[] = {
        {"drag", [](boltworks::LevelManager& level) { level.modelManager->IsMove = true; }},
        // The model already sits at the middle of the zoom range, so it does not move.
        {"zoom", [](boltworks::LevelManager& level) { level.MoveModel(0.5f); }},
    };
    LoadBoard();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        boltworks::ScrewView& top = *Bolt("Free").GetLastScrew();
        const int amount = Level().screwsAmount;
        Press(BoltPixel("Free"));
        c.afterPress(Level());
        Release(BoltPixel("Free"));
        EXPECT_FALSE(top.IsHide);
        EXPECT_EQ(Level().screwsAmount, amount);

        Level().TryExtractScrew(true);
        EXPECT_TRUE(top.IsHide);
        EXPECT_EQ(Level().screwsAmount, amount - 1);
        Level().modelManager->IsMove = false;
    }
}

TEST_F(Taps, PressClearsTheZoomBeforeTheReleaseOfTheSameFrameIsJudged)
{
    LoadBoard();
    Level().MoveModel(0.5f);
    ASSERT_TRUE(Level().IsZoom);
    runtime.GetInput().Queue(platform::InputEvent::PointerDown(0, BoltPixel("Free")));
    runtime.GetInput().Queue(platform::InputEvent::PointerUp(0, BoltPixel("Free")));
    Step();
    EXPECT_FALSE(Level().IsZoom);
    EXPECT_TRUE(Screw("Free", 2).IsHide);
}

TEST_F(Taps, PartInTheWayBlocksRailDoesNot)
{
    LoadBoard();
    Tap("Railed");
    EXPECT_TRUE(Screw("Railed", 1).IsHide);

    Tap("Blocked");
    EXPECT_FALSE(Screw("Blocked", 1).IsHide);
    EXPECT_TRUE(Screw("Blocked", 1).IsBlockAnim);
    EXPECT_EQ(FramesOf(SoundType::ScrewDown), std::vector<int>{frame});
}

TEST_F(Taps, ProbeOfATurnedModelThatReachesTheBoxRowDoesNotBlock)
{
    // Zoomed in and dragged down, the model tilts its near side downwards: the
    // way out of a low bolt then points at the box row below and in front of it.
    Load(PlateLevel({FrontBolt("Low", -0.084f, -0.2f, {ColorType::Red, ColorType::Red, ColorType::Red})}));
    Level().MoveModel(1.0f);
    Step(180);
    Level().modelManager->GetNode().SetEuler(platform::Vec3(310.0f, 0.0f, 0.0f));

    // The blocking probe laid along the bolt, as long as ever, reaches a box.
    const platform::Node& bolt = Bolt("Low").GetNode();
    const platform::BoxCollider& probe = *Level().checkCollider;
    auto& world = *runtime.ActiveScene()->Find<platform::PhysicsWorld>();
    bool reachesBox = false;
    for (platform::Collider* c : world.OverlapBox(bolt.Position() + bolt.Rotation() * probe.center,
                                                  probe.size * 0.5f, bolt.Rotation()))
        reachesBox = reachesBox || c->GetNode().GetComponent<boltworks::SlotBoxView>();
    ASSERT_TRUE(reachesBox);

    Tap("Low");
    EXPECT_TRUE(Screw("Low", 2).IsHide);
    EXPECT_EQ(FramesOf(SoundType::ScrewUp), std::vector<int>{frame});
    EXPECT_TRUE(FramesOf(SoundType::ScrewDown).empty());
}

TEST_F(Taps, ARailBetweenTheCameraAndABoltDoesNotTakeTheTap)
{
    const auto bolt = FrontBolt("Behind", 0.1f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red});
    auto level = PlateLevel({bolt});
    Load(level); // once without the rail, to see where the camera and the bolt stand
    // A rail a third of the way from the bolt's tap point to the camera.
    const platform::Vec3 camera = Level().mainCamera->Position();
    const platform::Node& model = Level().modelManager->GetNode();
    const platform::Node& boltNode = Bolt("Behind").GetNode();
    const platform::Vec3 tapPoint =
        boltNode.TransformPoint(boltNode.GetComponent<platform::BoxCollider>()->center);
    boltworks::RailData rail;
    rail.Name = "Rail";
    rail.Size = platform::Vec3(0.06f, 0.06f, 0.02f);
    rail.Position = model.InverseTransformPoint(glm::mix(tapPoint, camera, 1.0f / 3.0f));
    level.Rails.push_back(rail);
    Load(level);

    // The ray through the bolt meets the rail first.
    auto& world = *runtime.ActiveScene()->Find<platform::PhysicsWorld>();
    const auto hit = world.RaycastFromCamera(*platform::Camera::Main(*runtime.ActiveScene()),
                                             runtime.GetScreen(), BoltPixel("Behind"));
    ASSERT_TRUE(hit);
    ASSERT_EQ(hit->node->Name(), "Rail");

    Tap("Behind");
    EXPECT_TRUE(Screw("Behind", 2).IsHide);
    EXPECT_EQ(FramesOf(SoundType::ScrewUp), std::vector<int>{frame});
}

TEST_F(Taps, BlockedScrewShakesAndSparksOnceAtATime)
{
    LoadBoard();
    Tap("Blocked");
    const int first = frame;
    Step(10);
    Tap("Blocked");
    EXPECT_EQ(FramesOf(SoundType::ScrewDown), std::vector<int>{first});
    EXPECT_EQ(Level().effects.size(), 1u);

    Step(Frames(1.6f) - (frame - first));
    ASSERT_FALSE(Screw("Blocked", 1).IsBlockAnim);
    Tap("Blocked");
    EXPECT_EQ(FramesOf(SoundType::ScrewDown), (std::vector<int>{first, frame}));
    EXPECT_EQ(Level().effects.size(), 1u);
}

TEST_F(Taps, TwoBlockedScrewsWithinASparkUseTwoSparksThatThePoolKeeps)
{
    LoadBoard();
    Tap("Blocked");
    Tap("Other");
    ASSERT_EQ(FramesOf(SoundType::ScrewDown).size(), 2u);
    ASSERT_EQ(Level().effects.size(), 2u);
    platform::Node* const sparks[] = {Level().effects[0].Effect, Level().effects[1].Effect};
    EXPECT_NE(sparks[0], sparks[1]);

    Settle();
    EXPECT_FALSE(Level().effects[0].IsBusy);
    EXPECT_FALSE(Level().effects[1].IsBusy);
    Tap("Other");
    Tap("Blocked");
    EXPECT_EQ(Level().effects.size(), 2u);
    EXPECT_EQ(Level().effects[0].Effect, sparks[0]);
    EXPECT_EQ(Level().effects[1].Effect, sparks[1]);
}

TEST_F(Taps, PressOnALockedBoxOffersItOnlyWhileColoursAreLeft)
{
    // Red, Blue and Yellow boxes; two open, so one colour is still to come.
    Load(PlateLevel({FrontBolt("A", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                     FrontBolt("B", 0.0f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue}),
                     FrontBolt("C", 0.2f, 0.0f, {ColorType::Yellow, ColorType::Yellow, ColorType::Yellow})}));
    const auto pressOn = [this](int box)
    {
        Press(PixelOf(Box(box).GetNode().Position()));
        Release(PixelOf(Box(box).GetNode().Position()));
    };
    pressOn(0);
    EXPECT_EQ(Level().buySlotBox, nullptr);
    pressOn(3);
    EXPECT_EQ(Level().buySlotBox, &Box(3));
    EXPECT_TRUE(Canvas().buyScreen->blocksInput) << "the buy screen offers it";
    EXPECT_EQ(Canvas().buyAbility, boltworks::AbilityType::Container);
    Canvas().CloseBuyScreen();
    Step(Frames(0.2f));

    Level().buySlotBox = nullptr;
    Level().boxIndex = static_cast<int>(Level().levelColors.size());
    pressOn(2);
    EXPECT_EQ(Level().buySlotBox, nullptr);
    EXPECT_FALSE(Canvas().buyScreen->blocksInput);
}

TEST_F(Taps, LockedBoardTakesNoTapAndOffersNoBox)
{
    LoadBoard();
    Level().IsBlock = true;
    Tap("Free");
    Tap("Blocked");
    Press(PixelOf(Box(3).GetNode().Position()));
    EXPECT_FALSE(Screw("Free", 2).IsHide);
    EXPECT_FALSE(Screw("Blocked", 1).IsBlockAnim);
    EXPECT_FALSE(Canvas().buyScreen->blocksInput);
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace play
