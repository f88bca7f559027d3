// The puzzle's hot paths on the biggest level: one blocking test, and one
// whole headless frame while ten screws are in flight.

#include <benchmark/benchmark.h>

#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{
constexpr float Frame = 1.0f / 60.0f;
constexpr const char* BigLevel = "Level 6";

// A runtime with the 60-screw level loaded and set up.
struct LevelRun
{
    boltworks::GameContent content;
    platform::Runtime runtime{platform::RuntimeConfig{}};

    LevelRun() : content(boltworks::LoadGameContent(BOLTWORKS_BENCH_CONTENT_DIR).Value())
    {
        boltworks::RegisterGameScenes(runtime, content);
        Reload();
    }
    void Reload()
    {
        runtime.Scenes().LoadScene(BigLevel);
        runtime.Step(Frame);
        runtime.Step(Frame);
    }
    std::vector<boltworks::BoltManager*> Bolts() const
    {
        std::vector<boltworks::BoltManager*> bolts;
        for (auto* part : boltworks::ModelManager::Instance->Parts)
            for (auto* bolt : part->Bolts)
                bolts.push_back(bolt);
        return bolts;
    }
    // Taps free bolts, one a frame, until `count` screws are on their way.
    void LaunchScrews(int count)
    {
        auto& level = *boltworks::LevelManager::Instance;
        const auto* camera = platform::Camera::Main(*runtime.ActiveScene());
        int launched = 0;
        for (boltworks::BoltManager* bolt : Bolts())
        {
            if (launched == count)
                break;
            if (!bolt->GetLastScrew() || !level.IsCanExtract(*bolt))
                continue;
            const auto* box = bolt->GetNode().GetComponent<platform::BoxCollider>();
            const platform::Vec3 p =
                camera->WorldToScreenPoint(bolt->GetNode().TransformPoint(box->center), runtime.GetScreen());
            runtime.GetInput().Queue(platform::InputEvent::PointerDown(0, {p.x, p.y}));
            runtime.GetInput().Queue(platform::InputEvent::PointerUp(0, {p.x, p.y}));
            runtime.Step(Frame);
            ++launched;
        }
    }
};

void IsCanExtractOnBigLevel(benchmark::State& state)
{
    LevelRun run;
    auto bolts = run.Bolts();
    auto& level = *boltworks::LevelManager::Instance;
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(level.IsCanExtract(*bolts[i]));
        i = (i + 1) % bolts.size();
    }
}
BENCHMARK(IsCanExtractOnBigLevel);

void HeadlessFrameWithTenScrewsInFlight(benchmark::State& state)
{
    LevelRun run;
    int frames = 0;
    for (auto _ : state)
    {
        if (frames == 0)
        {
            state.PauseTiming();
            run.Reload();
            run.LaunchScrews(10);
            state.ResumeTiming();
        }
        run.runtime.Step(Frame);
        // Ten launched over ten frames are all still flying for the next 20 frames.
        frames = (frames + 1) % 20;
    }
}
BENCHMARK(HeadlessFrameWithTenScrewsInFlight);

void HeadlessFrameIdle(benchmark::State& state)
{
    LevelRun run;
    for (auto _ : state)
        run.runtime.Step(Frame);
}
BENCHMARK(HeadlessFrameIdle);
} // namespace
