// The model coming apart: a part falls once every bolt holding it has dropped,
// a rail once every bolt it rests on has, and the dead zone below the board
// switches off whatever reaches it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/LevelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Looks.h"
#include "tests/model/ModelFixture.h"

namespace modeltest
{
namespace
{

class Falling : public ModelFixture
{
protected:
    void SetUp() override { Load(Board()); }

    bool OnTheModel(const std::string& piece) { return NodeOf(piece).Parent() == &Model().GetNode(); }
    bool UnderGarbageCollector(const std::string& piece)
    {
        return NodeOf(piece).Parent() == Level().GarbageCollector;
    }
    platform::MeshCollider& ColliderOf(const std::string& piece)
    {
        return *NodeOf(piece).GetComponent<platform::MeshCollider>();
    }
    /// Held in place on the model, in its authored pose.
    void ExpectHeld(const std::string& piece, const Vec3& position)
    {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(IsFalling(piece));
        EXPECT_TRUE(OnTheModel(piece));
        EXPECT_TRUE(platform::NearlyEqual(NodeOf(piece).Position(), position));
    }
};

TEST_F(Falling, APartFallsWhenTheLastOfItsBoltsDrops)
{
    const Vec3 plate = NodeOf("Plate").Position();
    Clear("P1");
    StepSeconds(1.0f);
    ExpectHeld("Plate", plate);

    Tap("P2");
    StepSeconds(0.65f); // the screw's lift and the bolt's pause before it drops
    EXPECT_TRUE(Bolt("P2").IsHide);
    EXPECT_TRUE(OnTheModel("P2"));
    ExpectHeld("Plate", plate);
    StepSeconds(0.1f);
    // The bolt has dropped: off the model, solid and falling itself, and the plate with it.
    EXPECT_TRUE(UnderGarbageCollector("P2"));
    EXPECT_FALSE(NodeOf("P2").GetComponent<platform::BoxCollider>()->isTrigger);
    EXPECT_TRUE(IsFalling("P2"));
    EXPECT_TRUE(IsFalling("Plate"));
    EXPECT_TRUE(UnderGarbageCollector("Plate"));
    EXPECT_TRUE(ColliderOf("Plate").convex);
    StepSeconds(0.3f);
    EXPECT_LT(NodeOf("Plate").Position().y, plate.y - 0.1f);
}

TEST_F(Falling, OneBoltHoldingTwoPartsReleasesBoth)
{
    Clear("Shared");
    for (const char* part : {"Left", "Right"})
    {
        SCOPED_TRACE(part);
        EXPECT_TRUE(IsFalling(part));
        EXPECT_TRUE(UnderGarbageCollector(part));
    }
}

TEST_F(Falling, ARailFallsOnceEveryBoltItRestsOnHasDropped)
{
    const std::vector<boltworks::BoltManager*>& held = Rail("Bar").holdBolts;
    ASSERT_EQ(held.size(), 3u);
    for (const char* bolt : {"R1", "R2", "R3"})
        EXPECT_EQ(std::count(held.begin(), held.end(), &Bolt(bolt)), 1) << bolt;
    EXPECT_TRUE(Rail("Loose").holdBolts.empty());
    EXPECT_TRUE(ColliderOf("Bar").convex);
    EXPECT_TRUE(ColliderOf("Bar").isTrigger);

    const Vec3 bar = NodeOf("Bar").Position();
    for (const char* bolt : {"R1", "R2"})
    {
        Clear(bolt);
        SCOPED_TRACE(bolt);
        ExpectHeld("Bar", bar);
        EXPECT_FALSE(Rail("Bar").isHide);
    }
    Clear("R3");
    EXPECT_TRUE(Rail("Bar").isHide);
    EXPECT_TRUE(IsFalling("Bar"));
    EXPECT_TRUE(UnderGarbageCollector("Bar"));
    EXPECT_FALSE(ColliderOf("Bar").isTrigger);

    // The rail that touched no bolt stays, whatever else goes.
    for (const char* bolt : {"P1", "P2", "Shared"})
        Clear(bolt);
    StepSeconds(3.0f);
    EXPECT_FALSE(Rail("Loose").isHide);
    ExpectHeld("Loose", NodeOf("Loose").Position());
    EXPECT_TRUE(NodeOf("Loose").ActiveInHierarchy());
}

TEST_F(Falling, ARailBehindAPartRestsOnTheShaftOfTheBoltThroughIt)
{
    // An axle behind the plate, where only the shaft of P2 reaches: like a
    // wheel's axle behind the wheel its hub bolt holds.
    boltworks::LevelFile level = Board();
    boltworks::RailData axle;
    axle.Name = "Axle";
    axle.Size = Vec3(0.04f, 0.04f, 0.03f);
    axle.Position = Vec3(-0.38f, -0.08f, 0.045f);
    level.Rails.push_back(axle);
    Load(level);

    EXPECT_EQ(Rail("Axle").holdBolts, std::vector<boltworks::BoltManager*>{&Bolt("P2")});
    Clear("P2");
    EXPECT_TRUE(Rail("Axle").isHide);
    EXPECT_TRUE(IsFalling("Axle"));
}

TEST_F(Falling, TheDeadZoneSwitchesOffWhatFallsIntoIt)
{
    platform::Node& sticker = Scene().CreateNode("Sticker", &NodeOf("Plate"));
    sticker.AddComponent<platform::MeshRenderer>();
    Clear("P1");
    Clear("P2");
    Clear("R1");
    Clear("R2");
    Clear("R3");
    StepSeconds(3.0f);

    for (const char* piece : {"Plate", "Bar", "P1", "P2", "R1", "R2", "R3"})
    {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(NodeOf(piece).ActiveSelf());
        // Switched off where the zone is, not before.
        EXPECT_LT(NodeOf(piece).Position().y, -3.0f);
    }
    EXPECT_FALSE(sticker.ActiveInHierarchy());
    for (const char* piece : {"Left", "Right", "Anchor", "Loose", "Shared", "Spare"})
        EXPECT_TRUE(NodeOf(piece).ActiveInHierarchy()) << piece;
}

TEST_F(Falling, AfterTheModelTurnedByItselfARailAndAPartStillFallAndReachTheDeadZone)
{
    // Idle turning starts 4 s in; while the model turns as one piece nothing
    // is rebuilt and no pair is tested, since nothing listens to its pieces.
    StepSeconds(4.5f);
    const auto& world = *Scene().Find<platform::PhysicsWorld>();
    const platform::PhysicsCounters before = world.Counters();
    const Quat turned = ModelRotation();
    StepSeconds(2.0f);
    EXPECT_GT(TurnAngle(turned, ModelRotation()), 10.0f);
    EXPECT_EQ(world.Counters().shapesBuilt, before.shapesBuilt);
    EXPECT_EQ(world.Counters().triggerTests, before.triggerTests);

    // The bolts the bar rests on were found at the start and still hold it.
    for (const char* bolt : {"R1", "R2"})
        Clear(bolt);
    EXPECT_FALSE(Rail("Bar").isHide);
    Clear("R3");
    EXPECT_TRUE(Rail("Bar").isHide);
    Clear("P1");
    Clear("P2");
    EXPECT_TRUE(IsFalling("Plate"));
    StepSeconds(3.0f);
    for (const char* piece : {"Plate", "Bar", "P1", "R3"})
    {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(NodeOf(piece).ActiveSelf());
        EXPECT_LT(NodeOf(piece).Position().y, -3.0f);
    }
}

// A scene with a part, its bolt and a rail on the bolt, and no level controller.
void BuildLooseModel(platform::Scene& scene)
{
    const auto plate = platform::MakeBoxMesh(Vec3(0.3f, 0.3f, 0.06f));
    platform::Node& part = scene.CreateNode("Part");
    auto& partCollider = part.AddComponent<platform::MeshCollider>();
    partCollider.mesh = boltworks::looks::CollisionFrom(*plate);
    part.AddComponent<platform::RigidBody>().isKinematic = true;
    auto& partManager = part.AddComponent<boltworks::PartManager>();

    platform::Node& boltNode = scene.CreateNode("Bolt");
    boltNode.SetPosition(Vec3(0.0f, 0.0f, -0.05f));
    auto& boltCollider = boltNode.AddComponent<platform::BoxCollider>();
    boltCollider.isTrigger = true;
    boltCollider.size = Vec3(0.05f);
    partManager.Bolts.push_back(&boltNode.AddComponent<boltworks::BoltManager>());

    platform::Node& rail = scene.CreateNode("Rail");
    rail.SetPosition(Vec3(0.0f, 0.03f, -0.05f));
    auto& railCollider = rail.AddComponent<platform::MeshCollider>();
    railCollider.mesh = boltworks::looks::CollisionFrom(*platform::MakeBoxMesh(Vec3(0.3f, 0.02f, 0.02f)));
    rail.AddComponent<platform::RigidBody>().isKinematic = true;
    rail.AddComponent<boltworks::RailView>();
}

TEST(FallingWithoutALevel, PartsAndRailsKeepTheirAuthoredPhysicsAndSubscribeNothing)
{
    platform::Runtime runtime{platform::RuntimeConfig{}};
    runtime.Scenes().Register("Loose", BuildLooseModel);
    ASSERT_TRUE(runtime.Scenes().LoadScene("Loose"));
    for (int i = 0; i < 10; ++i)
        runtime.Step(1.0f / 60.0f);
    platform::Scene& scene = *runtime.ActiveScene();
    ASSERT_EQ(boltworks::LevelManager::Instance, nullptr);

    auto& bolt = *scene.Find("Bolt")->GetComponent<boltworks::BoltManager>();
    auto& rail = *scene.Find("Rail")->GetComponent<boltworks::RailView>();
    EXPECT_TRUE(bolt.OnHideAction.Empty());
    EXPECT_TRUE(rail.holdBolts.empty());
    EXPECT_EQ(rail.meshCollider, nullptr);

    bolt.TryHideBolt();
    for (int i = 0; i < 60; ++i)
        runtime.Step(1.0f / 60.0f);
    for (const char* piece : {"Part", "Rail"})
    {
        SCOPED_TRACE(piece);
        const platform::Node& node = *scene.Find(piece);
        EXPECT_TRUE(node.GetComponent<platform::RigidBody>()->isKinematic);
        EXPECT_FALSE(node.GetComponent<platform::MeshCollider>()->convex);
        EXPECT_FALSE(node.GetComponent<platform::MeshCollider>()->isTrigger);
        EXPECT_EQ(node.Parent(), nullptr);
    }
}

} // namespace
} // namespace modeltest
