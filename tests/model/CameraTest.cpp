// The free camera of level scenes: the movement keys fly it the way it faces,
// a drag with the secondary button turns it, and nothing else moves it.
#include "model/CameraManager.h"
#include "tests/model/ModelFixture.h"

namespace modeltest
{
namespace
{

using platform::InputEvent;
using platform::Key;

// The centre of the default 540 by 960 screen that Choices gives.
constexpr Vec2 Middle{270.0f, 480.0f};

// The board seen by a camera that is already turned, so a turn that starts
// from scratch would show.
boltworks::LevelFile TurnedCameraBoard()
{
    boltworks::LevelFile level = Board();
    level.Camera = boltworks::CameraData{Vec3(0.1f, -0.3f, -2.3f), Vec3(10.0f, 15.0f, 0.0f)};
    return level;
}

class FreeCamera : public ModelFixture
{
protected:
    // The braces fill the first member of Choices, freeCamera; the screen keeps its default size.
    void SetUp() override { Load(TurnedCameraBoard(), Choices{true}); }

    platform::Node& Camera() { return NodeOf("Main Camera"); }
    boltworks::CameraManager& Flight() { return *Camera().GetComponent<boltworks::CameraManager>(); }
    void ExpectPose(const Vec3& position, const Quat& rotation)
    {
        EXPECT_TRUE(platform::NearlyEqual(Camera().Position(), position, 1e-5f));
        EXPECT_TRUE(platform::SameRotation(Camera().Rotation(), rotation));
    }
};

TEST_F(FreeCamera, WithoutInputItStaysPut)
{
    const Vec3 position = Camera().Position();
    const Quat rotation = Camera().Rotation();
    StepSeconds(2.0f);
    ExpectPose(position, rotation);
}

TEST_F(FreeCamera, HoldingTheSecondaryButtonStillKeepsItsOrientation)
{
    const Quat rotation = Camera().Rotation();
    Press(Middle, 1); // the very first press
    EXPECT_TRUE(platform::SameRotation(Camera().Rotation(), rotation));
    StepSeconds(1.0f);
    EXPECT_TRUE(platform::SameRotation(Camera().Rotation(), rotation));
}

TEST_F(FreeCamera, MovingThePointerUpWithTheSecondaryButtonTiltsItUp)
{
    Press(Middle, 1);
    // Angles are read after the press, so the difference measured below comes from the 30 pixel
    // move alone.
    const float pitch = Flight().rotationY;
    const float yaw = Flight().rotationX;
    const float upward = Camera().Forward().y;
    MoveTo(Middle + Vec2(0, 30));
    // The drag upward lowers rotationY, and a lower pitch looks higher. The forward vector is
    // checked as well, so a flipped sign in the applied rotation would show even if the stored
    // angle were right.
    EXPECT_NEAR(Flight().rotationY, pitch - 30.0f * Input().PointerAxisScale() * Flight().lookSpeed, 1e-3f);
    EXPECT_FLOAT_EQ(Flight().rotationX, yaw);
    EXPECT_GT(Camera().Forward().y, upward + 0.01f);
}

TEST_F(FreeCamera, MovementKeysFlyItAlongItsFacing)
{
    struct Case
    {
        Key key;
        Vec3 localDirection;
    };
    const Case cases[] = {
        {Key::W, {0, 0, 1}}, {Key::Up, {0, 0, 1}}, {Key::S, {0, 0, -1}},
        {Key::D, {1, 0, 0}}, {Key::A, {-1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.key));
        // A fresh runtime for each key gives the same starting pose and no key still held from the
        // previous case.
        Load(TurnedCameraBoard(), Choices{true});
        const Vec3 start = Camera().Position();
        // The local direction is rotated into world space before the flight, which gives the line
        // the camera should follow from its tilted pose.
        const Vec3 along = Camera().Rotation() * c.localDirection;
        Input().Queue(InputEvent::KeyDown(c.key));
        // One second is 60 frames of 1/60 s, so the distance expected below is simply moveSpeed.
        StepSeconds(1.0f);
        Input().Queue(InputEvent::KeyUp(c.key));
        Step();
        EXPECT_TRUE(platform::NearlyEqual(Camera().Position(), start + along * Flight().moveSpeed, 1e-3f));
    }
}

TEST_F(FreeCamera, ALevelThatDoesNotSwitchItOnIgnoresKeysAndTheSecondaryButton)
{
    // Replaces the scene from SetUp with one loaded under default Choices, where freeCamera is
    // false.
    Load(TurnedCameraBoard());
    const Vec3 position = Camera().Position();
    const Quat rotation = Camera().Rotation();
    Input().Queue(InputEvent::KeyDown(Key::W));
    Press(Middle, 1);
    MoveTo(Middle + Vec2(40, 40));
    StepSeconds(1.0f);
    ExpectPose(position, rotation);
}

} // namespace
} // namespace modeltest
