// The render frame of the 60-screw level (the real scene and its interface,
// drawn by the GL renderer into an offscreen window with 4x multisampling)
// against two floors measured in the same run: a bare clear and swap, and
// plain cubes of the same triangle count drawn by the same renderer. Frames
// are interleaved and waited for; the figures are medians. Report them with
// SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"
#include "platform/window/Window.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr const char* BigLevel = "Level 6";
constexpr float FrameSeconds = 1.0f / 60.0f;
// The goals: the level's frame against each floor.
constexpr double CubesGoal = 1.3;
constexpr double ClearGoal = 4.0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Triangles the renderer draws for a scene: every material draws its renderer's whole mesh.
std::size_t Triangles(const Scene& scene)
{
    std::size_t triangles = 0;
    for (const MeshRenderer* r : scene.FindAll<MeshRenderer>())
        if (r->enabled && r->mesh) triangles += r->mesh->indices.size() / 3 * r->materials.size();
    return triangles;
}

// Cubes on a grid across the view of `camera`, turned so three faces show, one mesh and one material.
void BuildCubes(Scene& scene, std::size_t count, const Camera& levelCamera)
{
    Node& eye = scene.CreateNode("Main Camera");
    eye.SetPosition(levelCamera.GetNode().Position());
    eye.SetRotation(levelCamera.GetNode().Rotation());
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = levelCamera.fieldOfView;
    camera.isMain = true;

    const MeshPtr cube = MakeBoxMesh(Vec3(1.0f), "cube");
    const auto material = std::make_shared<Material>("cube", Vec4(0.9f, 0.75f, 0.55f, 1.0f));
    const int columns = int(std::ceil(std::sqrt(double(count) * 9.0 / 16.0)));
    const int rows = int((count + std::size_t(columns) - 1) / std::size_t(columns));
    // At this distance the grid spans most of a portrait view.
    const float distance = 2.0f;
    const float halfHeight = distance * std::tan(glm::radians(camera.fieldOfView * 0.5f)) * 0.8f;
    const float cell = 2.0f * halfHeight / float(rows);
    for (std::size_t i = 0; i < count; ++i)
    {
        const int col = int(i % std::size_t(columns)), row = int(i / std::size_t(columns));
        Node& node = scene.CreateNode("cube", &eye);
        node.SetLocalPosition(Vec3((float(col) - float(columns - 1) * 0.5f) * cell,
                                   (float(row) - float(rows - 1) * 0.5f) * cell, distance));
        node.SetLocalEuler(Vec3(25.0f, 35.0f, 0.0f));
        node.SetLocalScale(Vec3(cell * 0.55f));
        auto& renderer = node.AddComponent<MeshRenderer>();
        renderer.mesh = cube;
        renderer.materials.push_back(material);
    }
}

RuntimeConfig Config(int width, int height)
{
    RuntimeConfig config;
    config.screenWidth = width;
    config.screenHeight = height;
    return config;
}

// The game's runtime with the big level loaded, an offscreen window of the given size and its renderer.
struct LevelFrame
{
    boltworks::GameContent content;
    Fonts fonts{Fonts::DefaultPath(), &std::cerr};
    Runtime runtime;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    UiDrawList ui;
    std::string error;

    LevelFrame(int width, int height)
        : content(boltworks::LoadGameContent(BOLTWORKS_BENCH_CONTENT_DIR).Value()),
          runtime(Config(width, height))
    {
        WindowDef def;
        def.width = width;
        def.height = height;
        def.offscreen = true;
        def.vsync = false;
        window = Window::Open(def, error);
        if (!window) return;
        renderer = GlRenderer::Create(error);
        if (!renderer) return;
        runtime.GetScreen().SetSize(window->DrawableWidth(), window->DrawableHeight());
        runtime.GetServices().Add(fonts);
        boltworks::RegisterGameScenes(runtime, content);
        runtime.Scenes().LoadScene(BigLevel);
        runtime.Step(FrameSeconds);
        runtime.Step(FrameSeconds);
    }
    Scene& Level() { return *runtime.ActiveScene(); }
};

template <class F> double TimeFrame(Window& window, F&& draw)
{
    const auto start = Clock::now();
    draw();
    window.SwapBuffers();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RenderFrameAgainstFloors(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    LevelFrame gl(width, height);
    if (!gl.renderer)
    {
        state.SkipWithError(("no GL renderer: " + gl.error).c_str());
        return;
    }
    const Camera* levelCamera = Camera::Main(gl.Level());
    if (!levelCamera)
    {
        state.SkipWithError("the level has no camera");
        return;
    }
    const std::size_t triangles = Triangles(gl.Level());
    Services services;
    Scene cubes("Cubes", services);
    const std::size_t cubeCount = (triangles + 11) / 12;
    BuildCubes(cubes, cubeCount, *levelCamera);
    const Screen& screen = gl.runtime.GetScreen();
    const auto clear = [&]
    {
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    const auto drawCubes = [&] { gl.renderer->Render(screen, &cubes, nullptr); };
    const auto drawLevel = [&]
    {
        BuildUiDrawList(gl.Level(), gl.ui);
        gl.renderer->Render(screen, &gl.Level(), &gl.ui);
    };
    // Shaders, uploads and the first frames stay out of the figures.
    for (int i = 0; i < 3; ++i)
    {
        TimeFrame(*gl.window, clear);
        TimeFrame(*gl.window, drawCubes);
        TimeFrame(*gl.window, drawLevel);
    }

    std::vector<double> clearMs, cubesMs, levelMs;
    for (auto _ : state)
    {
        // The game moves on between frames (the model's idle turn), outside the figures.
        state.PauseTiming();
        gl.runtime.Step(FrameSeconds);
        state.ResumeTiming();
        clearMs.push_back(TimeFrame(*gl.window, clear));
        cubesMs.push_back(TimeFrame(*gl.window, drawCubes));
        levelMs.push_back(TimeFrame(*gl.window, drawLevel));
    }
    const double level = Median(levelMs), floorClear = Median(clearMs), floorCubes = Median(cubesMs);
    const int levelDraws = gl.renderer->DrawCalls();
    state.counters["level_ms"] = level;
    state.counters["clear_ms"] = floorClear;
    state.counters["cubes_ms"] = floorCubes;
    state.counters["x_clear"] = level / floorClear;
    state.counters["x_cubes"] = level / floorCubes;
    state.counters["triangles"] = double(triangles);
    state.counters["draws"] = levelDraws;
    state.counters["samples"] = gl.window->Samples();
    char label[160];
    std::snprintf(label, sizeof label, "goals: <= %.1fx cubes %s, <= %.1fx clear %s", CubesGoal,
                  level / floorCubes <= CubesGoal ? "met" : "MISSED", ClearGoal,
                  level / floorClear <= ClearGoal ? "met" : "MISSED");
    state.SetLabel(label);
}
BENCHMARK(RenderFrameAgainstFloors)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace
