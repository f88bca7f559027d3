// Framing the model: at set-up the model stands where the whole of its turn fits the room the
// interface leaves; the zoom value moves it along the ray from the camera through that room, a new
// screen size fits it again, and it eases toward its target every frame while the board is free.
// A scene without an interface keeps the plain zoom line toward the camera.

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "core/BoardFit.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{

using platform::Vec2;
using platform::Vec3;

const Vec3 CameraPosition(0.0f, 1.0f, -3.0f);

LevelFile FramedLevel()
{
    LevelFile file = MakeLevel({{ColorType::Red, ColorType::Red, ColorType::Red}});
    file.Settings.MinZoom = 0.0f;
    file.Settings.MaxZoom = 2.0f;
    file.Camera = CameraData{CameraPosition, Vec3(0.0f)};
    return file;
}

// Every mesh vertex under `node` in world space.
template <class Visit> void EachVertex(const platform::Node& node, Visit&& visit)
{
    if (const auto* renderer = node.GetComponent<platform::MeshRenderer>(); renderer && renderer->mesh)
        for (const Vec3& p : renderer->mesh->positions)
            visit(node.TransformPoint(p));
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        EachVertex(node.Child(i), visit);
}

struct FramingFixture : ::testing::Test
{
    explicit FramingFixture(const LevelFile& file = FramedLevel()) : run(file) {}

    LevelRun run;
    LevelManager& level = run.level;
    platform::Node& model = ModelManager::Instance->GetNode();
    platform::Screen& screen = run.game.runtime.GetScreen();

    // Turns the model a whole turn about the world's up in steps, the zoom as it is, and expects every
    // vertex on screen inside the room the interface leaves.
    void ExpectTurnInsideTheRoom()
    {
        const auto room = level.boardLayout();
        ASSERT_TRUE(room);
        const auto& camera = *level.mainCamera->GetComponent<platform::Camera>();
        const platform::Quat rest = model.Rotation();
        for (int degrees = 0; degrees < 360; degrees += 15)
        {
            model.SetRotation(platform::RotateAboutWorldAxis(rest, float(degrees), Vec3(0, 1, 0)));
            Vec2 low(1e9f), high(-1e9f);
            EachVertex(model,
                       [&](const Vec3& world)
                       {
                           const Vec2 pixel(camera.WorldToScreenPoint(world, screen));
                           low = glm::min(low, pixel);
                           high = glm::max(high, pixel);
                       });
            SCOPED_TRACE(::testing::Message() << "turned " << degrees << " degrees");
            EXPECT_GE(low.x, room->areaMin.x);
            EXPECT_GE(low.y, room->areaMin.y);
            EXPECT_LE(high.x, room->areaMax.x);
            EXPECT_LE(high.y, room->areaMax.y);
        }
        model.SetRotation(rest);
    }
    // Where the model's target lies seen from the camera: its direction and distance.
    Vec3 Seen(const Vec3& target) const { return target - level.cameraPlace; }
};

TEST_F(FramingFixture, SetUpFitsTheWholeTurnOfTheModelInTheRoomAboveTheInterface)
{
    ExpectNear(model.Position(), level.targetModelPos);
    ExpectTurnInsideTheRoom();
}

TEST_F(FramingFixture, ZoomValueMovesTheModelAlongTheRayThroughTheRoom)
{
    const Vec3 start = model.Position();
    const auto targetAt = [&](float value)
    {
        level.IsZoom = false;
        level.MoveModel(value);
        EXPECT_TRUE(level.IsZoom);
        ExpectNear(model.Position(), start); // the model itself does not jump
        return level.targetModelPos;
    };
    const Vec3 middle = targetAt(0.5f), nearest = targetAt(1.0f), farthest = targetAt(0.0f);
    ExpectNear(middle, start);
    ExpectNear(targetAt(1.5f), nearest);
    ExpectNear(targetAt(-1.0f), farthest);
    EXPECT_LT(glm::length(Seen(nearest)), glm::length(Seen(middle)) - 0.1f);
    EXPECT_GT(glm::length(Seen(farthest)), glm::length(Seen(middle)) + 0.1f);
    // The three lie on one ray from the camera: the model grows and shrinks in place.
    const Vec3 way = glm::normalize(Seen(middle));
    ExpectNear(glm::normalize(Seen(nearest)), way, 1e-4f);
    ExpectNear(glm::normalize(Seen(farthest)), way, 1e-4f);
}

// A level seen by the scene's own camera, which the rows are made for; its two open boxes stay in play.
struct ResizeFixture : FramingFixture
{
    ResizeFixture()
        : FramingFixture(MakeLevel({{ColorType::Red, ColorType::Red, ColorType::Red},
                                    {ColorType::Blue, ColorType::Blue, ColorType::Blue}}))
    {
    }
};

TEST_F(ResizeFixture, ANewScreenSizeFitsTheModelAndTheRowsAgain)
{
    struct Case
    {
        int width, height;
    };
    const Case cases[] = {{540, 1170}, {540, 1260}, {768, 1024}, {360, 960}, {540, 960}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // Half way to its target when the screen changes: it keeps the rest of its easing.
        level.MoveModel(1.0f);
        run.game.Step();
        const Vec3 gap = level.targetModelPos - model.Position();
        auto& input = run.game.runtime.GetInput();
        const float turnPerWidth = input.PointerAxisScale() * float(screen.Width());
        screen.SetSize(c.width, c.height);
        run.game.Step();
        EXPECT_NEAR(input.PointerAxisScale() * float(c.width), turnPerWidth, 1e-4f)
            << "a drag across the screen turns the model as far as before";
        ExpectNear(level.targetModelPos - model.Position(), gap * (14.0f / 15.0f), 1e-3f);
        level.MoveModel(0.5f);
        run.game.StepSeconds(5.0f);
        ExpectTurnInsideTheRoom();

        // Every box and wait slot lies whole within the screen's width, its middle below the room.
        const auto& camera = *level.mainCamera->GetComponent<platform::Camera>();
        const float below = level.boardLayout()->areaMin.y;
        for (const platform::Node* row : level.aspectObjects)
        {
            EXPECT_LT(camera.WorldToScreenPoint(row->Position(), screen).y, below);
            EachVertex(*row,
                       [&](const Vec3& world)
                       {
                           const Vec3 pixel = camera.WorldToScreenPoint(world, screen);
                           EXPECT_GT(pixel.x, 0.0f);
                           EXPECT_LT(pixel.x, float(c.width));
                           EXPECT_GT(pixel.y, 0.0f);
                       });
        }
    }
}

TEST_F(ResizeFixture, TheHudTheModelAndTheRowsKeepClearOfTheScreensInsets)
{
    // A notch at the top and a home bar at the bottom.
    screen.SetSafeInsets(platform::ScreenInsets{0.0f, 70.0f, 0.0f, 110.0f});
    run.game.StepSeconds(5.0f);
    const float top = float(screen.Height()) - 110.0f;
    for (const char* name : {"Pause Button", "Wallet", "Level Strip", "Screw Counter"})
    {
        SCOPED_TRACE(name);
        const auto rect = platform::LaidOutRect(*run.game.runtime.ActiveScene()->Find(name));
        ASSERT_TRUE(rect);
        EXPECT_LE(rect->Max().y, top);
    }
    const auto room = level.boardLayout();
    ASSERT_TRUE(room);
    EXPECT_LE(room->areaMax.y, top);
    ExpectTurnInsideTheRoom();
    const auto& camera = *level.mainCamera->GetComponent<platform::Camera>();
    for (const platform::Node* row : level.aspectObjects)
        EachVertex(*row,
                   [&](const Vec3& world) { EXPECT_GT(camera.WorldToScreenPoint(world, screen).y, 70.0f); });
}

TEST_F(FramingFixture, ModelClosesAFifteenthOfTheGapEachFrame)
{
    level.MoveModel(1.0f);
    const Vec3 target = level.targetModelPos;
    for (int frame = 0; frame < 30; ++frame)
    {
        const Vec3 gap = target - model.Position();
        run.game.Step();
        ExpectNear(target - model.Position(), gap * (14.0f / 15.0f));
    }
    run.game.StepSeconds(5.0f);
    ExpectNear(model.Position(), target, 1e-4f);
}

TEST_F(FramingFixture, LockedBoardHoldsTheModelUntilReleased)
{
    const Vec3 start = model.Position();
    level.IsBlock = true;
    level.MoveModel(1.0f);
    const Vec3 target = level.targetModelPos;
    run.game.Step(10);
    ExpectNear(model.Position(), start);

    level.IsBlock = false;
    run.game.Step();
    ExpectNear(model.Position(), start + (target - start) / 15.0f);
}

// Without an interface to leave room, the zoom value sets a target on the line from the world's
// origin toward the camera.
TEST(PlainFraming, ZoomValueSetsTheTargetOnTheLineToTheCamera)
{
    GameRuntime game;
    LevelManager* level = nullptr;
    platform::Node* model = nullptr;
    game.Load(
        [&](platform::Scene& scene)
        {
            platform::Node& camera = scene.CreateNode("Camera");
            camera.SetPosition(CameraPosition);
            camera.AddComponent<platform::Camera>().isMain = true;
            model = &scene.CreateNode("Model");
            auto& turning = model->AddComponent<ModelManager>();
            level = &scene.CreateNode("Level").AddComponent<LevelManager>();
            turning.levelManager = level;
            level->mainCamera = &camera;
            level->settings.MinZoom = 0.0f;
            level->settings.MaxZoom = 2.0f;
        });
    game.Step();
    // One unit from the origin toward the camera.
    const Vec3 toward = CameraPosition / std::sqrt(10.0f);
    ExpectNear(model->Position(), toward);
    struct Case
    {
        const char* name;
        Vec3 modelAt;
        float value;
        Vec3 target;
    };
    const Case cases[] = {
        {"middle", Vec3(0.0f), 0.5f, toward},
        {"nearest", Vec3(0.0f), 1.0f, toward * 2.0f},
        {"past the nearest", Vec3(0.0f), 1.5f, toward * 2.0f},
        {"farthest", Vec3(0.0f), 0.0f, Vec3(0.0f)},
        {"past the farthest", Vec3(0.0f), -1.0f, Vec3(0.0f)},
        {"the model at the camera", CameraPosition, 0.5f, Vec3(0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        model->SetPosition(c.modelAt);
        level->MoveModel(c.value);
        ExpectNear(level->targetModelPos, c.target);
        ExpectNear(model->Position(), c.modelAt);
    }
}

// The fit measures only the points near the edge of fitting: on views of every kind its distance still
// holds every slice's whole circle inside the area, and a hundredth nearer the picture no longer fits.
TEST(PlainFraming, FitDistanceHoldsEverySliceAndNoLess)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto inside =
        [](const CameraView& view, const TurnBounds& bounds, Vec2 low, Vec2 high, float distance)
    {
        const Vec3 centre = view.position + view.RayThrough((low + high) * 0.5f) * distance;
        for (const TurnBand& band : bounds.bands)
            for (float height : {band.bottom, band.top})
                for (int i = 0; i < 360; ++i)
                {
                    const float a = glm::radians(float(i));
                    const Vec3 at = centre + Vec3(std::cos(a) * band.radius, height - bounds.Middle(),
                                                  std::sin(a) * band.radius);
                    const Vec3 pixel = view.Project(at);
                    if (pixel.z <= view.nearClip || pixel.x < low.x || pixel.x > high.x || pixel.y < low.y ||
                        pixel.y > high.y)
                        return false;
                }
        return true;
    };
    for (int n = 0; n < 40; ++n)
    {
        SCOPED_TRACE(n);
        CameraView view;
        view.position = Vec3(unit(random) * 4.0f - 2.0f, unit(random) * 10.0f, -5.0f - unit(random) * 10.0f);
        view.rotation = glm::normalize(
            platform::Quat(1.0f, unit(random) * 0.6f - 0.1f, unit(random) * 0.4f - 0.2f, 0.0f));
        view.fieldOfView = 20.0f + unit(random) * 60.0f;
        view.screen = Vec2(540.0f, 960.0f);
        TurnBounds bounds;
        bounds.bottom = -unit(random) * 2.0f;
        bounds.top = bounds.bottom + 0.1f + unit(random) * 4.0f;
        for (int i = 0; i < 24; ++i)
        {
            const float step = (bounds.top - bounds.bottom) / 24.0f;
            bounds.bands.push_back({bounds.bottom + step * float(i), bounds.bottom + step * float(i + 1),
                                    0.05f + unit(random) * 2.0f});
            bounds.radius = std::max(bounds.radius, bounds.bands.back().radius);
        }
        const Vec2 low(unit(random) * 200.0f, unit(random) * 400.0f);
        const Vec2 high = low + Vec2(100.0f + unit(random) * 240.0f, 100.0f + unit(random) * 460.0f);
        const std::optional<float> distance = FitDistance(view, bounds, low, high, 0.0f);
        ASSERT_TRUE(distance);
        if (*distance >= 200.0f) continue; // past the farthest fit looked for
        EXPECT_TRUE(inside(view, bounds, low, high, *distance));
        EXPECT_FALSE(inside(view, bounds, low, high, *distance * 0.99f));
    }
}

} // namespace
} // namespace boltworks::test
