// The cost of two confetti emitters of 500 particles each, the end screen's
// load: whole runtime frames at 540 x 960 through the offscreen video driver
// (simulation, the canvas pass and drawing, each frame waited for) against
// frames of the same scene without them, measured in the same run; and the
// simulation alone, headless. Argument 0 puts the confetti in the interface,
// 1 in the 3D scene.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/OffscreenGl.h"
#include "bench/TurnAbout.h"
#include "platform/camera/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace
{

using namespace platform;

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;
constexpr float Frame = 1.0f / 60.0f;
constexpr int PerEmitter = 500;

/// Confetti shot up from one lower corner: steady at its cap once it has run a few seconds.
ParticleSystemDef Confetti(bool interface, float side)
{
    ParticleSystemDef def;
    def.maxParticles = PerEmitter;
    def.rateOverTime = 400.0f;
    def.space = SimulationSpace::World;
    def.layer = interface ? ParticleLayer::Interface : ParticleLayer::Scene;
    def.direction = Vec3(-0.45f * side, 1.0f, 0.0f);
    def.coneAngle = 20.0f;
    def.startLifetime = FloatRange(2.0f, 3.0f);
    const float unit = interface ? 300.0f : 1.0f;
    def.startSpeed = FloatRange(5.0f * unit, 8.0f * unit);
    def.startSize = FloatRange(0.08f * unit, 0.12f * unit);
    def.aspect = 0.6f;
    def.gravity = Vec3(0.0f, -5.0f * unit, 0.0f);
    def.drag = 1.2f;
    def.startRotation = FloatRange(0.0f, 360.0f);
    def.angularVelocity = FloatRange(-300.0f, 300.0f);
    def.flipSpeed = FloatRange(200.0f, 700.0f);
    def.palette = {
        {0.98f, 0.3f, 0.35f, 1}, {0.25f, 0.6f, 0.98f, 1}, {0.3f, 0.85f, 0.4f, 1}, {0.99f, 0.82f, 0.2f, 1}};
    def.colorOverLife = {{0.0f, Vec4(1.0f)}, {0.8f, Vec4(1.0f)}, {1.0f, Vec4(1.0f, 1.0f, 1.0f, 0.0f)}};
    def.sprite = ParticleSprite::Square;
    return def;
}

/// A camera and a canvas, with the two emitters or without.
void Build(Scene& scene, bool withConfetti, bool interface)
{
    Node& eye = scene.CreateNode("camera");
    eye.SetPosition({0.0f, 0.0f, -10.0f});
    eye.AddComponent<Camera>().isMain = true;
    Node& canvas = scene.CreateNode("canvas");
    canvas.AddComponent<Canvas>().referenceSize = Vec2(1080.0f, 1920.0f);
    if (!withConfetti) return;
    for (float side : {-1.0f, 1.0f})
    {
        if (interface)
        {
            Node& node = scene.CreateNode("confetti", &canvas);
            node.AddComponent<UiRect>().AnchorTo({side < 0.0f ? 0.0f : 1.0f, 0.0f});
            node.AddComponent<ParticleSystem>(Confetti(true, side));
        }
        else
        {
            Node& node = scene.CreateNode("confetti");
            node.SetPosition({2.5f * side, -4.0f, 0.0f});
            node.AddComponent<ParticleSystem>(Confetti(false, side));
        }
    }
}

std::unique_ptr<Runtime> Start(bool withConfetti, bool interface)
{
    RuntimeConfig config;
    config.seed = 1;
    config.screenWidth = ScreenWidth;
    config.screenHeight = ScreenHeight;
    auto runtime = std::make_unique<Runtime>(std::move(config));
    runtime->SetUiPhase(HandleUiInput);
    runtime->Scenes().Register("Bench", [=](Scene& s) { Build(s, withConfetti, interface); });
    runtime->Scenes().LoadScene("Bench");
    runtime->Step(0.0f);
    return runtime;
}

int LiveParticles(Runtime& runtime)
{
    int live = 0;
    for (const ParticleSystem* e : runtime.ActiveScene()->FindAll<ParticleSystem>())
        live += e->ParticleCount();
    return live;
}

void BM_ConfettiFrameAgainstEmpty(benchmark::State& state)
{
    const bench::ContextGuard guard;
    bench::OffscreenGl& gl = bench::OffscreenGl::Get();
    if (!gl.renderer)
    {
        state.SkipWithError(("no GL renderer: " + gl.error).c_str());
        return;
    }
    guard.Use(gl);
    const bool interface = state.range(0) == 0;
    UiDrawList ui;
    std::unique_ptr<Runtime> empty = Start(false, interface), confetti = Start(true, interface);
    for (Runtime* r : {empty.get(), confetti.get()})
        r->SetRenderPhase(
            [&gl, &ui, r](Scene& scene)
            {
                BuildUiDrawList(scene, ui);
                gl.renderer->Render(r->GetScreen(), &scene, &ui);
            });
    // Until both emitters are at their cap; shader warm-up stays out of the figures too.
    for (int i = 0; i < 240; ++i)
        confetti->Step(Frame);
    empty->Step(Frame);
    gl.renderer->Finish();

    const bench::TurnAboutTimes times = bench::TimeTurnAbout(
        state,
        [&]
        {
            empty->Step(Frame);
            gl.renderer->Finish();
        },
        [&]
        {
            confetti->Step(Frame);
            gl.renderer->Finish();
        });
    state.counters["empty_ms"] = times.firstMs;
    state.counters["confetti_ms"] = times.secondMs;
    state.counters["ratio"] = times.secondMs / times.firstMs;
    state.counters["particles"] = LiveParticles(*confetti);
    state.counters["draws"] = gl.renderer->DrawCalls();
    empty.reset();
    confetti.reset();
}
BENCHMARK(BM_ConfettiFrameAgainstEmpty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ConfettiSimulationHeadless(benchmark::State& state)
{
    std::unique_ptr<Runtime> empty = Start(false, false), confetti = Start(true, false);
    for (int i = 0; i < 240; ++i)
        confetti->Step(Frame);
    const bench::TurnAboutTimes times = bench::TimeTurnAbout(
        state, [&] { empty->Step(Frame); }, [&] { confetti->Step(Frame); });
    state.counters["empty_us"] = times.firstMs * 1000.0;
    state.counters["confetti_us"] = times.secondMs * 1000.0;
    state.counters["particles"] = LiveParticles(*confetti);
}
BENCHMARK(BM_ConfettiSimulationHeadless)->Unit(benchmark::kMicrosecond);

} // namespace
