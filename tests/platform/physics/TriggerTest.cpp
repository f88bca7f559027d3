#include "PhysicsFixture.h"

#include "platform/physics/TriggerReceiver.h"

#include <string>
#include <vector>

using namespace platform;
using platform::testing::CubeMesh;

namespace
{

// Records "receiver<-other" for every trigger contact its node gets.
class ContactSpy : public ComponentOf<ContactSpy, TriggerReceiver>
{
public:
    explicit ContactSpy(std::vector<std::string>& j) : journal(&j) {}
    void TriggerContact(Collider& other) override
    {
        journal->push_back(GetNode().Name() + "<-" + other.GetNode().Name());
        if (Node* node = victim.Get()) GetScene().Destroy(*node);
    }
    std::vector<std::string>* journal;
    NodeRef victim; // destroyed from inside the callback
};

struct TriggerTest : platform::testing::PhysicsFixture
{
    std::vector<std::string> log;

    ContactSpy& Spy(Node& node) { return node.AddComponent<ContactSpy>(log); }

    /// A kinematic body with a box trigger, like a bolt the game moves by tweens.
    BoxCollider& MovingTrigger(const char* name, Vec3 position)
    {
        BoxCollider& box = AddBox(name, position);
        box.isTrigger = true;
        box.GetNode().AddComponent<RigidBody>().isKinematic = true;
        return box;
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(TriggerTest, ContactReachesBothNodesOncePerEntry)
{
    BoxCollider& mover = MovingTrigger("mover", {5, 0, 0});
    BoxCollider& wall = AddBox("wall", {0, 0, 0});
    Spy(mover.GetNode());
    Spy(wall.GetNode());
    Spy(wall.GetNode()).enabled = false; // disabled components hear nothing

    Frames(3);
    EXPECT_TRUE(log.empty());
    mover.GetNode().SetPosition({0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (Log{"mover<-wall", "wall<-mover"}));
    Frames(10);
    mover.GetNode().SetPosition({0.6f, 0, 0});
    Frames(10);
    EXPECT_EQ(log.size(), 2u) << "staying in contact reports nothing more";
    mover.GetNode().SetPosition({5, 0, 0});
    Frames(2);
    mover.GetNode().SetPosition({0, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(log, (Log{"mover<-wall", "wall<-mover", "mover<-wall", "wall<-mover"}))
        << "again after leaving";
}

TEST_F(TriggerTest, TwoCollidersWithoutBodiesReportNothing)
{
    BoxCollider& a = AddBox("a", {0, 0, 0});
    a.isTrigger = true;
    BoxCollider& b = AddBox("b", {0.5f, 0, 0});
    b.isTrigger = true;
    AddBox("c", {-0.5f, 0, 0});
    Spy(a.GetNode());
    Frames(5);
    EXPECT_TRUE(log.empty());
    b.GetNode().AddComponent<RigidBody>().isKinematic = true;
    Frames(1);
    EXPECT_EQ(log, (Log{"a<-b"})) << "once one side has a body it counts";
}

TEST_F(TriggerTest, ConvexMeshRailOnAKinematicBodyTouchingAStaticTrigger)
{
    Node& rail = scene.CreateNode("rail");
    rail.SetPosition({3, 0, 0});
    rail.AddComponent<RigidBody>().isKinematic = true;
    MeshCollider& shape = rail.AddComponent<MeshCollider>();
    shape.mesh = CubeMesh(0.5f);
    shape.isTrigger = true;
    Frames(1);
    shape.SetConvex(true); // made convex at run time
    BoxCollider& slot = AddBox("slot", {0, 0, 0});
    slot.isTrigger = true;
    Spy(slot.GetNode());
    Frames(2);
    EXPECT_TRUE(log.empty());
    rail.SetPosition({1.01f, 0, 0}); // faces 0.01 apart
    Frames(1);
    EXPECT_TRUE(log.empty());
    rail.SetPosition({0.9f, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (Log{"slot<-rail"}));
}

TEST_F(TriggerTest, TurningTriggerAndEnabledOnAndOffAtRunTime)
{
    BoxCollider& mover = AddBox("mover", {0, 0, 0});
    mover.GetNode().AddComponent<RigidBody>().isKinematic = true;
    BoxCollider& wall = AddBox("wall", {0.5f, 0, 0});
    Spy(wall.GetNode());
    Frames(2);
    EXPECT_TRUE(log.empty()) << "two solid colliders are not a trigger contact";
    wall.SetTrigger(true);
    Frames(1);
    EXPECT_EQ(log, (Log{"wall<-mover"}));
    mover.SetEnabled(false);
    Frames(1);
    mover.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(log, (Log{"wall<-mover", "wall<-mover"})) << "a pair ends when one side leaves the world";
}

TEST_F(TriggerTest, CallbacksMayDestroyNodesThatHaveContactsPending)
{
    // Both walls are touched in the same step; the first callback destroys the
    // second wall, which must then hear nothing, and nothing may break.
    BoxCollider& mover = MovingTrigger("mover", {5, 0, 0});
    BoxCollider& first = AddBox("first", {0, 0, 0});
    BoxCollider& second = AddBox("second", {0, 0, 0});
    Spy(first.GetNode()).victim = second.GetNode().Ref();
    Spy(second.GetNode());
    Frames(1);
    mover.GetNode().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (Log{"first<-mover"}));
    EXPECT_EQ(scene.Find("second"), nullptr);
    mover.GetNode().SetPosition({5, 0, 0});
    Frames(1);
    mover.GetNode().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(log, (Log{"first<-mover", "first<-mover"}));
}

namespace
{
// Overrides the hook without being a receiver.
class NotAReceiver : public ComponentOf<NotAReceiver>
{
public:
    void TriggerContact(Collider&) override { ++heard; }
    int heard = 0;
};
} // namespace

TEST_F(TriggerTest, OnlyPairsWithAReceiverAreTestedAndHeard)
{
    // A row of moving triggers lying in a wall: every pair touches, nobody listens.
    AddBox("wall", {0, 0, 0}, {10, 1, 1});
    std::vector<Node*> movers;
    for (int i = 0; i < 5; ++i)
        movers.push_back(&MovingTrigger("mover", {float(i) * 2.0f - 4.0f, 0, 0}).GetNode());
    NotAReceiver& deaf = movers[0]->AddComponent<NotAReceiver>();
    Frames(5);
    EXPECT_EQ(world.Counters().triggerTests, 0u);
    EXPECT_EQ(deaf.heard, 0);

    // One receiver on one mover: its own pairs are tested, and only its node hears.
    Spy(*movers[1]);
    Frames(1);
    EXPECT_EQ(log, (Log{"mover<-wall"}));
    const std::uint64_t perFrame = world.Counters().triggerTests;
    EXPECT_EQ(perFrame, 1u) << "the other movers' pairs are not tested";
    EXPECT_EQ(deaf.heard, 0);
}

TEST_F(TriggerTest, AReceiverOfSimulatedBodiesHearsOnlyWhatFalls)
{
    BoxCollider& zone = AddBox("zone", {0, 0, 0}, {10, 1, 10});
    zone.isTrigger = true;
    Spy(zone.GetNode()).simulatedOnly = true;
    BoxCollider& held = MovingTrigger("held", {0, 0.5f, 0}); // kinematic, inside the zone
    BoxCollider& falling = AddBox("falling", {3, 3, 0});
    falling.GetNode().AddComponent<RigidBody>();
    Frames(60);
    EXPECT_EQ(log, (Log{"zone<-falling"})) << "the kinematic body inside is not heard";

    // Once the held body simulates it is heard, although it was inside all along.
    held.GetNode().GetComponent<RigidBody>()->SetKinematic(false);
    Frames(1);
    EXPECT_EQ(log, (Log{"zone<-falling", "zone<-held"}));
}
