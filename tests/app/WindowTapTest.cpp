// The real window path: SDL mouse and touch events go through the window into
// the game, and a tap on a bolt takes its top screw.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/GameWindow.h"
#include "board/BoltManager.h"
#include "tests/app/SdlEvents.h"
#include "core/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{
using sdl_events::PushMouse;
constexpr float Frame = 1.0f / 60.0f;

struct WindowTap : ::testing::Test
{
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<boltworks::GameContent> content;
    std::unique_ptr<app::GameWindow> window;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime = std::make_unique<platform::Runtime>(platform::RuntimeConfig{});
        runtime->SetUiPhase(platform::HandleUiInput);
        auto opened = app::GameWindow::Open(*runtime, 540, 960, true);
        if (!opened) GTEST_SKIP() << "no GL context can be made here: " << opened.Error();
        window = std::move(opened).Value();
        auto loaded = boltworks::LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
        ASSERT_TRUE(loaded) << loaded.Error();
        content = std::make_unique<boltworks::GameContent>(std::move(loaded).Value());
        boltworks::RegisterGameScenes(*runtime, *content);
        ASSERT_TRUE(runtime->Scenes().LoadScene("Level 1"));
        for (int i = 0; i < 3; ++i)
            window->Frame(Frame);
    }
    void TearDown() override
    {
        window.reset();
        runtime.reset();
    }

    boltworks::BoltManager& Bolt(const std::string& name)
    {
        platform::Node* node = runtime->ActiveScene()->Find(name);
        EXPECT_NE(node, nullptr);
        return *node->GetComponent<boltworks::BoltManager>();
    }
    // The SDL window pixel (origin top-left) over a bolt's tap box.
    SDL_Point WindowPixel(const boltworks::BoltManager& bolt)
    {
        const auto* camera = platform::Camera::Main(*runtime->ActiveScene());
        const auto* box = bolt.GetNode().GetComponent<platform::BoxCollider>();
        const platform::Vec3 p =
            camera->WorldToScreenPoint(bolt.GetNode().TransformPoint(box->center), runtime->GetScreen());
        return {static_cast<int>(p.x), static_cast<int>(static_cast<float>(runtime->GetScreen().Height()) - p.y)};
    }
};

void PushFinger(Uint32 type, SDL_Point at)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = (static_cast<float>(at.x) + 0.5f) / 540.0f;
    e.tfinger.y = (static_cast<float>(at.y) + 0.5f) / 960.0f;
    SDL_PushEvent(&e);
}
} // namespace

TEST_F(WindowTap, MouseClickOnABoltTakesItsTopScrew)
{
    boltworks::BoltManager& bolt = Bolt("PlateTopLeft");
    boltworks::ScrewView* top = bolt.GetLastScrew();
    const SDL_Point at = WindowPixel(bolt);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    window->Frame(Frame);
    PushMouse(SDL_MOUSEBUTTONUP, at);
    window->Frame(Frame);
    EXPECT_TRUE(top->IsHide);
    EXPECT_NE(bolt.GetLastScrew(), top);
    EXPECT_EQ(boltworks::LevelManager::Instance->screwsAmount, 8);
}

TEST_F(WindowTap, TouchOnABoltTakesItsTopScrewAndAMissTakesNothing)
{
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
