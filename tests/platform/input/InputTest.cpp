/*
 * Feeds pointer, key and touch events to Input and checks the state it reports frame by frame.
 * Events wait in a queue until BeginFrame applies them, so each test queues first, begins a frame
 * and then asks. A frame begun with nothing queued shows what lasts, such as a held button, and
 * what ends, such as the press flag.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace platform;

TEST(Input, PressAndReleaseFlagsLastOneFrame)
{
    Input input;
    input.Queue(InputEvent::PointerDown(0, {10, 20}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointer(0));
    EXPECT_FALSE(input.GetPointerUp(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));

    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointer(0));

    input.Queue(InputEvent::PointerUp(0, {12, 20}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_FALSE(input.GetPointer(0));
    // Movement since the previous frame: from (10, 20) to (12, 20).
    EXPECT_EQ(input.PointerDelta(), Vec2(2, 0));
}

TEST(Input, PressAndReleaseInOneFrameReportBoth)
{
    Input input;
    input.Queue(InputEvent::PointerDown(0, {5, 5}));
    input.Queue(InputEvent::PointerUp(0, {5, 5}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_TRUE(input.GetPointerUp(0));
    // Both flags are set, yet the button counts as up, the state after the last event.
    EXPECT_FALSE(input.GetPointer(0));
}

TEST(Input, MouseAxesFollowPointerMovementTimesScale)
{
    Input input;
    input.SetPointerAxisScale(0.5f);
    // This first move sets a known position; the next frame's movement is measured from it.
    input.Queue(InputEvent::PointerMove({100, 100}));
    input.BeginFrame();
    input.Queue(InputEvent::PointerMove({110, 96}));
    input.BeginFrame();
    // (110 - 100) * 0.5 = 5 and (96 - 100) * 0.5 = -2.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Unknown"), 0.0f);
}

TEST(Input, KeyAxes)
{
    Input input;
    input.Queue(InputEvent::KeyDown(Key::Right));
    input.Queue(InputEvent::KeyDown(Key::S));
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -1.0f);
    EXPECT_TRUE(input.GetKeyDown(Key::Right));
    input.Queue(InputEvent::KeyDown(Key::Left));
    input.BeginFrame();
    // Right is still held, so the opposite keys cancel to 0.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.GetKeyDown(Key::Right));
}

TEST(Input, FirstTouchDrivesThePrimaryButtonAndTwoTouchesReportMovement)
{
    Input input;
    // 7 and 8 are touch ids, whereas GetTouch below takes a position in the list.
    input.Queue(InputEvent::TouchDown(7, {100, 100}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_EQ(input.TouchCount(), 1);

    input.Queue(InputEvent::TouchDown(8, {200, 100}));
    input.BeginFrame();
    EXPECT_FALSE(input.GetPointerDown(0)) << "a second finger is not a new press";
    ASSERT_EQ(input.TouchCount(), 2);

    input.Queue(InputEvent::TouchMove(7, {90, 100}));
    input.Queue(InputEvent::TouchMove(8, {215, 100}));
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(-10, 0));
    EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(15, 0));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    // The pointer stays with the first finger and ignores the second.
    EXPECT_EQ(input.PointerPosition(), Vec2(90, 100));

    input.Queue(InputEvent::TouchUp(7, {90, 100}));
    input.BeginFrame();
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_EQ(input.TouchCount(), 2) << "an ended touch is reported for the frame it ends";
    input.BeginFrame();
    // The ended touch is dropped one frame later; the second finger remains.
    EXPECT_EQ(input.TouchCount(), 1);
}
