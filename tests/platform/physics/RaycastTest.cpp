/*
 * Checks what a ray cast into the world reports: the nearest collider, its node, the node of the
 * body it belongs to, and the distance, point and normal of the hit. Colliders are placed so that
 * the expected values follow from their positions and sizes, and rays are then sent at them with
 * no step beforehand. Boxes, triangle meshes, convex hulls and cylinders are covered, along with
 * layer masks, parent scales and rays that come from a camera. Cases run in a loop either destroy
 * their nodes each round or share one fixed scene.
 */
#include "PhysicsFixture.h"

#include "platform/camera/Camera.h"

using namespace platform;
using platform::testing::CubeMesh;

using RaycastTest = platform::testing::PhysicsFixture;

TEST_F(RaycastTest, ReturnsOnlyTheNearestCollider)
{
    AddBox("far", {0, 0, 10});
    BoxCollider& near = AddBox("near", {0, 0, 5});
    // The direction has length 3 on purpose: distances still come back in world units, 5 - 0.5 =
    // 4.5 to the near face, and not in multiples of the direction. The far box is added first, so
    // the order of creation can't decide the result either.
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 3});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_EQ(hit->node, &near.GetNode());
    EXPECT_EQ(hit->rigidBodyNode, &near.GetNode()) << "no body: the collider's own node";
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(NearlyEqual(hit->point, {0, 0, 4.5f}, 1e-3f));
    EXPECT_TRUE(NearlyEqual(hit->normal, {0, 0, -1}, 1e-3f));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "beyond the maximum distance";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}));
}

TEST_F(RaycastTest, ReportsTriggersAndHonoursTheLayerMask)
{
    BoxCollider& trigger = AddBox("trigger", {0, 0, 3});
    trigger.isTrigger = true;
    // Its face at z = 1.25 comes before the trigger's at 2.5 and the wall's at 5.5, so each mask
    // below gives a different answer.
    BoxCollider& ignored = AddBox("ignored", {0, 0, 1.5f}, Vec3(0.5f));
    ignored.GetNode().SetLayer(IgnoreRayLayer);
    AddBox("wall", {0, 0, 6});

    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &trigger) << "the default mask skips IgnoreRay; triggers are hit";
    hit = world.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::Infinity, LayerMask::All());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &ignored);
    hit = world.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::Infinity, LayerMask::None());
    EXPECT_FALSE(hit);
}

TEST_F(RaycastTest, ChildColliderReportsTheNodeOfItsAncestorsBody)
{
    Node& bolt = scene.CreateNode("bolt");
    // The body sits on the parent, which has no collider of its own; the collider hit is on the
    // child.
    bolt.AddComponent<RigidBody>().isKinematic = true;
    BoxCollider& head = AddBox("head", {0, 0, 4}, Vec3(1.0f), &bolt);
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, &head.GetNode());
    EXPECT_EQ(hit->rigidBodyNode, &bolt);
    EXPECT_EQ(head.AttachedRigidBody(), bolt.GetComponent<RigidBody>());
}

TEST_F(RaycastTest, CameraRayThroughTheScreenCentreHitsWhatItLooksAt)
{
    Node& eye = scene.CreateNode("camera");
    eye.SetPosition({0, 5, -5});
    eye.SetEuler({45, 0, 0}); // looking down at the origin
    Camera& camera = eye.AddComponent<Camera>();
    BoxCollider& target = AddBox("target", {0, 0, 0});
    AddBox("aside", {3, 0, 0});
    Screen screen;
    // From (0, 5, -5) the centre ray drops one unit for each unit forward, so after 4.5 of each it
    // is at (0, 0.5, -0.5). That is 4.5 times the square root of 2 from the eye, less the near
    // clip distance because the ray starts on the near plane.
    const auto hit = world.RaycastFromCamera(camera, screen, screen.Size() * 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &target);
    EXPECT_TRUE(NearlyEqual(hit->point, {0, 0.5f, -0.5f}, 1e-3f)) << "the box's top front edge";
    EXPECT_NEAR(hit->distance, std::sqrt(2.0f) * 4.5f - camera.nearClip, 1e-3f)
        << "measured from the near plane";
}

TEST_F(RaycastTest, ShapesFollowTheNodesWorldScale)
{
    // Every case is a unit shape at z = 5 scaled by 2 one way or another, so its
    // near face is at z = 4 and a ray from the origin meets it after 4 units.
    enum class Shape
    {
        Box,
        TriangleMesh,
        ConvexMesh
    };
    struct Case
    {
        const char* name;
        Shape shape;
        bool scaleParent;
    };
    const Case cases[] = {
        {"box", Shape::Box, false},
        {"box under a scaled parent", Shape::Box, true},
        {"triangle mesh", Shape::TriangleMesh, false},
        {"convex mesh under a scaled parent", Shape::ConvexMesh, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& parent = scene.CreateNode("parent");
        Node& node = scene.CreateNode("shape", &parent);
        (c.scaleParent ? parent : node).SetLocalScale(Vec3(2.0f));
        // The position is in world space and has to be set after the scale. Set first, it would be
        // doubled by the scaled parent and the shape would end up at z = 10.
        node.SetPosition({0, 0, 5});
        if (c.shape == Shape::Box)
            node.AddComponent<BoxCollider>();
        else
        {
            MeshCollider& mesh = node.AddComponent<MeshCollider>();
            mesh.mesh = CubeMesh(0.5f);
            mesh.convex = c.shape == Shape::ConvexMesh;
        }
        const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->node, &node);
        EXPECT_NEAR(hit->distance, 4.0f, 2e-3f);
        // From the side: twice the half width off-centre.
        const auto side = world.Raycast({-5, 0, 5}, {1, 0, 0});
        ASSERT_TRUE(side);
        // The ray comes in along x through the shape's centre, so a scale applied only along z
        // would leave the side at -0.5.
        EXPECT_NEAR(side->point.x, -1.0f, 2e-3f);
        scene.Destroy(parent);
        scene.FlushDestroyed();
    }
}

TEST_F(RaycastTest, ConvexMeshCollidesWithTheHullOfItsTriangles)
{
    // Two parallel walls at x = -1 and x = +1: a ray down the gap between them
    // misses the triangles but meets the hull, which closes the gap.
    auto walls = std::make_shared<CollisionMesh>();
    walls->positions = {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1},
                        {1, -1, -1},  {1, 1, -1},  {1, 1, 1},  {1, -1, 1}};
    // Each wall is two triangles, and nothing joins the walls, so as a triangle mesh the gap is
    // open.
    walls->indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    Node& node = scene.CreateNode("walls");
    node.SetPosition({0, 0, 5});
    MeshCollider& collider = node.AddComponent<MeshCollider>();
    collider.mesh = walls;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    // The collider has already been queried as a triangle mesh, so the change must replace the
    // shape in use. The hull's front is at 5 - 1 = 4.
    collider.SetConvex(true);
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.0f, 2e-3f);
    collider.SetConvex(false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, BadMeshStaysOutOfTheWorld)
{
    auto broken = std::make_shared<CollisionMesh>(*CubeMesh(0.5f));
    // The cube has 8 vertices, so index 99 points past them, and as a 37th index it also leaves a
    // triangle incomplete.
    broken->indices.push_back(99);
    EXPECT_FALSE(broken->Problem().empty());
    Node& node = scene.CreateNode("broken");
    node.SetPosition({0, 0, 5});
    MeshCollider& collider = node.AddComponent<MeshCollider>();
    collider.mesh = broken;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    // A refused mesh doesn't disable the collider for good: a sound one brings it into the world.
    collider.SetMesh(CubeMesh(0.5f));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, BoxesAndCylindersAreMetExactlyOnTheirSurface)
{
    // A thin slab 0.02 deep at z = 0.5 and a round cylinder along z at z = 3.
    Node& slabNode = scene.CreateNode("slab");
    slabNode.SetPosition({0, 0, 0.5f});
    slabNode.AddComponent<BoxCollider>().size = Vec3(0.06f, 0.04f, 0.02f);
    Node& drumNode = scene.CreateNode("drum");
    drumNode.SetPosition({0, 0, 3});
    MeshCollider& drum = drumNode.AddComponent<MeshCollider>();
    auto mesh = std::make_shared<CollisionMesh>(*CubeMesh(0.5f));
    // The triangles are still those of a cube. With a primitive set, the ray must meet the
    // cylinder it describes, here of radius 0.5 with caps at z = 2.5 and 3.5.
    mesh->primitive.kind = CollisionPrimitive::Kind::Cylinder;
    mesh->primitive.size = Vec3(1.0f);
    drum.mesh = mesh;

    struct Case
    {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        const char* hit; // nullptr for a miss
        float distance = 0.0f;
        Vec3 normal{0.0f};
    };
    // The slab's underside is at y = -0.02, and the grazing ray has risen only to -0.021 when it
    // leaves the slab's depth at z = 0.51, so it passes 0.001 below. It then meets the cap at z =
    // 2.5 after 4.3 units of z, which is 4.34339 along the slope. The ray past the round edge is
    // 0.64 from the axis, outside the radius of 0.5 but within the cube's square face. A ray that
    // starts inside reports distance 0 and a normal facing back along it.
    const Case cases[] = {
        // Rising just under the slab's lower edges, on to the drum's near cap.
        {"grazing ray under the slab",
         {0, -0.35f, -1.8f},
         glm::normalize(Vec3(0, 0.329f, 2.31f)),
         "drum",
         4.34339f,
         {0, 0, -1}},
        {"slab face on", {0, 0, -1}, {0, 0, 1}, "slab", 1.49f, {0, 0, -1}},
        {"slab from its side", {-1, 0.01f, 0.5f}, {1, 0, 0}, "slab", 0.97f, {-1, 0, 0}},
        {"drum cap", {0.3f, 0.3f, 1}, {0, 0, 1}, "drum", 1.5f, {0, 0, -1}},
        {"drum side", {-2, 0, 3.2f}, {1, 0, 0}, "drum", 1.5f, {-1, 0, 0}},
        {"past the drum's round edge", {0.45f, 0.45f, 1}, {0, 0, 1}, nullptr},
        {"from inside the drum", {0, 0, 3}, {0, 1, 0}, "drum", 0.0f, {0, -1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto hit = world.Raycast(c.origin, c.direction);
        if (!c.hit)
        {
            // The message is built only when the check fails, which is when there is a hit to
            // name.
            EXPECT_FALSE(hit) << hit->node->Name();
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->node->Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        // The directions in the table have unit length, so the distance can be used directly to
        // find the point.
        EXPECT_TRUE(NearlyEqual(hit->point, c.origin + c.direction * c.distance, 1e-4f));
        EXPECT_TRUE(NearlyEqual(hit->normal, c.normal, 1e-4f));
    }
}
