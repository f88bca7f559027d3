// The blocking test on the biggest level (whole headless frames: frame_bench.cpp).

#include <benchmark/benchmark.h>

#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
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
        // The level as it plays, past its opening.
        boltworks::RegisterGameScenes(runtime, content, {.intro = false});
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

} // namespace
