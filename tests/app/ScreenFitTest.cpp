// Every shipped level on every screen shape, through the real window and GL:
// each bolt with screws lies in the room above the interface however the model
// turns, the boxes and wait slots lie whole on the screen below that room, a
// window resized while playing fits again, and a landscape window draws the
// game in a portrait column between plain bars.

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameWindow.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "tests/app/WindowGame.h"

namespace
{
using platform::Vec2;
using platform::Vec3;

struct Shape
{
    const char* name;
    int width, height;
};
// Phones from 9:16 to 9:21, a tablet, a narrow desktop window and a landscape one.
constexpr Shape Shapes[] = {
    {"9:16", 540, 960}, {"9:19.5", 540, 1170}, {"9:20.25", 540, 1215},  {"9:21", 540, 1260},
    {"3:4", 768, 1024}, {"narrow", 360, 960},  {"landscape", 960, 540},
};

template <class Visit> void EachVertex(const platform::Node& node, Visit&& visit)
{
    if (!node.ActiveSelf()) return;
    if (const auto* renderer = node.GetComponent<platform::MeshRenderer>(); renderer && renderer->mesh)
        for (const Vec3& p : renderer->mesh->positions)
            visit(node.TransformPoint(p));
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        EachVertex(node.Child(i), visit);
}

struct ScreenFit : WindowGame
{
    void SetUp() override
    {
        OpenWindow();
        if (IsSkipped() || HasFatalFailure()) return;
        boltworks::RegisterGameScenes(*runtime, *content, {.intro = false});
    }

    // The window takes a new size as a player's drag would; the next frames see it.
    void Resize(int width, int height, int frames = 2)
    {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        Frames(frames);
    }
    const platform::Screen& Screen() { return runtime->GetScreen(); }
    boltworks::LevelManager& Level() { return *boltworks::LevelManager::Instance; }
    const platform::Camera& Camera() { return *platform::Camera::Main(*runtime->ActiveScene()); }

    // Every bolt that still holds screws projects inside the room the interface leaves, the model
    // turned a whole turn in steps.
    void ExpectBoltsInTheRoom()
    {
        const auto room = Level().boardLayout();
        ASSERT_TRUE(room);
        platform::Node& model = Level().modelManager->GetNode();
        const platform::Quat rest = model.Rotation();
        for (int degrees = 0; degrees < 360; degrees += 30)
        {
            model.SetRotation(platform::RotateAboutWorldAxis(rest, float(degrees), Vec3(0, 1, 0)));
            for (const auto* bolt : runtime->ActiveScene()->FindAll<boltworks::BoltManager>())
            {
                if (bolt->Screws.empty() || !bolt->GetLastScrew()) continue;
                const auto* box = bolt->GetNode().GetComponent<platform::BoxCollider>();
                const Vec2 p(
                    Camera().WorldToScreenPoint(bolt->GetNode().TransformPoint(box->center), Screen()));
                SCOPED_TRACE(::testing::Message() << bolt->GetNode().Name() << " turned " << degrees);
                EXPECT_GT(p.x, room->areaMin.x);
                EXPECT_LT(p.x, room->areaMax.x);
                EXPECT_GT(p.y, room->areaMin.y);
                EXPECT_LT(p.y, room->areaMax.y);
            }
        }
        model.SetRotation(rest);
    }
    // The boxes and the wait slots lie whole on the screen, under the room.
    void ExpectRowsOnScreen()
    {
        const auto room = Level().boardLayout();
        ASSERT_TRUE(room);
        const Vec2 size = Screen().Size();
        for (const platform::Node* row : Level().aspectObjects)
        {
            Vec2 low(1e9f), high(-1e9f);
            EachVertex(*row,
                       [&](const Vec3& world)
                       {
                           const Vec2 p(Camera().WorldToScreenPoint(world, Screen()));
                           low = glm::min(low, p);
                           high = glm::max(high, p);
                       });
            SCOPED_TRACE(row->Name());
            EXPECT_GT(low.x, 0.0f);
            EXPECT_GT(low.y, 0.0f);
            EXPECT_LT(high.x, size.x);
            EXPECT_LT(high.y, room->areaMin.y);
        }
    }
};

TEST_F(ScreenFit, EveryLevelFitsEveryScreenShape)
{
    for (const Shape& shape : Shapes)
    {
        Resize(shape.width, shape.height, 1);
        for (const std::string& level : content->index.SceneNames())
        {
            SCOPED_TRACE(::testing::Message() << level << " at " << shape.name);
            ASSERT_TRUE(runtime->Scenes().LoadScene(level));
            Frames(3);
            ExpectBoltsInTheRoom();
            ExpectRowsOnScreen();
        }
    }
}

TEST_F(ScreenFit, AWindowResizedWhilePlayingFitsAgain)
{
    ASSERT_TRUE(runtime->Scenes().LoadScene(content->index.SceneNames().back()));
    Frames(3);
    for (const Shape& shape : Shapes)
    {
        SCOPED_TRACE(shape.name);
        Resize(shape.width, shape.height);
        EXPECT_EQ(Screen().DrawableWidth(), shape.width);
        EXPECT_EQ(Screen().DrawableHeight(), shape.height);
        ExpectBoltsInTheRoom();
        ExpectRowsOnScreen();
    }
}

TEST_F(ScreenFit, ALandscapeWindowDrawsAPortraitColumnBetweenPlainBars)
{
    // Opened in landscape: the offscreen driver keeps a window's first drawable for its pixels.
    window.reset();
    auto opened = app::GameWindow::Open(*runtime, 960, 540, true);
    ASSERT_TRUE(opened) << opened.Error();
    window = std::move(opened).Value();
    ASSERT_TRUE(runtime->Scenes().LoadScene(content->index.SceneNames().front()));
    Frames(3);
    ASSERT_TRUE(Screen().Letterboxed());
    EXPECT_NEAR(Screen().Aspect(), boltworks::WidestScreenAspect, 0.01f);
    const int left = int(Screen().Origin().x), right = left + Screen().Width();

    const auto file =
        std::filesystem::temp_directory_path() / ("boltworks-column-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(window->SaveScreenshot(file));
    std::string error;
    const auto image = platform::LoadPng(file, error);
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 960);
    ASSERT_EQ(image->height, 540);
    // Outside the column every pixel is the bars' one colour; inside, the game draws more than that.
    const auto pixel = [&](int x, int y)
    { return &image->rgba[(std::size_t(y) * 960 + std::size_t(x)) * 4]; };
    const std::uint8_t* bar = pixel(0, 0);
    int barPixels = 0, columnPixelsLikeBars = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x)
        {
            const bool same = std::equal(bar, bar + 3, pixel(x, y));
            if (x < left || x >= right)
                barPixels += same;
            else
                columnPixelsLikeBars += same;
        }
    EXPECT_EQ(barPixels, (960 - Screen().Width()) * 540) << "something was drawn on the bars";
    EXPECT_LT(columnPixelsLikeBars, Screen().Width() * 540 / 100) << "the column is not drawn";
}

} // namespace
