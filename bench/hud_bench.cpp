// The level interface's per-frame cost on the biggest level: laying the HUD out,
// routing the pointer and listing its quads, against the whole headless frame
// that carries it (same run, same frames).

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/render/DrawList.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{
constexpr float Frame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

struct HudRun
{
    boltworks::GameContent content;
    platform::Runtime runtime{platform::RuntimeConfig{}};
    platform::UiDrawList drawn;
    Clock::duration inInterface{};

    HudRun() : content(boltworks::LoadGameContent(BOLTWORKS_BENCH_CONTENT_DIR).Value())
    {
        // Every booster offered, so the whole row is laid out and drawn.
        runtime.GetSettings().SetInt("#all_open", 1);
        runtime.GetSettings().SetInt("#money", 12345);
        runtime.SetUiPhase(
            [this](platform::Scene& scene)
            {
                const auto start = Clock::now();
                platform::HandleUiInput(scene);
                inInterface += Clock::now() - start;
            });
        runtime.SetRenderPhase(
            [this](platform::Scene& scene)
            {
                const auto start = Clock::now();
                platform::BuildUiDrawList(scene, drawn);
                inInterface += Clock::now() - start;
            });
        // The level as it plays, past its opening.
        boltworks::RegisterGameScenes(runtime, content, {.intro = false});
        runtime.Scenes().LoadScene("Level 6");
        runtime.Step(Frame);
        runtime.Step(Frame);
    }
};

// The interface alone: its layout and pointer routing, then its draw list.
void HudLayoutAndDrawListOnBigLevel(benchmark::State& state)
{
    HudRun run;
    platform::Scene& scene = *run.runtime.ActiveScene();
    for (auto _ : state)
    {
        platform::HandleUiInput(scene);
        platform::BuildUiDrawList(scene, run.drawn);
        benchmark::DoNotOptimize(run.drawn.quads.data());
    }
    state.counters["quads"] = static_cast<double>(run.drawn.quads.size());
}
BENCHMARK(HudLayoutAndDrawListOnBigLevel);

// The whole headless frame with the interface in it; hud_share is the interface's part of it.
void HeadlessFrameWithHudOnBigLevel(benchmark::State& state)
{
    HudRun run;
    run.inInterface = {};
    const auto start = Clock::now();
    for (auto _ : state)
        run.runtime.Step(Frame);
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    const double hud = std::chrono::duration<double>(run.inInterface).count();
    state.counters["hud_share"] = total > 0.0 ? hud / total : 0.0;
}
BENCHMARK(HeadlessFrameWithHudOnBigLevel);
} // namespace
