// Frame cost of the tween and routine services with many things running.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/routine/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace
{
// A fixed step, so the game time each iteration advances does not depend on how fast the machine
// runs.
constexpr float Frame = 1.0f / 60.0f;

void EndlessScales(benchmark::State& state)
{
    Services services;
    Scene scene("Bench", services);
    Tweens tweens;
    for (int i = 0; i < state.range(0); ++i)
    {
        Node& parent = scene.CreateNode("parent");
        Node& node = scene.CreateNode("node", &parent);
        // Endless loops keep the number of running tweens at the benchmark's argument, however
        // many iterations are timed.
        tweens.ScaleTo(node, Vec3(1.2f), 0.5f, {.loops = Endless, .loopMode = LoopMode::BackAndForth});
    }
    for (auto _ : state)
        tweens.Advance(Frame);
    // One item is one tween advanced by one frame: 1000 tweens over 50 iterations count as 50000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EndlessScales)->Arg(1000)->Arg(10000);

void LoopedSequences(benchmark::State& state)
{
    Tweens tweens;
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i)
    {
        Sequence s;
        // Callbacks sit at 0.0 to 0.9 s, six frames of 1/60 s apart, and every sequence starts
        // together, so the calls come in bursts with quieter frames between.
        for (int k = 0; k < 10; ++k)
            s.At(0.1f * static_cast<float>(k), [&calls] { ++calls; });
        s.loops = Endless;
        tweens.Play(std::move(s));
    }
    for (auto _ : state)
        tweens.Advance(Frame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoopedSequences)->Arg(1000)->Arg(10000);

// Many short tweens made and finished every frame: the cost of starting, ending and reusing places.
void ShortLivedValues(benchmark::State& state)
{
    Tweens tweens;
    float sink = 0.0f;
    for (auto _ : state)
    {
        // Each tween lasts a single frame, and the two advances below cover twice that before the
        // next batch starts.
        for (int i = 0; i < state.range(0); ++i)
            tweens.Value(0.0f, 1.0f, Frame, [&sink](float v) { sink += v; });
        tweens.Advance(Frame);
        tweens.Advance(Frame);
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ShortLivedValues)->Arg(1000)->Arg(10000);

// The coroutine keeps the reference, not a copy, so the counter must outlive every resume.
Routine Forever(int& steps)
{
    for (;;)
    {
        ++steps;
        // Hands control back each pass; without it the loop would never return to its caller.
        co_await NextFrame();
    }
}

void RoutinesEveryFrame(benchmark::State& state)
{
    Routines routines;
    int steps = 0;
    for (int i = 0; i < state.range(0); ++i)
        routines.Start(Forever(steps));
    for (auto _ : state)
        routines.Advance(Frame);
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RoutinesEveryFrame)->Arg(1000)->Arg(10000);
} // namespace
