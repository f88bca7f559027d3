// Every shipped level on every screen shape, through the real window and GL:
// each bolt with screws lies in the room above the interface however the model
// turns, no two bolts a tap can reach lie closer than a finger can tell apart,
// the boxes and wait slots lie whole on the screen below that room, a window
// resized while playing fits again, and a landscape window draws the game in a
// portrait column between plain bars.

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameWindow.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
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
    /// How wide the device is in millimetres where a finger taps it; 0 for desktop windows (a mouse).
    float widthMm;
};
// Phones from 9:16 to 9:21 (some 65 mm wide, about 8 px to the mm at 540 px), a tablet (768 px over
// about 148 mm), a narrow desktop window and a landscape one.
constexpr Shape Shapes[] = {
    {"9:16", 540, 960, 65},  {"9:19.5", 540, 1170, 65}, {"9:20.25", 540, 1215, 65}, {"9:21", 540, 1260, 65},
    {"3:4", 768, 1024, 148}, {"narrow", 360, 960, 0},   {"landscape", 960, 540, 0},
};

// The centre of a fingertip's press lands within about 2 mm of where it is aimed: two tap points
// closer than that leave the choice between their bolts to chance (some 17 px on a 540-px phone).
constexpr float FingerSpreadMm = 2.0f;
// A bolt seen more than 60 degrees from its face is one a player turns the model to see, not taps.
constexpr float FacingAtLeast = 0.5f;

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

    // The model turned a whole turn in steps from where it stands, `visit` called at each step with
    // the degrees turned (0: the pose it starts in); it stands as before afterwards.
    template <class Visit> void EachTurn(Visit&& visit)
    {
        platform::Node& model = Level().modelManager->GetNode();
        const platform::Quat rest = model.Rotation();
        for (int degrees = 0; degrees < 360; degrees += 30)
        {
            model.SetRotation(platform::RotateAboutWorldAxis(rest, float(degrees), Vec3(0, 1, 0)));
            visit(degrees);
        }
        model.SetRotation(rest);
    }
    // The bolts still holding screws, each with the screen point a tap on it uses.
    std::vector<std::pair<const boltworks::BoltManager*, Vec2>> TapPoints()
    {
        std::vector<std::pair<const boltworks::BoltManager*, Vec2>> points;
        for (const auto* bolt : runtime->ActiveScene()->FindAll<boltworks::BoltManager>())
        {
            if (bolt->Screws.empty() || !bolt->GetLastScrew()) continue;
            const auto* box = bolt->GetNode().GetComponent<platform::BoxCollider>();
            points.emplace_back(bolt, Vec2(Camera().WorldToScreenPoint(
                                          bolt->GetNode().TransformPoint(box->center), Screen())));
        }
        return points;
    }

    // Every bolt that still holds screws projects inside the room the interface leaves.
    void ExpectBoltsInTheRoom()
    {
        const auto room = Level().boardLayout();
        ASSERT_TRUE(room);
        EachTurn(
            [&](int degrees)
            {
                for (const auto& [bolt, p] : TapPoints())
                {
                    SCOPED_TRACE(::testing::Message() << bolt->GetNode().Name() << " turned " << degrees);
                    EXPECT_GT(p.x, room->areaMin.x);
                    EXPECT_LT(p.x, room->areaMax.x);
                    EXPECT_GT(p.y, room->areaMin.y);
                    EXPECT_LT(p.y, room->areaMax.y);
                }
            });
    }
    // A finger can choose each bolt. At the start pose, where most taps are made, no two bolts a tap
    // is offered are closer than a fingertip's spread; turned, two bolts may come close (a face seen
    // from its side lines its bolts up), but each bolt offered at some step of the turn has a step
    // where nothing else offered lies that close. A bolt is offered where a tap on its point reaches
    // it (the ray meets it first, through the rails as a tap goes) and it faces the eye.
    void ExpectBoltsApart(const Shape& shape)
    {
        auto* world = runtime->ActiveScene()->Find<platform::PhysicsWorld>();
        ASSERT_TRUE(world);
        const auto mask = platform::DefaultRaycastMask.Without(Level().railLayer);
        const float least = float(shape.width) * FingerSpreadMm / shape.widthMm;
        struct Clearance
        {
            float widest;
            const boltworks::BoltManager* nearest;
        };
        std::map<const boltworks::BoltManager*, Clearance> best;
        EachTurn(
            [&](int degrees)
            {
                std::vector<std::pair<const boltworks::BoltManager*, Vec2>> offered;
                for (const auto& [bolt, p] : TapPoints())
                {
                    const platform::Node& node = bolt->GetNode();
                    const Vec3 toEye = glm::normalize(Camera().GetNode().Position() - node.Position());
                    if (glm::dot(node.TransformDirection(Vec3(0, 0, 1)), toEye) < FacingAtLeast) continue;
                    const auto hit = world->RaycastFromCamera(Camera(), Screen(), p,
                                                              platform::PhysicsWorld::Infinity, mask);
                    if (hit && hit->node == &node) offered.emplace_back(bolt, p);
                }
                for (std::size_t i = 0; i < offered.size(); ++i)
                {
                    Clearance here{1e9f, nullptr};
                    for (std::size_t j = 0; j < offered.size(); ++j)
                        if (const float apart = glm::distance(offered[i].second, offered[j].second);
                            j != i && apart < here.widest)
                            here = {apart, offered[j].first};
                    if (auto [kept, fresh] = best.try_emplace(offered[i].first, here);
                        !fresh && here.widest > kept->second.widest)
                        kept->second = here;
                    if (degrees != 0 || here.widest >= least) continue;
                    ADD_FAILURE() << offered[i].first->GetNode().Name() << " and "
                                  << here.nearest->GetNode().Name() << " lie " << here.widest
                                  << " px apart at the start (a finger needs " << least << ")";
                }
            });
        for (const auto& [bolt, kept] : best)
            if (kept.widest < least)
                ADD_FAILURE() << bolt->GetNode().Name() << " has " << kept.nearest->GetNode().Name()
                              << " within " << kept.widest << " px at every step of the turn (a finger needs "
                              << least << ")";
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
            if (shape.widthMm > 0) ExpectBoltsApart(shape);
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
