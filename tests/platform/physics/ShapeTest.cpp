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
    auto mesh = std::make_shared<CollisionMesh>(*CubeMesh(0.5f));
    mesh->primitive.kind = kind;
    mesh->primitive.size = size;
    return mesh;
}

} // namespace

TEST_F(ShapeTest, AMeshThatOutlinesABoxOrARoundCylinderIsThatSolid)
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Node& node = scene.CreateNode("piece");
        node.SetLocalScale(c.nodeScale);
        MeshCollider& collider = node.AddComponent<MeshCollider>();
        collider.mesh = Outlined(c.kind, c.size);
        const auto found = world.OverlapBox(c.probe, Vec3(0.01f));
        EXPECT_EQ(std::count(found.begin(), found.end(), &collider), c.found ? 1 : 0);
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
    const std::uint64_t built = world.Counters().shapesBuilt;

    for (int i = 0; i < 600; ++i)
    {
        model.SetRotation(AngleAxis(0.7f, glm::normalize(Vec3(1, 2, 0.5f))) * model.Rotation());
        Frames(1);
        world.OverlapBox({0, 0, 0}, Vec3(0.01f));
    }
    EXPECT_EQ(world.Counters().shapesBuilt, built);
    const auto atBolt = world.OverlapBox(bolt.GetNode().Position(), Vec3(0.01f));
    EXPECT_EQ(std::count(atBolt.begin(), atBolt.end(), &bolt), 1)
        << "the turned collider is where its node is";

    model.SetLocalScale(Vec3(1.5f));
    world.OverlapBox({0, 0, 0}, Vec3(0.01f));
    EXPECT_EQ(world.Counters().shapesBuilt, built + 3) << "a new scale is a new shape for each";
}
