// Parts of every shape collide as they look: the blocking test's probe meets a round part exactly
// where its surface reaches, and a ring leaves its hole open to the tap and to the screw.

#include "tests/play/PlayFixture.h"

namespace play
{
namespace
{

using boltworks::PartShape;
using platform::Vec3;

class Shapes : public PlayFixture
{
};

// A part held by no bolt, of `shape` and `size`, its centre at `position`.
boltworks::PartData Piece(const std::string& name, PartShape shape, Vec3 size, Vec3 position,
                          Vec3 rotation = Vec3(0.0f))
{
    boltworks::PartData part;
    part.Name = name;
    part.Shape = shape;
    part.Size = size;
    part.EdgeRadius = boltworks::DefaultEdgeRadius(shape, size);
    part.InnerRadius = size.x * 0.25f;
    part.Position = position;
    part.Rotation = rotation;
    return part;
}

TEST_F(Shapes, APieceBesideTheWayOutBlocksOnlyWhereItsSurfaceReachesIntoIt)
{
    // The bolt's way out is the probe, 0.04 across round its axis. Each piece stands half a unit
    // out on the side away from the camera's line, its nearest point 3 mm inside the probe's side
    // or 3 mm clear of it.
    struct Case
    {
        const char* name;
        PartShape shape;
        Vec3 size;
        Vec3 rotation;
        float reach; // how far its surface reaches from its centre towards the probe (+x)
    };
    const Case cases[] = {
        {"sphere", PartShape::Sphere, Vec3(0.1f), Vec3(0.0f), 0.05f},
        {"ellipsoid", PartShape::Sphere, {0.08f, 0.1f, 0.06f}, Vec3(0.0f), 0.04f},
        {"capsule across", PartShape::Capsule, {0.06f, 0.06f, 0.16f}, {0, 90, 0}, 0.08f},
        {"capsule along", PartShape::Capsule, {0.06f, 0.06f, 0.16f}, Vec3(0.0f), 0.03f},
        {"cylinder", PartShape::Cylinder, {0.1f, 0.1f, 0.06f}, Vec3(0.0f), 0.05f},
        {"rounded box", PartShape::RoundedBox, {0.08f, 0.08f, 0.06f}, Vec3(0.0f), 0.04f},
        {"ring", PartShape::Ring, {0.12f, 0.12f, 0.03f}, Vec3(0.0f), 0.06f},
        {"wedge", PartShape::Wedge, {0.08f, 0.06f, 0.06f}, Vec3(0.0f), 0.04f},
    };
    for (const Case& c : cases)
        for (const float into : {0.003f, -0.003f})
        {
            SCOPED_TRACE(std::string(c.name) + (into > 0.0f ? ", reaching in" : ", clear"));
            const auto bolt =
                FrontBolt("Bolt", -0.25f, 0.1f, {ColorType::Red, ColorType::Red, ColorType::Red});
            auto level = PlateLevel({bolt});
            const float probeSide = bolt.Position.x - boltworks::ProbeSize.x * 0.5f;
            level.Parts.push_back(Piece("Piece", c.shape, c.size,
                                        {probeSide - c.reach + into, bolt.Position.y, -0.5f}, c.rotation));
            Load(level);
            Tap("Bolt");
            EXPECT_EQ(Screw("Bolt", 2).IsHide, into < 0.0f);
            EXPECT_EQ(Screw("Bolt", 2).IsBlockAnim, into > 0.0f);
        }
}

TEST_F(Shapes, ABoltSeenThroughARingsHoleIsTappedAndItsScrewComesOutThroughIt)
{
    // The ring stands in front of the bolt, its hole round the bolt's way out; a disc of the same
    // outline in its place takes the tap itself.
    struct Case
    {
        const char* name;
        PartShape shape;
        bool taken;
    };
    const Case cases[] = {{"ring", PartShape::Ring, true}, {"disc", PartShape::Cylinder, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto bolt = FrontBolt("Bolt", -0.2f, 0.1f, {ColorType::Red, ColorType::Red, ColorType::Red});
        auto level = PlateLevel({bolt});
        auto ring = Piece("Ring", c.shape, {0.3f, 0.3f, 0.05f}, {bolt.Position.x, bolt.Position.y, -0.25f});
        ring.InnerRadius = 0.075f;
        level.Parts.push_back(ring);
        Load(level);
        for (int top = 2; top >= 0; --top)
        {
            Tap("Bolt");
            EXPECT_EQ(Screw("Bolt", top).IsHide, c.taken) << "screw " << top;
            EXPECT_FALSE(Screw("Bolt", top).IsBlockAnim) << "screw " << top;
            Settle();
        }
        EXPECT_EQ(Bolt("Bolt").IsHide, c.taken);
    }
}

} // namespace
} // namespace play
