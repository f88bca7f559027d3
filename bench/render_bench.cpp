// Frame time of the GL renderer at 540 x 960 through the offscreen video
// driver: a level-sized scene (8 parts, 20 bolts carrying 60 screws, 4 boxes
// with lids, one part see-through) against an empty one, measured in the same
// run. Each frame is waited for, so the figures include the drawing itself.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/Window.h"

namespace
{

using namespace platform;

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 960;

void AddRenderer(Scene& scene, const std::string& name, MeshPtr mesh, MaterialPtr material, Vec3 position,
                 Vec3 euler = Vec3(0.0f))
{
    Node& node = scene.CreateNode(name);
    node.SetPosition(position);
    node.SetEuler(euler);
    auto& renderer = node.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials.push_back(std::move(material));
}

void AddCamera(Scene& scene)
{
    Node& node = scene.CreateNode("Main Camera");
    node.SetPosition({0.0f, 1.0f, -12.0f});
    node.SetEuler({5.0f, 0.0f, 0.0f});
    node.AddComponent<Camera>().isMain = true;
}

void BuildLevel(Scene& scene)
{
    AddCamera(scene);
    const Vec4 pastels[] = {{0.98f, 0.78f, 0.80f, 1},
                            {0.75f, 0.88f, 0.98f, 1},
                            {0.80f, 0.95f, 0.80f, 1},
                            {0.99f, 0.93f, 0.70f, 1}};
    const Vec4 screwColors[] = {{0.95f, 0.30f, 0.35f, 1},
                                {0.25f, 0.55f, 0.95f, 1},
                                {0.30f, 0.80f, 0.40f, 1},
                                {0.98f, 0.80f, 0.20f, 1}};

    // The model: a base, two pillars, a roof and four panels, one of them see-through.
    const struct
    {
        Vec3 size, position;
    } parts[] = {{{5.0f, 0.6f, 1.2f}, {0, -0.5f, 0}},        {{0.8f, 3.0f, 1.0f}, {-2.0f, 1.3f, 0}},
                 {{0.8f, 3.0f, 1.0f}, {2.0f, 1.3f, 0}},      {{5.0f, 0.5f, 1.2f}, {0, 3.0f, 0}},
                 {{1.4f, 1.2f, 0.3f}, {-0.8f, 0.7f, -0.6f}}, {{1.4f, 1.2f, 0.3f}, {0.8f, 0.7f, -0.6f}},
                 {{1.4f, 1.2f, 0.3f}, {-0.8f, 2.0f, -0.6f}}, {{1.4f, 1.2f, 0.3f}, {0.8f, 2.0f, -0.6f}}};
    int index = 0;
    for (const auto& part : parts)
    {
        auto material = std::make_shared<Material>("part", pastels[index % 4]);
        if (index == 7)
        {
            material->SetTransparent(true);
            material->SetColor(Material::BaseColor, Vec4(Vec3(pastels[3]), 0.5f));
        }
        AddRenderer(scene, "part " + std::to_string(index++), MakeBoxMesh(part.size), material,
                    part.position);
    }

    // Bolts stick out towards the camera; each carries three screws, one geometry tinted per colour.
    const MeshPtr bolt = MakeCylinderMesh(0.08f, 1.0f, 16, "bolt");
    const MeshPtr head = MakeCylinderMesh(0.2f, 0.08f, 6, "bolt head");
    const MeshPtr nut = MakeCylinderMesh(0.18f, 0.12f, 6, "screw");
    MeshPtr tintedNuts[4];
    for (int c = 0; c < 4; ++c)
        tintedNuts[c] = TintedCopy(*nut, screwColors[c], "screw " + std::to_string(c));
    const auto grey = std::make_shared<Material>("bolt", Vec4(0.62f, 0.64f, 0.68f, 1.0f));
    grey->SetUsesVertexColors(false);
    const auto screwMaterial = std::make_shared<Material>("screw", Vec4(1.0f));
    for (int b = 0; b < 20; ++b)
    {
        const Vec3 base(-1.9f + 0.95f * float(b % 5), -0.5f + 0.9f * float(b / 5), -0.8f);
        AddRenderer(scene, "bolt", bolt, grey, base - Vec3(0, 0, 0.4f));
        AddRenderer(scene, "bolt head", head, grey, base - Vec3(0, 0, 0.92f));
        for (int s = 0; s < 3; ++s)
            AddRenderer(scene, "screw", tintedNuts[(b + s) % 4], screwMaterial,
                        base - Vec3(0, 0, 0.15f + 0.14f * s));
    }

    // The box row below the model, each box with its lid.
    const MeshPtr box = MakeBoxMesh({1.0f, 0.7f, 0.8f}, "box");
    const MeshPtr lid = MakeBoxMesh({1.05f, 0.12f, 0.85f}, "lid");
    for (int i = 0; i < 4; ++i)
    {
        const auto material = std::make_shared<Material>("box", screwColors[i]);
        const Vec3 at(-1.8f + 1.2f * float(i), -3.2f, -1.0f);
        AddRenderer(scene, "box", box, material, at);
        AddRenderer(scene, "lid", lid, material, at + Vec3(0, 0.41f, 0));
    }
}

// One offscreen window and renderer for the whole run.
struct Gl
{
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    Gl()
    {
        WindowDef def;
        def.width = ScreenWidth;
        def.height = ScreenHeight;
        def.offscreen = true;
        def.vsync = false;
        auto opened = Window::Open(def);
        auto created =
            opened ? GlRenderer::Create() : decltype(GlRenderer::Create())::Failure(opened.Error());
        error = created ? "" : created.Error();
        if (!created) return;
        window = std::move(opened).Value();
        renderer = std::move(created).Value();
    }
    static Gl& Get()
    {
        static Gl gl;
        return gl;
    }
};

void BM_RenderLevelAgainstEmpty(benchmark::State& state)
{
    Gl& gl = Gl::Get();
    if (!gl.renderer)
    {
        state.SkipWithError(("no GL renderer: " + gl.error).c_str());
        return;
    }
    Services services;
    Scene empty("Empty", services), level("Level", services);
    AddCamera(empty);
    BuildLevel(level);
    const Screen screen(ScreenWidth, ScreenHeight);
    // Uploads and shader warm-up stay out of the figures.
    gl.renderer->Render(screen, &level, nullptr);
    gl.renderer->Finish();

    using Clock = std::chrono::steady_clock;
    Clock::duration emptyTime{}, levelTime{};
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        gl.renderer->Render(screen, &empty, nullptr);
        gl.renderer->Finish();
        const auto t1 = Clock::now();
        gl.renderer->Render(screen, &level, nullptr);
        gl.renderer->Finish();
        const auto t2 = Clock::now();
        emptyTime += t1 - t0;
        levelTime += t2 - t1;
    }
    const double frames = double(state.iterations());
    const double emptyMs = std::chrono::duration<double, std::milli>(emptyTime).count() / frames;
    const double levelMs = std::chrono::duration<double, std::milli>(levelTime).count() / frames;
    state.counters["empty_ms"] = emptyMs;
    state.counters["level_ms"] = levelMs;
    state.counters["ratio"] = levelMs / emptyMs;
    state.counters["draws"] = gl.renderer->DrawCalls();
}
BENCHMARK(BM_RenderLevelAgainstEmpty)->Unit(benchmark::kMillisecond);

} // namespace
