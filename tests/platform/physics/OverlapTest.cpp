/*
 * Checks what the world's overlap queries report, both for a box placed anywhere and for whatever
 * touches a given collider. The tests put colliders in the fixture's scene, change them through
 * their nodes and components, and query again, often with no step in between, so the answer has to
 * follow the scene as it stands now rather than as it was at the last step. Tests that loop over
 * cases destroy their nodes and flush at the end of each round, because a leftover collider would
 * be counted in the next one.
 */
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>

using namespace platform;

using OverlapTest = platform::testing::PhysicsFixture;

namespace
{

// Compares addresses, so a copy of a collider does not pass for the collider itself.
bool Contains(const std::vector<Collider*>& found, const Collider& c)
{
    return std::find(found.begin(), found.end(), &c) != found.end();
}

// Two triangles making a 4 x 4 square in the plane x = 0, facing -x.
std::shared_ptr<const CollisionMesh> Wall()
{
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->positions = {{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

} // namespace

TEST_F(OverlapTest, RotatedBoxFindsWhatTouchesItsCornerAndMissesWhatIsJustOutside)
{
    // A 2 x 2 x 2 box turned 45 degrees about z: its corner edge reaches x = sqrt(2),
    // and its slanted faces leave the corners of its bounding box empty.
    const float corner = std::sqrt(2.0f);
    const Quat turned = AngleAxis(45.0f, {0, 0, 1});
    struct Case
    {
        const char* name;
        Vec3 position;
        bool mesh; // a triangle wall instead of a box
        bool found;
    };
    // The unit boxes have a half width of 0.5, so at corner + 0.5 the near face lies exactly on
    // the edge, and touching counts as overlap. For the diagonal cases the slanted face is 1 from
    // the centre, and the small box reaches 0.14 towards it. At (1.25, 1.25) the box centre is
    // 1.77 away, so it stops at 1.63 and misses, though it lies inside the bounds of 1.41 on each
    // axis. At (0.75, 0.75) it reaches 0.92 and overlaps.
    const Case cases[] = {
        {"box touching the corner", {corner + 0.5f, 0, 0}, false, true},
        {"box just outside the corner", {corner + 0.51f, 0, 0}, false, false},
        {"box inside the bounds but off the slanted face", {1.25f, 1.25f, 0}, false, false},
        {"box overlapping the slanted face", {0.75f, 0.75f, 0}, false, true},
        {"triangle wall touching the corner", {corner, 0, 0}, true, true},
        {"triangle wall just outside the corner", {corner + 0.01f, 0, 0}, true, false},
        {"triangle wall through the box", {0.3f, 0, 0}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& node = scene.CreateNode("probe target");
        node.SetPosition(c.position);
        Collider* collider;
        if (c.mesh)
        {
            MeshCollider& wall = node.AddComponent<MeshCollider>();
            wall.mesh = Wall();
            collider = &wall;
        }
        else
        {
            BoxCollider& box = node.AddComponent<BoxCollider>();
            // Only the diagonal cases have a y, and they need the small box: a unit box at (1.25,
            // 1.25) would reach 0.71 towards the centre and so come much closer to the slanted
            // face.
            box.size = Vec3(c.position.y != 0.0f ? 0.2f : 1.0f);
            collider = &box;
        }
        // The second argument is half the box's size, so Vec3(1.0f) asks about the 2 x 2 x 2 box.
        const auto found = world.OverlapBox({0, 0, 0}, Vec3(1.0f), turned);
        EXPECT_EQ(Contains(found, *collider), c.found);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << "each collider is reported once";
        scene.Destroy(node);
        scene.FlushDestroyed();
    }
}

TEST_F(OverlapTest, SeesNodesMovedByHandWithoutAStep)
{
    BoxCollider& box = AddBox("box", {0, 0, 0});
    world.Step(1.0f / 60.0f);
    // No step follows, so the query itself has to pick up the new pose.
    box.GetNode().SetPosition({10, 0, 0});
    EXPECT_TRUE(world.OverlapBox({0, 0, 0}, Vec3(0.6f)).empty());
    EXPECT_TRUE(Contains(world.OverlapBox({10, 0, 0}, Vec3(0.6f)), box));
    // The unit box now spans 8 to 12 along x and the probe 11.8 to 12. Without the new scale the
    // box would end at 10.5 and be missed.
    box.GetNode().SetLocalScale(Vec3(4.0f));
    EXPECT_TRUE(Contains(world.OverlapBox({11.9f, 0, 0}, Vec3(0.1f)), box)) << "scaled by hand too";
}

TEST_F(OverlapTest, LeavesOutDisabledInactiveAndDestroyedColliders)
{
    struct Case
    {
        const char* name;
        // Plain function pointers, so the lambdas in the table can't capture and get the scene and
        // box passed in. A null show marks a change that can't be undone.
        void (*hide)(Scene&, BoxCollider&);
        void (*show)(Scene&, BoxCollider&);
    };
    const Case cases[] = {
        {"disabled by setter", [](Scene&, BoxCollider& b) { b.SetEnabled(false); },
         [](Scene&, BoxCollider& b) { b.SetEnabled(true); }},
        {"disabled by field", [](Scene&, BoxCollider& b) { b.enabled = false; },
         [](Scene&, BoxCollider& b) { b.enabled = true; }},
        {"inactive node", [](Scene&, BoxCollider& b) { b.GetNode().SetActive(false); },
         [](Scene&, BoxCollider& b) { b.GetNode().SetActive(true); }},
        {"inactive parent", [](Scene&, BoxCollider& b) { b.GetNode().Parent()->SetActive(false); },
         [](Scene&, BoxCollider& b) { b.GetNode().Parent()->SetActive(true); }},
        {"destroyed, before the flush", [](Scene& s, BoxCollider& b) { s.Destroy(b.GetNode()); }, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& parent = scene.CreateNode("parent");
        BoxCollider& box = AddBox("box", {0, 0, 0}, Vec3(1.0f), &parent);
        // A trigger is found by both kinds of query, so its absence after hiding is due to the
        // hiding alone.
        box.isTrigger = true;
        ASSERT_EQ(world.OverlapBox({0, 0, 0}, Vec3(1.0f)).size(), 1u);
        c.hide(scene, box);
        EXPECT_TRUE(world.OverlapBox({0, 0, 0}, Vec3(1.0f)).empty());
        // The ray runs straight through the box, so a collider hidden from overlaps but left in
        // for rays would show here.
        EXPECT_FALSE(world.Raycast({0, 0, -5}, {0, 0, 1}));
        if (c.show)
        {
            c.show(scene, box);
            EXPECT_EQ(world.OverlapBox({0, 0, 0}, Vec3(1.0f)).size(), 1u) << "and back again";
        }
        scene.Destroy(parent);
        scene.FlushDestroyed();
    }
}

TEST_F(OverlapTest, HonoursTheLayerMask)
{
    BoxCollider& a = AddBox("a", {0, 0, 0});
    BoxCollider& b = AddBox("b", {0, 0, 0});
    // Both boxes fill the same space, so only the layer can tell them apart.
    b.GetNode().SetLayer(layers.Add("Bolt"));
    const auto found = world.OverlapBox({0, 0, 0}, Vec3(1.0f), Quat(1, 0, 0, 0), LayerMask::Of(DefaultLayer));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &a);
}

TEST_F(OverlapTest, CopiesOfTemplateNodesGetObjectsOfTheirOwn)
{
    BoxCollider& original = AddBox("template", {0, 0, 0});
    Node& copy = scene.Instantiate(original.GetNode());
    // The copy is moved off the template so that each small probe below can reach only one of
    // them. If the two shared a physics object, one probe would come back empty or name the wrong
    // collider.
    copy.SetPosition({5, 0, 0});
    BoxCollider* copied = copy.GetComponent<BoxCollider>();
    ASSERT_NE(copied, &original);
    const auto atOriginal = world.OverlapBox({0, 0, 0}, Vec3(0.1f));
    const auto atCopy = world.OverlapBox({5, 0, 0}, Vec3(0.1f));
    ASSERT_EQ(atOriginal.size(), 1u);
    ASSERT_EQ(atCopy.size(), 1u);
    EXPECT_EQ(atOriginal[0], &original);
    EXPECT_EQ(atCopy[0], copied);
}

TEST_F(OverlapTest, SceneClearedBeforeItsWorldLeavesTheWorldEmpty)
{
    AddBox("box", {0, 0, 0}).GetNode().AddComponent<RigidBody>();
    // The step runs with a dynamic body in the world before the scene goes. In the fixture the
    // world is declared after the scene and so is normally destroyed first; clearing by hand tries
    // the opposite order, and the last step checks that the world can still run.
    world.Step(1.0f / 60.0f);
    scene.Clear();
    EXPECT_TRUE(world.OverlapBox({0, 0, 0}, Vec3(10.0f)).empty());
    world.Step(1.0f / 60.0f);
}

TEST_F(OverlapTest, ClearedSceneTakesEverythingOutAtOnceAndTheWorldServesTheNextOne)
{
    // A body resting on a floor (pairs and contacts in the world), a trigger, a mesh collider.
    world.SetGravity({0, -5, 0});
    // The floor's top is at -0.5 and the crate's underside starts at 0.1. At a gravity of 5 the
    // drop of 0.6 takes about 0.49 s, so the 30 frames below just bring the two into contact.
    AddBox("floor", {0, -1, 0}, {10, 1, 10});
    Node& crate = AddBox("crate", {0, 0.6f, 0}).GetNode();
    crate.AddComponent<RigidBody>();
    AddBox("zone", {0, 0, 0}, Vec3(4.0f)).isTrigger = true;
    scene.CreateNode("mesh").AddComponent<MeshCollider>().mesh = platform::testing::CubeMesh(0.5f);
    Frames(30);
    ASSERT_GE(world.OverlapBox({0, 0, 0}, Vec3(10.0f)).size(), 4u);

    // Neither a flush nor a step comes between the clear and the queries, so the colliders must
    // leave during the clear itself.
    scene.Clear();
    EXPECT_TRUE(world.OverlapBox({0, 0, 0}, Vec3(50.0f)).empty());
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, -1, 0}).has_value());

    // The next scene's colliders are all the queries see, and its bodies fall as before the clear.
    BoxCollider& floor = AddBox("floor 2", {20, -1, 0}, {10, 1, 10});
    // Once at rest, the ball's centre is half its size above the floor's top: -0.5 + 0.25 = -0.25.
    // The fall of 2.25 takes a little under a second of the two simulated below.
    Node& ball = AddBox("ball", {20, 2, 0}, Vec3(0.5f)).GetNode();
    ball.AddComponent<RigidBody>();
    const auto found = world.OverlapBox({0, 0, 0}, Vec3(50.0f));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(std::count(found.begin(), found.end(), &floor) == 1);
    // The new floor spans x from 15 to 25, so anything found near the origin would be left over
    // from the old scene.
    EXPECT_TRUE(world.OverlapBox({0, 0, 0}, Vec3(2.0f)).empty());
    EXPECT_FLOAT_EQ(world.Gravity().y, -5.0f);
    Frames(120);
    EXPECT_NEAR(ball.Position().y, -0.25f, 0.05f);
    EXPECT_NEAR(ball.Position().x, 20.0f, 0.05f);
}

TEST_F(OverlapTest, QueriesSeeCollidersMovedByHandWhileTheWorldWaits)
{
    // Nothing simulates, so the steps leave the colliders where they were.
    struct Case
    {
        const char* name;
        void (*move)(Node& parent, Node& box);
    };
    // Each case moves the box away from (0, 3, 0) by a different route. The first sets its own
    // position, the second swings it on to the x axis through the parent, and the third puts it at
    // (1, 6, 0), as the parent's scale doubles its offset of 3 before the shift of 1 is added.
    const Case cases[] = {
        {"moved",
         [](Node&, Node& box) {
             box.SetPosition({3, 0, 0});
         }},
        {"parent turned",
         [](Node& parent, Node&) {
             parent.SetEuler({0, 0, 90});
         }},
        {"parent moved and scaled",
         [](Node& parent, Node&)
         {
             parent.SetPosition({1, 0, 0});
             parent.SetLocalScale(Vec3(2.0f));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& parent = scene.CreateNode("parent");
        BoxCollider& box = AddBox("box", {0, 3, 0}, Vec3(0.5f), &parent);
        BoxCollider& other = AddBox("other", {0, -3, 0}, Vec3(0.5f));
        // The world steps both before and after the move, so the colliders have already been
        // through steps at the old pose when they are moved.
        Frames(10);
        c.move(parent, box.GetNode());
        Frames(10);
        const Vec3 now = box.GetNode().Position();
        // Guards the checks below: if the move had done nothing, they would be asking about the
        // old place.
        ASSERT_FALSE(NearlyEqual(now, {0, 3, 0}));
        EXPECT_TRUE(world.OverlapBox({0, 3, 0}, Vec3(0.1f)).empty());
        EXPECT_TRUE(Contains(world.OverlapBox(now, Vec3(0.1f)), box));
        const auto hit = world.Raycast(now + Vec3(0, 0, -5), {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &box);
        // The centres are 0.3 apart and the half widths add up to at least 0.5, so the two
        // overlap. The box must not be listed as touching itself.
        other.GetNode().SetPosition(now + Vec3(0.3f, 0, 0));
        EXPECT_EQ(world.Overlapping(box), std::vector<Collider*>{&other});
        scene.Destroy(parent);
        scene.Destroy(other.GetNode());
        scene.FlushDestroyed();
    }
}

TEST_F(OverlapTest, OverlappingListsWhatTouchesAColliderOnTheLayersAsked)
{
    MeshCollider& rail = scene.CreateNode("rail").AddComponent<MeshCollider>();
    rail.mesh = platform::testing::CubeMesh(0.5f);
    // Needed for the small box inside: it touches none of the cube's triangles and is found only
    // because a convex mesh is solid.
    rail.convex = true;
    BoxCollider& inside = AddBox("inside", {0, 0, 0}, Vec3(0.2f));
    // Its near face is at 0.75 - 0.25 = 0.5, exactly on the cube's side. The next box stops at
    // -0.51, a gap of 0.01, and must be left out.
    BoxCollider& touching = AddBox("touching", {0.75f, 0, 0}, Vec3(0.5f));
    AddBox("apart", {0, -0.76f, 0}, Vec3(0.5f));
    BoxCollider& elsewhere = AddBox("elsewhere", {0, 0.6f, 0}, Vec3(0.5f));
    elsewhere.GetNode().SetLayer(layers.Add("Elsewhere"));

    auto found = world.Overlapping(rail);
    // The list is compared as a set: both sides are sorted by address, so the order in which the
    // world reports colliders doesn't matter.
    std::sort(found.begin(), found.end());
    std::vector<Collider*> expected{&inside, &touching, &elsewhere};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "a convex mesh is solid, and the collider itself is left out";
    EXPECT_EQ(world.Overlapping(rail, LayerMask::Of(elsewhere.GetNode().Layer())),
              std::vector<Collider*>{&elsewhere});
    rail.SetEnabled(false);
    EXPECT_TRUE(world.Overlapping(rail).empty()) << "nothing for a collider out of the world";
}
