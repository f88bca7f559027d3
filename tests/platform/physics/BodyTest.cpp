#include "PhysicsFixture.h"

using namespace platform;

using BodyTest = platform::testing::PhysicsFixture;

TEST_F(BodyTest, KinematicBodyMadeDynamicFalls)
{
    BoxCollider& box = AddBox("bolt", {0, 5, 0});
    RigidBody& body = box.GetNode().AddComponent<RigidBody>();
    body.isKinematic = true;
    Frames(30);
    EXPECT_FLOAT_EQ(box.GetNode().Position().y, 5.0f) << "kinematic bodies stay with their node";
    body.SetKinematic(false);
    Frames(30);
    // Half a second of free fall: about 1.2 units.
    EXPECT_NEAR(box.GetNode().Position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    const auto hit = world.Raycast({0, -10, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, box.GetNode().Position().y - 0.5f, 1e-3f) << "its collider went with it";
    body.SetKinematic(true);
    const float held = box.GetNode().Position().y;
    Frames(30);
    EXPECT_FLOAT_EQ(box.GetNode().Position().y, held) << "and back to kinematic it stops";
}

TEST_F(BodyTest, BodyAddedAtRunTimeToAColliderNodeFalls)
{
    BoxCollider& box = AddBox("bolt", {0, 5, 0});
    Frames(10);
    EXPECT_FLOAT_EQ(box.GetNode().Position().y, 5.0f);
    box.GetNode().AddComponent<RigidBody>();
    Frames(30);
    EXPECT_LT(box.GetNode().Position().y, 4.0f);
}

TEST_F(BodyTest, DynamicBodiesBumpOnlyIntoSolidCollidersOnCollidingLayers)
{
    struct Case
    {
        const char* name;
        bool groundIsTrigger;
        bool layersCollide;
        bool rests;
    };
    const Case cases[] = {
        {"solid ground", false, true, true},
        {"trigger ground", true, true, false},
        {"layers that do not collide", false, false, false},
    };
    const int falling = layers.Add("Falling");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        layers.SetCollision(falling, DefaultLayer, c.layersCollide);
        BoxCollider& ground = AddBox("ground", {0, 0, 0}, {10, 1, 10});
        ground.isTrigger = c.groundIsTrigger;
        BoxCollider& box = AddBox("box", {0, 2, 0});
        box.GetNode().SetLayer(falling);
        box.GetNode().AddComponent<RigidBody>();
        Frames(120);
        const float y = box.GetNode().Position().y;
        if (c.rests)
            EXPECT_NEAR(y, 1.0f, 0.05f) << "resting on top of the ground";
        else
            EXPECT_LT(y, -2.0f) << "fell through";
        scene.Destroy(ground.GetNode());
        scene.Destroy(box.GetNode());
        scene.FlushDestroyed();
    }
}

TEST_F(BodyTest, FallIsTheSameAtEveryFrameRate)
{
    // The fixed step makes the result independent of how time is cut up.
    float reference = 0.0f;
    for (int hz : {60, 30, 120, 24})
    {
        SCOPED_TRACE(hz);
        BoxCollider& box = AddBox("box", {0, 10, 0});
        box.GetNode().AddComponent<RigidBody>();
        Frames(hz, 1.0f / float(hz));
        const float y = box.GetNode().Position().y;
        if (hz == 60) reference = y;
        EXPECT_NEAR(y, reference, 1e-3f);
        scene.Destroy(box.GetNode());
        scene.FlushDestroyed();
    }
}

TEST_F(BodyTest, BodyMovedByHandCarriesOnFromThere)
{
    BoxCollider& box = AddBox("box", {0, 0, 0});
    RigidBody& body = box.GetNode().AddComponent<RigidBody>();
    body.useGravity = false;
    Frames(5);
    box.GetNode().SetPosition({3, 4, 5});
    Frames(5);
    EXPECT_TRUE(NearlyEqual(box.GetNode().Position(), {3, 4, 5}, 1e-4f));
    body.SetUseGravity(true);
    Frames(5);
    EXPECT_LT(box.GetNode().Position().y, 4.0f);
    EXPECT_NEAR(box.GetNode().Position().x, 3.0f, 1e-4f);
}

TEST_F(BodyTest, ChildCollidersStaySeparateAndDoNotHoldTheirBodyUp)
{
    // A falling part with a peg on a child node: the peg is inside the part's
    // box but must not stop its own body, and it rides along with the node.
    BoxCollider& part = AddBox("part", {0, 5, 0});
    part.GetNode().AddComponent<RigidBody>();
    BoxCollider& peg = AddBox("peg", {0, 5, 0}, Vec3(0.5f), &part.GetNode());
    Frames(30);
    const float y = part.GetNode().Position().y;
    EXPECT_LT(y, 4.0f);
    EXPECT_NEAR(peg.GetNode().Position().y, y, 1e-4f);
    const auto found = world.OverlapBox({0, y, 0}, Vec3(0.1f));
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(BodyTest, KinematicBodyMovedWhileNothingSimulatedJumpsInsteadOfSweeping)
{
    // While no dynamic body is in the world, kinematic ones are left where they
    // were; when one arrives they must not sweep through it on their way back.
    BoxCollider& paddle = AddBox("paddle", {0, 0, 0});
    paddle.GetNode().AddComponent<RigidBody>().isKinematic = true;
    BoxCollider& first = AddBox("first", {0, 5, 0});
    first.GetNode().AddComponent<RigidBody>();
    Frames(5);
    first.GetNode().SetActive(false);
    Frames(5);
    paddle.GetNode().SetPosition({10, 0, 0});
    Frames(5);
    BoxCollider& floating = AddBox("floating", {5, 0, 0});
    floating.GetNode().AddComponent<RigidBody>().useGravity = false;
    world.Step(4.0f / 60.0f); // four steps, in which a sweep would pass x = 5
    Frames(10);
    EXPECT_TRUE(NearlyEqual(floating.GetNode().Position(), {5, 0, 0}));
}
