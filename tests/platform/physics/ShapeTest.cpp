// What a collider's shape is built from: the primitive a mesh outlines, and
// no new shape for a collider that only moves or turns.

#include "PhysicsFixture.h"

#include <algorithm>

using namespace platform;
using platform::testing::CubeMesh;

using ShapeTest = platform::testing::PhysicsFixture;

namespace
{

// A cube's triangles that say what solid they outline.
std::shared_ptr<const CollisionMesh> Outlined(CollisionPrimitive::Kind kind, Vec3 size)
{
    // The triangles stay a cube reaching 0.5 each way whatever kind and size say, so a probe or
    // ray can tell whether the collider took the outlined solid or the triangles. The copy leaves
    // the mesh from CubeMesh untouched.
    auto mesh = std::make_shared<CollisionMesh>(*CubeMesh(0.5f));
    mesh->primitive.kind = kind;
    mesh->primitive.size = size;
    return mesh;
}

} // namespace

TEST_F(ShapeTest, AMeshThatOutlinesABoxOrARoundSolidIsThatSolid)
{
    using Kind = CollisionPrimitive::Kind;
    struct Case
    {
        const char* name;
        Kind kind;
        Vec3 size;
        Vec3 nodeScale;
        Vec3 probe; // centre of a small box probe
        bool found;
    };
    // Probes sit where solid and triangles give different answers. By the cylinder's corner, 0.45
    // and 0.45 lie 0.64 from the axis, past the radius of 0.5 yet within the cube. The capsule's
    // end caps are centred at z = 0.5 and -0.5, so its rim probe is also 0.64 from a centre. The
    // oval cylinder's corner probe lies right on an edge of the scaled cube, which only the
    // triangles reach.
    const Case cases[] = {
        // The bare triangles are a hollow surface; the box they outline is solid.
        {"triangles only, probe inside", Kind::None, Vec3(1.0f), Vec3(1.0f), {0, 0, 0}, false},
        {"box, probe inside", Kind::Box, Vec3(1.0f), Vec3(1.0f), {0, 0, 0}, true},
        {"box, probe inside after scaling", Kind::Box, Vec3(1.0f), Vec3(3.0f), {1.3f, 0, 0}, true},
        // A cylinder along z, one across: its round side misses the cube's corner.
        {"cylinder, probe inside", Kind::Cylinder, Vec3(1.0f), Vec3(1.0f), {0, 0, 0.4f}, true},
        {"cylinder, probe by the corner", Kind::Cylinder, Vec3(1.0f), Vec3(1.0f), {0.45f, 0.45f, 0}, false},
        // Squashed out of round it keeps to its triangles.
        {"oval cylinder, probe inside", Kind::Cylinder, Vec3(1.0f), Vec3(1.0f, 2.0f, 1.0f), {0, 0, 0}, false},
        {"oval cylinder, probe by the corner",
         Kind::Cylinder,
         Vec3(1.0f),
         Vec3(1.0f, 2.0f, 1.0f),
         {0.5f, 1.0f, 0},
         true},
        // A sphere one across: solid to its surface, short of the cube's corners.
        {"sphere, probe inside", Kind::Sphere, Vec3(1.0f), Vec3(1.0f), {0.3f, 0.2f, 0.1f}, true},
        {"sphere, probe at its surface", Kind::Sphere, Vec3(1.0f), Vec3(1.0f), {0.0f, 0.0f, 0.505f}, true},
        {"sphere, probe by the corner", Kind::Sphere, Vec3(1.0f), Vec3(1.0f), {0.4f, 0.4f, 0.0f}, false},
        {"sphere after scaling", Kind::Sphere, Vec3(1.0f), Vec3(2.0f), {0.0f, 0.95f, 0.0f}, true},
        // A capsule one across and two long along z, round at both ends.
        {"capsule, probe by its end",
         Kind::Capsule,
         {1.0f, 1.0f, 2.0f},
         Vec3(1.0f),
         {0.0f, 0.0f, 0.99f},
         true},
        {"capsule, probe by its end's rim",
         Kind::Capsule,
         {1.0f, 1.0f, 2.0f},
         Vec3(1.0f),
         {0.45f, 0.0f, 0.95f},
         false},
        {"capsule, probe by its side",
         Kind::Capsule,
         {1.0f, 1.0f, 2.0f},
         Vec3(1.0f),
         {0.49f, 0.0f, 0.4f},
         true},
        // Squashed out of round they keep to their triangles.
        {"oval sphere, probe inside", Kind::Sphere, Vec3(1.0f), Vec3(1.0f, 2.0f, 1.0f), {0, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& node = scene.CreateNode("piece");
        node.SetLocalScale(c.nodeScale);
        MeshCollider& collider = node.AddComponent<MeshCollider>();
        collider.mesh = Outlined(c.kind, c.size);
        // No frame has run since the collider was added: the query itself must take it in.
        // Counting, rather than searching, also fails a collider listed twice.
        const auto found = world.OverlapBox(c.probe, Vec3(0.01f));
        EXPECT_EQ(std::count(found.begin(), found.end(), &collider), c.found ? 1 : 0);
        // Every case puts its piece at the origin, so the last one has to be gone before the next
        // is probed.
        scene.Destroy(node);
        scene.FlushDestroyed();
    }
}

TEST_F(ShapeTest, AUnionOfConvexPiecesIsSolidInEachPieceAndOpenBetweenThem)
{
    // Four pieces round a square hole two across: a frame, held or falling alike.
    auto mesh = std::make_shared<CollisionMesh>(*CubeMesh(1.5f));
    // Each bit of i picks the low or high end of one axis, giving the box's eight corners: i = 5
    // takes high x, low y and high z.
    const auto slab = [](Vec3 low, Vec3 high)
    {
        std::vector<Vec3> points;
        for (int i = 0; i < 8; ++i)
            points.push_back({(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z});
        return points;
    };
    // The first two slabs run the full width of three; the other two fill in between them from y =
    // -1 to 1. That leaves x and y from -1 to 1 open, through a thickness of 0.4.
    mesh->convexPieces = {
        slab({-1.5f, -1.5f, -0.2f}, {1.5f, -1.0f, 0.2f}), slab({-1.5f, 1.0f, -0.2f}, {1.5f, 1.5f, 0.2f}),
        slab({-1.5f, -1.0f, -0.2f}, {-1.0f, 1.0f, 0.2f}), slab({1.0f, -1.0f, -0.2f}, {1.5f, 1.0f, 0.2f})};
    struct Case
    {
        const char* name;
        bool convex;
        bool prepared;
    };
    for (const Case& c : {Case{"as authored", false, false}, Case{"made convex", true, false},
                          Case{"its hulls made ahead", false, true}})
    {
        SCOPED_TRACE(c.name);
        // A mesh of its own, whose hulls no collider has made yet.
        auto own = std::make_shared<const CollisionMesh>(*mesh);
        // Has to come before the collider gets the mesh, or the hulls would no longer be made
        // ahead.
        if (c.prepared) PrepareHulls({own});
        Node& node = scene.CreateNode("frame");
        // Set five along z so that the rays below, which start at z = 0, begin outside the frame.
        node.SetPosition({0.0f, 0.0f, 5.0f});
        MeshCollider& collider = node.AddComponent<MeshCollider>();
        collider.mesh = own;
        collider.convex = c.convex;
        // Takes a place relative to the frame's centre and adds the node's offset itself.
        const auto found = [&](Vec3 at)
        {
            const auto hits = world.OverlapBox(at + Vec3(0, 0, 5), Vec3(0.05f));
            return std::count(hits.begin(), hits.end(), &collider) == 1;
        };
        // One hull round all the pieces would fill this hole, so the convex case fails here if the
        // pieces are merged.
        EXPECT_FALSE(found({0.0f, 0.0f, 0.0f})) << "the hole";
        EXPECT_FALSE(found({0.9f, 0.9f, 0.0f})) << "the hole's corner";
        EXPECT_TRUE(found({0.0f, 1.2f, 0.0f})) << "inside a piece";
        EXPECT_TRUE(found({1.2f, 1.2f, 0.0f})) << "where two pieces meet";
        const auto ray = world.Raycast({0.5f, 0.5f, 0.0f}, {0, 0, 1});
        // Hitting nothing and hitting some other collider both count as passing.
        EXPECT_TRUE(!ray || ray->collider != &collider) << "a ray through the hole passes";
        const auto hit = world.Raycast({0.0f, -1.2f, 0.0f}, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, &collider);
        // The slab's near face is at 5 - 0.2 = 4.8. The cube's own triangles would have answered 5
        // - 1.5 = 3.5.
        EXPECT_NEAR(hit->distance, 4.8f, 1e-3f);
        scene.Destroy(node);
        scene.FlushDestroyed();
    }
}

TEST_F(ShapeTest, RaysMeetRoundSolidsAtTheirSurface)
{
    using Kind = CollisionPrimitive::Kind;
    struct Case
    {
        const char* name;
        Kind kind;
        Vec3 size;
        Vec3 from;
        float distance;
    };
    // A ray 0.3 off the axis meets a cap of radius 0.5 at sqrt(0.25 - 0.09) = 0.4 before the cap's
    // centre. For the sphere that is 3 - 0.4 = 2.6; the capsule's cap is centred at z = -1, giving
    // 1.6. The cube's flat face would answer 2.5 each time.
    const Case cases[] = {
        {"sphere, through its middle", Kind::Sphere, Vec3(1.0f), {0, 0, -3}, 2.5f},
        {"sphere, off its middle", Kind::Sphere, Vec3(1.0f), {0.3f, 0, -3}, 3.0f - 0.4f},
        {"capsule, into its end", Kind::Capsule, {1.0f, 1.0f, 3.0f}, {0, 0, -3}, 1.5f},
        {"capsule, into its end off the axis",
         Kind::Capsule,
         {1.0f, 1.0f, 3.0f},
         {0.3f, 0, -3},
         3.0f - 1.0f - 0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& node = scene.CreateNode("round");
        node.AddComponent<MeshCollider>().mesh = Outlined(c.kind, c.size);
        const auto hit = world.Raycast(c.from, {0, 0, 1});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        scene.Destroy(node);
        scene.FlushDestroyed();
    }
}

TEST_F(ShapeTest, ATurningParentRebuildsNoShapeAndARealScaleChangeDoes)
{
    Node& model = scene.CreateNode("model");
    model.SetPosition({0.3f, -0.2f, 1.0f});
    Node& part = scene.CreateNode("part", &model);
    part.SetLocalPosition({0.2f, 0.1f, 0.0f});
    part.SetLocalEuler({10, 20, 30});
    part.AddComponent<RigidBody>().isKinematic = true;
    MeshCollider& mesh = part.AddComponent<MeshCollider>();
    mesh.mesh = CubeMesh(0.1f);
    Node& rail = scene.CreateNode("rail", &model);
    rail.SetLocalScale({1.0f, 0.5f, 2.0f});
    MeshCollider& hull = rail.AddComponent<MeshCollider>();
    hull.mesh = CubeMesh(0.1f);
    hull.convex = true;
    BoxCollider& bolt = AddBox("bolt", {0, 0.3f, 0}, Vec3(0.05f), &model);
    bolt.isTrigger = true;
    world.OverlapBox({0, 0, 0}, Vec3(0.01f)); // brings everything in
    // Taken after the first query, so the shapes built on arrival are not counted against the
    // turning.
    const std::uint64_t built = world.Counters().shapesBuilt;

    for (int i = 0; i < 600; ++i)
    {
        // Each turn is multiplied onto the last, so rounding errors build up over the 600 passes;
        // they must not pass for a change of scale.
        model.SetRotation(AngleAxis(0.7f, glm::normalize(Vec3(1, 2, 0.5f))) * model.Rotation());
        Frames(1);
        world.OverlapBox({0, 0, 0}, Vec3(0.01f));
    }
    EXPECT_EQ(world.Counters().shapesBuilt, built);
    // An unchanged count would also result from colliders that never followed their nodes, so the
    // bolt is looked for at its present position.
    const auto atBolt = world.OverlapBox(bolt.GetNode().Position(), Vec3(0.01f));
    EXPECT_EQ(std::count(atBolt.begin(), atBolt.end(), &bolt), 1)
        << "the turned collider is where its node is";

    model.SetLocalScale(Vec3(1.5f));
    world.OverlapBox({0, 0, 0}, Vec3(0.01f));
    // The three are part, rail and bolt, which all inherit the model's scale.
    EXPECT_EQ(world.Counters().shapesBuilt, built + 3) << "a new scale is a new shape for each";
}
