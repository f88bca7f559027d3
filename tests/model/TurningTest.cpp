// Turning the model under the finger: the drag threshold, the speed cap and
// the inertia, the idle turn, the see-through part under a still press, and
// what zooming and the board lock do to all of it.
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "tests/model/ModelFixture.h"

namespace modeltest
{
namespace
{

using platform::Vec4;

// High on the screen, above the model: a press there hits nothing.
constexpr Vec2 Empty{270.0f, 900.0f};

class Turning : public ModelFixture
{
protected:
    void SetUp() override { Load(Board()); }

    /// Velocity a frame's pointer movement of `pixels` adds once the press is a drag.
    Vec2 VelocityFor(Vec2 pixels)
    {
        return pixels * Input().PointerAxisScale() * boltworks::ModelManager::rotationSpeed;
    }
    /// Where the middle of the plate's front face is on the screen, between its two bolts.
    Vec2 PlateMiddle() { return PixelOn("Plate", Vec3(0.0f, 0.0f, -0.03f)); }
    platform::MeshRenderer& PlateLooks() { return *NodeOf("Plate").GetComponent<platform::MeshRenderer>(); }
    bool PlateSeeThrough() { return PlateLooks().materials.front() == Level().ColorTransparent; }
    /// Lets a drag's inertia die away, the press still held.
    void Settle() { StepSeconds(2.0f); }
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Turning, APressBecomesADragThirtyPixelsFromWhereItWentDown)
{
    struct Case
    {
        const char* name;
        std::vector<Vec2> path; // pointer positions after the press, one a frame, from the press point
        bool isMove;
        Vec2 counted; // pixels of the last frame's movement that feed the turn
    };
    const Case cases[] = {
        {"29 px right", {{29, 0}}, false, {0, 0}},
        {"29 px down", {{0, -29}}, false, {0, 0}},
        {"29.7 px on the diagonal", {{21, 21}}, false, {0, 0}},
        {"30 px right at once", {{30, 0}}, true, {30, 0}},
        {"30 px on the diagonal at once", {{18, -24}}, true, {18, -24}},
        {"29 px, then one more", {{29, 0}, {30, 0}}, true, {1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(Board());
        const Quat before = ModelRotation();
        Press(Empty);
        for (Vec2 p : c.path)
            MoveTo(Empty + p);
        EXPECT_EQ(Model().IsMove, c.isMove);
        ExpectNear(Model().currentVelocity, VelocityFor(c.counted));
        if (!c.isMove)
        {
            Release(Empty + c.path.back());
            StepSeconds(1.0f);
            EXPECT_LT(TurnAngle(before, ModelRotation()), 1e-3f);
        }
    }
}

TEST_F(Turning, ADragTurnsTheNearSideTheWayTheFingerGoes)
{
    struct Case
    {
        const char* name;
        Vec2 drag;
        Vec3 nearSideGoes;
    };
    const Case cases[] = {
        {"right", {120, 0}, {1, 0, 0}},
        {"left", {-120, 0}, {-1, 0, 0}},
        {"up", {0, 120}, {0, 1, 0}},
        {"down", {0, -120}, {0, -1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(Board());
        Press(Empty);
        MoveTo(Empty + c.drag);
        Settle();
        // The side facing the camera (which looks along +z) is the model's -z side.
        const Vec3 nearSide = ModelRotation() * Vec3(0, 0, -1);
        EXPECT_GT(glm::dot(nearSide, c.nearSideGoes), 0.3f);
    }
}

TEST_F(Turning, ASwipeIsCappedAt500AndDiesAwayAtFivePerSecond)
{
    for (const float fps : {30.0f, 60.0f, 120.0f})
    {
        SCOPED_TRACE(fps);
        frameTime = 1.0f / fps;
        Load(Board());
        Press(Empty);
        MoveTo(Empty + Vec2(480, 360)); // far more than the cap, in the direction (0.8, 0.6)
        ExpectNear(Model().currentVelocity, Vec2(400, 300));

        for (int frame = 0; frame < 5; ++frame)
        {
            const Vec2 velocity = Model().currentVelocity;
            const Quat before = ModelRotation();
            Step();
            const Vec2 decayed = velocity * (1.0f - 5.0f / fps);
            ExpectNear(Model().currentVelocity, decayed, 0.01f);
            // This frame's share of the decayed velocity, about the world up and right axes.
            EXPECT_NEAR(TurnAngle(before, ModelRotation()), glm::length(decayed) / fps, 0.02f);
        }
    }
}

TEST_F(Turning, ADragAcrossTheScreenTurnsTheModelAboutHalfATurn)
{
    for (const int width : {540, 1080})
    {
        SCOPED_TRACE(width);
        Load(Board(), Choices{false, width, width * 16 / 9});
        const float y = static_cast<float>(width * 16 / 9) * 0.95f;
        Press(Vec2(0.0f, y));
        for (int i = 1; i <= 60; ++i)
            MoveTo(Vec2(static_cast<float>(width * i) / 60.0f, y));
        Settle();
        // A turn about the world up axis, the near side to the right: a negative yaw.
        const Vec3 euler = Model().GetNode().Euler();
        EXPECT_NEAR(euler.x, 0.0f, 0.01f);
        EXPECT_GT(360.0f - euler.y, 150.0f);
        EXPECT_LT(360.0f - euler.y, 210.0f);
    }
}

TEST_F(Turning, FourSecondsWithoutAPressTheModelTurnsSlowlyAboutTheWorldUpAxisUntilTheNextPress)
{
    struct Case
    {
        const char* name;
        Vec2 tilt; // a drag before the release that starts the wait; none: the level just started
    };
    // A tilted model shows that the idle turn is about the world's up axis, not its own.
    const Case cases[] = {{"the level just started", {0, 0}}, {"a release after a tilt", {0, 60}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load(Board());
        if (c.tilt != Vec2(0.0f))
        {
            Press(Empty);
            MoveTo(Empty + c.tilt);
            Settle();
            Release(Empty + c.tilt);
            ASSERT_GT(TurnAngle(Quat(1, 0, 0, 0), ModelRotation()), 5.0f);
        }
        const Quat waiting = ModelRotation();

        StepSeconds(3.9f);
        EXPECT_LT(TurnAngle(waiting, ModelRotation()), 1e-3f);
        StepSeconds(1.1f); // one second of idle turning
        EXPECT_NEAR(TurnAngle(waiting, ModelRotation()), 8.0f, 0.15f);
        ExpectNear(TurnAxis(waiting, ModelRotation()), Vec3(0, 1, 0));

        const Quat pressed = ModelRotation();
        Press(Empty);
        EXPECT_LT(TurnAngle(pressed, ModelRotation()), 1e-3f);
        StepSeconds(5.0f);
        EXPECT_LT(TurnAngle(pressed, ModelRotation()), 1e-3f);
    }
}

TEST_F(Turning, AStillPressMakesThePartSeeThroughUntilTheRelease)
{
    const Vec4 trim(0.2f, 0.4f, 0.6f, 1.0f);
    auto trimMaterial = std::make_shared<platform::Material>("Trim", trim);
    PlateLooks().materials.push_back(trimMaterial);

    Press(PlateMiddle());
    StepSeconds(0.2f);
    EXPECT_EQ(PlateLooks().materials.front(), Level().PartColor);
    EXPECT_EQ(trimMaterial->GetColor(platform::Material::BaseColor), trim);

    StepSeconds(0.15f); // held still past 0.3 s
    EXPECT_TRUE(PlateSeeThrough());
    EXPECT_EQ(trimMaterial->GetColor(platform::Material::BaseColor), Vec4(0.2f, 0.4f, 0.6f, 0.5f));

    // It stays see-through while the press turns into a drag.
    MoveTo(PlateMiddle() + Vec2(100, 0));
    StepSeconds(0.5f);
    EXPECT_TRUE(Model().IsMove);
    EXPECT_TRUE(PlateSeeThrough());

    Release(PlateMiddle());
    EXPECT_EQ(PlateLooks().materials.front(), Level().PartColor);
    EXPECT_EQ(trimMaterial->GetColor(platform::Material::BaseColor), trim);
}

TEST_F(Turning, WhileZoomingAHeldPointerNeitherTurnsTheModelNorShowsThroughIt)
{
    const Quat before = ModelRotation();
    Press(PlateMiddle());
    Level().MoveModel(0.5f); // the zoom slider moves
    StepSeconds(0.5f);
    for (int i = 1; i <= 5; ++i)
        MoveTo(PlateMiddle() + Vec2(40.0f * i, 0.0f));
    StepSeconds(0.5f);

    EXPECT_FALSE(PlateSeeThrough());
    EXPECT_FALSE(Model().IsMove);
    ExpectNear(Model().currentVelocity, Vec2(0.0f));
    EXPECT_LT(TurnAngle(before, ModelRotation()), 1e-3f);
}

TEST_F(Turning, ZoomingLetsATurnAlreadyUnderWayRunOut)
{
    Press(Empty);
    MoveTo(Empty + Vec2(200, 0));
    Level().MoveModel(0.5f);
    for (int i = 1; i <= 5; ++i)
    {
        const Vec2 velocity = Model().currentVelocity;
        const Quat before = ModelRotation();
        MoveTo(Empty + Vec2(200.0f + 40.0f * i, 0.0f)); // adds nothing
        ExpectNear(Model().currentVelocity, velocity * (11.0f / 12.0f), 0.01f);
        EXPECT_GT(TurnAngle(before, ModelRotation()), 0.1f);
    }
}

TEST_F(Turning, TheBoardLockFreezesTheTurnAndTheIdleClock)
{
    Press(Empty);
    MoveTo(Empty + Vec2(200, 0));
    const Vec2 velocity = Model().currentVelocity;
    const Quat turning = ModelRotation();
    Level().IsBlock = true;
    StepSeconds(0.5f);
    EXPECT_EQ(Model().currentVelocity, velocity);
    EXPECT_EQ(ModelRotation(), turning);
    Level().IsBlock = false;
    Step();
    ExpectNear(Model().currentVelocity, velocity * (11.0f / 12.0f), 0.01f);

    // The idle turn needs four unlocked seconds after the release.
    Release(Empty + Vec2(200, 0));
    Settle();
    const Quat settled = ModelRotation();
    Level().IsBlock = true;
    StepSeconds(5.0f);
    Level().IsBlock = false;
    StepSeconds(1.9f); // 3.9 unlocked seconds since the release
    EXPECT_LT(TurnAngle(settled, ModelRotation()), 1e-3f);
    StepSeconds(0.3f);
    EXPECT_GT(TurnAngle(settled, ModelRotation()), 1.0f);
}

TEST_F(Turning, UnderTheLockAStillPressDoesNotCountAndItsReleaseIsNeverSeen)
{
    Press(PlateMiddle());
    StepSeconds(0.2f);
    Level().IsBlock = true;
    StepSeconds(1.0f);
    Level().IsBlock = false;
    StepSeconds(0.05f);
    EXPECT_FALSE(PlateSeeThrough());
    StepSeconds(0.1f);
    ASSERT_TRUE(PlateSeeThrough());

    Level().IsBlock = true;
    Release(PlateMiddle());
    Level().IsBlock = false;
    const Quat unlocked = ModelRotation();
    StepSeconds(5.0f);
    EXPECT_TRUE(PlateSeeThrough());
    EXPECT_LT(TurnAngle(unlocked, ModelRotation()), 1e-3f); // no idle turn either

    Press(PlateMiddle());
    Release(PlateMiddle());
    EXPECT_FALSE(PlateSeeThrough());
}

TEST_F(Turning, ADragThatEndsOverABoltTakesNoScrewButTurnsTheModel)
{
    const Quat before = ModelRotation();
    const Vec2 start = BoltPixel("P1");
    Press(start);
    for (int i = 1; i <= 10; ++i)
        MoveTo(start + Vec2(10.0f * i, 0.0f));
    Settle();
    Release(BoltPixel("P1")); // where the bolt is now
    StepSeconds(1.0f);
    EXPECT_NE(Bolt("P1").GetLastScrew(), nullptr);
    EXPECT_EQ(Level().screwsAmount, Level().screwsMax);
    EXPECT_GT(TurnAngle(before, ModelRotation()), 10.0f);

    // A tap on the same spot takes the screw.
    Tap("P1");
    EXPECT_EQ(Bolt("P1").GetLastScrew(), nullptr);
    EXPECT_EQ(Level().screwsAmount, Level().screwsMax - 1);
}

} // namespace
} // namespace modeltest
