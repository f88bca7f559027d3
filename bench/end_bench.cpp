// The win screen's frame on level 1: the screen up over the level, both
// confetti emitters shooting (started again every four seconds, so they never
// run dry) and the coin flight pulling its coins into the balance, against the
// idle frame of the same level, turn about in one run. Argument 0 draws every
// frame with the GL renderer offscreen at 540 x 960 and waits for it; 1 is
// headless (simulation and the interface's layout).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/OffscreenGl.h"
#include "bench/TurnAbout.h"
#include "core/LevelManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "ui/CanvasManager.h"

namespace
{
constexpr float Frame = 1.0f / 60.0f;
constexpr int ConfettiAgain = 240;

struct LevelRun
{
    boltworks::GameContent content;
    platform::Runtime runtime;
    boltworks::CanvasManager* canvas = nullptr;
    int frames = 0;

    static platform::RuntimeConfig Config()
    {
        platform::RuntimeConfig config;
        config.seed = 1;
        config.screenWidth = bench::OffscreenGl::Width;
        config.screenHeight = bench::OffscreenGl::Height;
        return config;
    }

    explicit LevelRun(bool won)
        : content(boltworks::LoadGameContent(BOLTWORKS_BENCH_CONTENT_DIR).Value()), runtime(Config())
    {
        runtime.SetUiPhase(platform::HandleUiInput);
        boltworks::RegisterGameScenes(runtime, content);
        runtime.Scenes().LoadScene("Level 1");
        runtime.Step(Frame);
        runtime.Step(Frame);
        boltworks::LevelManager& level = *boltworks::LevelManager::Instance;
        canvas = dynamic_cast<boltworks::CanvasManager*>(level.canvasManager);
        if (!won) return;
        level.IsWin = true;
        level.SetGameEnd(true);
        // The screen has faded in and the confetti flies; then the coins burst and are pulled.
        for (int i = 0; i < 90; ++i)
            runtime.Step(Frame);
        runtime.GetRoutines().Start(canvas->MoneyAnim(), canvas->GetNode().Ref());
        for (int i = 0; i < 60; ++i)
            runtime.Step(Frame);
    }

    void Step()
    {
        if (canvas->endReward > 0 && ++frames % ConfettiAgain == 0)
            for (platform::Node* confetti : {canvas->confettiEffect, canvas->confettiEffect1})
                confetti->GetComponent<platform::ParticleSystem>()->Restart();
        runtime.Step(Frame);
    }

    int Particles()
    {
        int live = 0;
        for (const platform::ParticleSystem* e : runtime.ActiveScene()->FindAll<platform::ParticleSystem>())
            live += e->ParticleCount();
        return live;
    }
};

void BM_WinScreenAgainstIdleLevel(benchmark::State& state)
{
    const bool drawn = state.range(0) == 0;
    const bench::ContextGuard guard;
    bench::OffscreenGl* gl = drawn ? &bench::OffscreenGl::Get() : nullptr;
    if (gl && !gl->renderer)
    {
        state.SkipWithError(("no GL renderer: " + gl->error).c_str());
        return;
    }
    if (gl) guard.Use(*gl);
    platform::UiDrawList ui;
    LevelRun idle(false), won(true);
    if (gl)
        for (LevelRun* run : {&idle, &won})
            run->runtime.SetRenderPhase(
                [gl, &ui, run](platform::Scene& scene)
                {
                    platform::BuildUiDrawList(scene, ui);
                    gl->renderer->Render(run->runtime.GetScreen(), &scene, &ui);
                    gl->renderer->Finish();
                });
    // Shader warm-up stays out of the figures.
    idle.Step();
    won.Step();

    const bench::TurnAboutTimes times = bench::TimeTurnAbout(
        state, [&] { idle.Step(); }, [&] { won.Step(); });
    state.counters["idle_ms"] = times.firstMs;
    state.counters["win_ms"] = times.secondMs;
    state.counters["ratio"] = times.secondMs / times.firstMs;
    state.counters["particles"] = won.Particles();
    state.counters["ended"] = won.canvas->OpenEndScreen() == boltworks::CanvasManager::EndScreen::Win;
}
BENCHMARK(BM_WinScreenAgainstIdleLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
