// The real window path: SDL mouse and touch events go through the window into
// the game, and a tap on a bolt takes its top screw.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/GameWindow.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNames.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "tests/app/SdlEvents.h"
#include "tests/app/WindowGame.h"
#include "ui/CanvasManager.h"

namespace
{
using sdl_events::PushMouse;
using window_game::Frame;

struct WindowTap : ::testing::Test, window_game::WindowGame
{
    void SetUp() override
    {
        // Open returns a message when it has a problem, and the test is then skipped, not failed.
        // The skip leaves SetUp at once, but GoogleTest still runs TearDown, so Close is called in
        // that case too.
        if (auto problem = Open(540, 960)) GTEST_SKIP() << *problem;
        ASSERT_TRUE(content);
        // Straight into play, the first level's tutorial already seen: these are the window's tests.
        runtime->GetSettings().SetInt("#tutorial_1", 1);
        boltworks::RegisterGameScenes(*runtime, *content, {.intro = false});
        ASSERT_TRUE(runtime->Scenes().LoadScene("Level 1"));
        Frames(3);
    }
    void TearDown() override { Close(); }

    boltworks::BoltManager& Bolt(const std::string& name)
    {
        platform::Node* node = runtime->ActiveScene()->Find(name);
        EXPECT_NE(node, nullptr);
        return *node->GetComponent<boltworks::BoltManager>();
    }
    // The SDL window pixel (origin top-left) over a bolt's tap box.
    SDL_Point WindowPixel(const boltworks::BoltManager& bolt)
    {
        // The tap box's centre goes through the bolt's transform, so the model's pose counts. The
        // camera's screen point measures y from the bottom and SDL from the top, hence the flip:
        // on a screen 960 high, y = 700 becomes pixel 260.
        const auto* camera = platform::Camera::Main(*runtime->ActiveScene());
        const auto* box = bolt.GetNode().GetComponent<platform::BoxCollider>();
        const platform::Vec3 p =
            camera->WorldToScreenPoint(bolt.GetNode().TransformPoint(box->center), runtime->GetScreen());
        return {static_cast<int>(p.x),
                static_cast<int>(static_cast<float>(runtime->GetScreen().Height()) - p.y)};
    }
};

// SDL gives touch positions as fractions of the window, so the divisors must match the size passed
// to Open. The half pixel aims at the pixel's centre: x = 200 is sent as 200.5 / 540, which still
// truncates to 200 after a small rounding error. Fingers held down together need different ids.
void PushFinger(Uint32 type, SDL_Point at, SDL_FingerID finger = 7)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = (static_cast<float>(at.x) + 0.5f) / 540.0f;
    e.tfinger.y = (static_cast<float>(at.y) + 0.5f) / 960.0f;
    SDL_PushEvent(&e);
}
} // namespace

TEST_F(WindowTap, MouseClickOnABoltTakesItsTopScrew)
{
    boltworks::BoltManager& bolt = Bolt("PlateTopLeft");
    // Kept from before the click, because GetLastScrew names the next screw once this one is
    // hidden.
    boltworks::ScrewView* top = bolt.GetLastScrew();
    const SDL_Point at = WindowPixel(bolt);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    // Pushed events wait in SDL's queue until a frame handles them, so this frame keeps the press
    // apart from the release.
    window->Frame(Frame);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    window->Frame(Frame);
    EXPECT_TRUE(top->IsHide);
    EXPECT_NE(bolt.GetLastScrew(), top);
    EXPECT_EQ(boltworks::LevelManager::Instance->screwsAmount, 8);
}

TEST_F(WindowTap, TouchOnABoltTakesItsTopScrewAndAMissTakesNothing)
{
    // The miss comes first, while the level still has its nine screws, so the later count of 8 can
    // only come from the touch on the bolt.
    PushFinger(SDL_FINGERDOWN, {5, 5});
    window->Frame(Frame);
    PushFinger(SDL_FINGERUP, {5, 5});
    window->Frame(Frame);
    EXPECT_EQ(boltworks::LevelManager::Instance->screwsAmount, 9) << "a touch on the empty sky takes nothing";

    boltworks::BoltManager& bolt = Bolt("PlateBottom");
    const SDL_Point at = WindowPixel(bolt);
    PushFinger(SDL_FINGERDOWN, at);
    window->Frame(Frame);
    PushFinger(SDL_FINGERUP, at);
    window->Frame(Frame);
    EXPECT_EQ(boltworks::LevelManager::Instance->screwsAmount, 8);
}

namespace
{
// The SDL window pixel over the centre of a named interface widget.
SDL_Point WidgetPixel(platform::Runtime& runtime, platform::Component& widget)
{
    // The layout also measures y from the bottom, so it is flipped as in WindowPixel.
    const platform::Vec2 c = platform::LaidOutRect(widget.GetNode())->Center();
    return {static_cast<int>(c.x), static_cast<int>(static_cast<float>(runtime.GetScreen().Height()) - c.y)};
}
} // namespace

TEST_F(WindowTap, TheMouseOpensAndClosesThePauseAndTwoFingersPinchTheZoom)
{
    auto& canvas = dynamic_cast<boltworks::CanvasManager&>(*boltworks::LevelManager::Instance->canvasManager);
    const auto click = [&](platform::Component& widget)
    {
        const SDL_Point at = WidgetPixel(*runtime, widget);
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        window->Frame(Frame);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        window->Frame(Frame);
    };
    click(*canvas.pauseButton);
    EXPECT_TRUE(canvas.pauseScreen->blocksInput);
    EXPECT_TRUE(boltworks::LevelManager::Instance->IsBlock);
    // The click works out its pixel when it is called, so the continue button is aimed at where it
    // stands after these frames.
    for (int i = 0; i < 20; ++i)
        window->Frame(Frame);
    click(*canvas.pauseContinueButton);
    EXPECT_FALSE(canvas.pauseScreen->blocksInput);

    const float before = canvas.zoomSlider->Value();
    // The fingers start 140 pixels apart on one row and end at 240 and 300, 60 apart. The gap
    // shrinks by 80, so the slider must drop by 80 times ZoomSpeed from whatever value it had.
    PushFinger(SDL_FINGERDOWN, {200, 500}, 1);
    PushFinger(SDL_FINGERDOWN, {340, 500}, 2);
    window->Frame(Frame);
    SDL_Event move{};
    move.type = SDL_FINGERMOTION;
    move.tfinger.touchId = 1;
    for (const auto& [finger, x] : {std::pair<SDL_FingerID, int>{1, 240}, {2, 300}})
    {
        move.tfinger.fingerId = finger;
        move.tfinger.x = (static_cast<float>(x) + 0.5f) / 540.0f;
        move.tfinger.y = 500.5f / 960.0f;
        SDL_PushEvent(&move);
    }
    window->Frame(Frame);
    EXPECT_NEAR(canvas.zoomSlider->Value(), before - 80.0f * boltworks::CanvasManager::ZoomSpeed, 1e-3f)
        << "fingers 80 pixels closer";
    PushFinger(SDL_FINGERUP, {240, 500}, 1);
    PushFinger(SDL_FINGERUP, {300, 500}, 2);
    window->Frame(Frame);
}
