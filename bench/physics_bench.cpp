// Physics queries against a level-sized crowd: 1,000 small boxes in a grid.
// Each query first brings every collider up to date with its node, so these
// figures include that pass.

#include <benchmark/benchmark.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace
{

using namespace platform;

// A started scene holding a 10 x 10 x 10 grid of 0.2-unit boxes half a unit apart.
struct BoxGrid
{
    static constexpr int Side = 10;
    static constexpr float Spacing = 0.5f;

    PhysicsLayers layers;
    Services services;
    Scene scene{"Bench", services};
    PhysicsWorld world{scene, layers};

    BoxGrid()
    {
        scene.GetServices().Add(world);
        for (int x = 0; x < Side; ++x)
            for (int y = 0; y < Side; ++y)
                for (int z = 0; z < Side; ++z)
                {
                    Node& node = scene.CreateNode("box");
                    node.SetPosition(Vec3(float(x), float(y), float(z)) * Spacing);
                    node.AddComponent<BoxCollider>().size = Vec3(0.2f);
                }
        scene.Start();
        world.Step(PhysicsWorld::FixedStep);
    }
};

void BM_RaycastThroughGrid(benchmark::State& state)
{
    BoxGrid grid;
    int i = 0;
    for (auto _ : state)
    {
        // Down a different column each time, from in front of the grid.
        const int column = i++ % (BoxGrid::Side * BoxGrid::Side);
        const Vec3 origin(float(column % BoxGrid::Side) * BoxGrid::Spacing,
                          float(column / BoxGrid::Side) * BoxGrid::Spacing, -5.0f);
        benchmark::DoNotOptimize(grid.world.Raycast(origin, Vec3(0, 0, 1)));
    }
}
BENCHMARK(BM_RaycastThroughGrid);

void BM_RaycastMissingGrid(benchmark::State& state)
{
    BoxGrid grid;
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.world.Raycast(Vec3(-5, 0, 0), Vec3(0, 0, 1)));
}
BENCHMARK(BM_RaycastMissingGrid);

void BM_OverlapBoxInGrid(benchmark::State& state)
{
    BoxGrid grid;
    const Quat turned = AngleAxis(30.0f, Vec3(1, 1, 0));
    int i = 0;
    for (auto _ : state)
    {
        // A turned box about a cell wide, touching a handful of boxes.
        const float t = float(i++ % 8) * BoxGrid::Spacing;
        benchmark::DoNotOptimize(
            grid.world.OverlapBox(Vec3(1.0f + t * 0.25f, 2.0f, 2.0f), Vec3(0.4f), turned));
    }
}
BENCHMARK(BM_OverlapBoxInGrid);

void BM_StepWithGrid(benchmark::State& state)
{
    BoxGrid grid;
    for (auto _ : state)
        grid.world.Step(PhysicsWorld::FixedStep);
}
BENCHMARK(BM_StepWithGrid);

} // namespace
