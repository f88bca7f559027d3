// Framing the model: the zoom value sets a target between the origin and the
// camera, and the model eases toward it every frame while the board is free.

#include <cmath>

#include <gtest/gtest.h>

#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{

using platform::Vec3;

const Vec3 CameraPosition(0.0f, 1.0f, -3.0f);
// One unit from the origin toward the camera.
const Vec3 Toward = CameraPosition / std::sqrt(10.0f);

LevelFile FramedLevel()
{
    LevelFile file = MakeLevel({{ColorType::Red, ColorType::Red, ColorType::Red}});
    file.Settings.MinZoom = 0.0f;
    file.Settings.MaxZoom = 2.0f;
    file.Camera = CameraData{CameraPosition, Vec3(0.0f)};
    return file;
}

struct FramingFixture : ::testing::Test
{
    LevelRun run{FramedLevel()};
    LevelManager& level = run.level;
    platform::Node& model = ModelManager::Instance->GetNode();
};

TEST_F(FramingFixture, SetUpPlacesTheModelAtTheMiddleZoom)
{
    ExpectNear(model.Position(), Toward);
    ExpectNear(level.targetModelPos, Toward);
}

TEST_F(FramingFixture, ZoomValueSetsTheTargetAlongTheLineToTheCamera)
{
    struct Case
    {
        float value;
        Vec3 target;
    };
    const Case cases[] = {
        {0.5f, Toward}, {1.0f, Toward * 2.0f}, {1.5f, Toward * 2.0f}, {0.0f, Vec3(0.0f)}, {-1.0f, Vec3(0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        model.SetPosition(Vec3(0.0f));
        level.IsZoom = false;
        level.MoveModel(c.value);
        EXPECT_TRUE(level.IsZoom);
        ExpectNear(level.targetModelPos, c.target);
        ExpectNear(model.Position(), Vec3(0.0f)); // the model itself does not jump
    }
}

TEST_F(FramingFixture, ModelAtTheCameraHeadsForTheOrigin)
{
    model.SetPosition(CameraPosition);
    level.MoveModel(0.5f);
    ExpectNear(level.targetModelPos, Vec3(0.0f));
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
    level.IsBlock = true;
    level.MoveModel(1.0f);
    run.game.Step(10);
    ExpectNear(model.Position(), Toward);

    level.IsBlock = false;
    run.game.Step();
    ExpectNear(model.Position(), Toward + (Toward * 2.0f - Toward) / 15.0f);
}

} // namespace
} // namespace boltworks::test
