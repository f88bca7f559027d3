// The render frame of the 60-screw level (the real scene and its interface,
// drawn by the GL renderer into an offscreen window with 4x multisampling)
// against two floors measured in the same run: a bare clear and swap, and
// plain cubes of the same triangle count covering as much of the screen as
// the level's objects, drawn by bare GL in one call with a trivial shader.
// The renderer draws its scene into a multisampled target of its own and
// resolves it into the window's single-sample framebuffer; the floors draw
// into the same kind of target at the same samples and resolve it the same
// way (`MultisampledTarget`), so the ratios compare like with like.
// For comparison, without a goal: the same cubes as one mesh with one
// material drawn by the game's renderer (what the level's content costs over
// the plainest content of its size), the level's scene without its
// interface (`scene_only`) and the level with every mesh in full detail
// (`full_detail`). The floors keep the triangle count of the level's content
// at full detail (`triangles`); `drawn_triangles` is what the renderer drew
// for the level's frame once small meshes took their coarser versions.
// Frames are interleaved and waited for; the figures are medians. Report
// them with SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/MultisampledTarget.h"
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

// Triangles of a scene's content at full detail, the plain cubes' count: every material draws
// its renderer's whole mesh. The renderer may draw fewer (coarser meshes where they are small on
// the screen: `drawn_triangles`).
std::size_t Triangles(const Scene& scene)
{
    std::size_t triangles = 0;
    for (const MeshRenderer* r : scene.FindAll<MeshRenderer>())
        if (r->enabled && r->mesh) triangles += r->mesh->indices.size() / 3 * r->materials.size();
    return triangles;
}

// The share of the screen a scene's objects cover: pixels that are not the background.
double Coverage(GlRenderer& renderer, const Screen& screen, const Scene& scene)
{
    const RenderStyle look = renderer.style;
    renderer.style.backgroundTop = renderer.style.backgroundBottom = Vec4(1.0f, 0.0f, 1.0f, 1.0f);
    renderer.Render(screen, &scene, nullptr);
    const Image image = renderer.ReadPixels();
    renderer.style = look;
    std::size_t covered = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] < 250 || image.rgba[i + 1] > 5 || image.rgba[i + 2] < 250) ++covered;
    return image.rgba.empty() ? 0.0 : double(covered) / double(image.rgba.size() / 4);
}

// `count` cubes of one mesh and one material on a grid across the view of the level's
// camera, turned so three faces show, each `size` wide.
// A main camera in `scene` where `like` is, seeing what it sees.
Camera& AddCameraLike(Scene& scene, const Camera& like)
{
    Node& eye = scene.CreateNode("Main Camera");
    eye.SetPosition(like.GetNode().Position());
    eye.SetRotation(like.GetNode().Rotation());
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = like.fieldOfView;
    camera.isMain = true;
    return camera;
}

void BuildCubes(Scene& scene, std::size_t count, const Camera& levelCamera, float size)
{
    Camera& camera = AddCameraLike(scene, levelCamera);
    Node& eye = camera.GetNode();

    const MeshPtr cube = MakeBoxMesh(Vec3(1.0f), "cube");
    const auto material = std::make_shared<Material>("cube", Vec4(0.9f, 0.75f, 0.55f, 1.0f));
    const int columns = int(std::ceil(std::sqrt(double(count) * 9.0 / 16.0)));
    const int rows = int((count + std::size_t(columns) - 1) / std::size_t(columns));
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
        node.SetLocalScale(Vec3(cell * size));
        auto& renderer = node.AddComponent<MeshRenderer>();
        renderer.mesh = cube;
        renderer.materials.push_back(material);
    }
}

// Plain cubes of `triangles` triangles covering as much of the screen as the level's objects.
void BuildCubesLike(Scene& cubes, std::size_t triangles, const Camera& levelCamera, double coverage,
                    GlRenderer& renderer, const Screen& screen)
{
    const std::size_t count = (triangles + 11) / 12;
    float size = 0.5f;
    for (int attempt = 0; attempt < 6; ++attempt)
    {
        cubes.Clear();
        BuildCubes(cubes, count, levelCamera, size);
        const double covered = Coverage(renderer, screen, cubes);
        if (covered <= 0.0 || std::abs(covered - coverage) < 0.01) break;
        size = std::min(0.95f, size * float(std::sqrt(coverage / covered)));
    }
}

// For comparison: the same cubes as one mesh (already placed in the world) on one
// renderer, the plainest content of that size the renderer can be given.
void MergeCubes(const Scene& cubes, Scene& merged)
{
    AddCameraLike(merged, *Camera::Main(cubes));
    auto mesh = std::make_shared<Mesh>();
    MaterialPtr material;
    for (const MeshRenderer* r : cubes.FindAll<MeshRenderer>())
    {
        const Mat4& model = r->GetNode().WorldMatrix();
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        const auto base = std::uint32_t(mesh->positions.size());
        for (std::size_t i = 0; i < r->mesh->positions.size(); ++i)
        {
            mesh->positions.push_back(Vec3(model * Vec4(r->mesh->positions[i], 1.0f)));
            mesh->normals.push_back(glm::normalize(normal * r->mesh->normals[i]));
        }
        for (std::uint32_t i : r->mesh->indices)
            mesh->indices.push_back(base + i);
        material = r->materials.front();
    }
    auto& renderer = merged.CreateNode("cubes").AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials.push_back(material);
}

// The floor itself: the cubes' triangles drawn by plain GL, the plainest way there is: one
// buffer of vertices already in the world, lit once when it is made, one draw call, one
// tiny shader, with depth test and back faces culled like the renderer.
class PlainCubes
{
public:
    PlainCubes(const Scene& cubes, const Camera& camera, const Screen& screen)
    {
        const char* vertex =
            "#version 330 core\n"
            "layout(location = 0) in vec3 aPosition;\n"
            "layout(location = 1) in vec3 aColor;\n"
            "uniform mat4 uViewProjection;\n"
            "out vec3 vColor;\n"
            "void main() { vColor = aColor; gl_Position = uViewProjection * vec4(aPosition, 1.0); }\n";
        const char* fragment = "#version 330 core\n"
                               "in vec3 vColor;\n"
                               "out vec4 fragColor;\n"
                               "void main() { fragColor = vec4(vColor, 1.0); }\n";
        program_ = glCreateProgram();
        for (auto [stage, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
        {
            const GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program_, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program_);
        viewProjection_ = camera.ProjectionMatrix(screen.Aspect()) * camera.ViewMatrix();

        const Vec3 light = glm::normalize(RenderStyle{}.light.keyDirection);
        std::vector<float> data;
        for (const MeshRenderer* r : cubes.FindAll<MeshRenderer>())
        {
            const Mat4& model = r->GetNode().WorldMatrix();
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            const Vec3 albedo(r->MainMaterial()->GetColor(Material::BaseColor));
            for (std::uint32_t i : r->mesh->indices)
            {
                const Vec3 p(model * Vec4(r->mesh->positions[i], 1.0f));
                const float lit =
                    0.62f +
                    0.4f * std::max(0.0f, glm::dot(glm::normalize(normal * r->mesh->normals[i]), light));
                const Vec3 c = albedo * lit;
                data.insert(data.end(), {p.x, p.y, p.z, c.r, c.g, c.b});
            }
        }
        count_ = GLsizei(data.size() / 6);
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
    }
    ~PlainCubes()
    {
        glDeleteBuffers(1, &buffer_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteProgram(program_);
    }
    PlainCubes(const PlainCubes&) = delete;
    PlainCubes& operator=(const PlainCubes&) = delete;

    void Draw() const
    {
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(program_);
        glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE,
                           &viewProjection_[0][0]);
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, count_);
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glDisable(GL_DEPTH_TEST);
    }

private:
    GLuint program_ = 0, vao_ = 0, buffer_ = 0;
    GLsizei count_ = 0;
    Mat4 viewProjection_{1.0f};
};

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
        auto opened = Window::Open(def);
        if (!opened)
        {
            error = opened.Error();
            return;
        }
        window = std::move(opened).Value();
        RendererDef rendererDef;
        rendererDef.samples = window->Samples();
        auto created = GlRenderer::Create(rendererDef);
        if (!created)
        {
            error = created.Error();
            return;
        }
        renderer = std::move(created).Value();
        runtime.GetScreen().SetSize(window->DrawableWidth(), window->DrawableHeight());
        runtime.GetServices().Add(fonts);
        // The level as it is played, live from its first frame (its opening would hide the interface).
        boltworks::RegisterGameScenes(runtime, content, {.intro = false});
        runtime.Scenes().LoadScene(BigLevel);
        runtime.Step(FrameSeconds);
        runtime.Step(FrameSeconds);
    }
    Scene& Level() { return *runtime.ActiveScene(); }
};

// Wall-clock and processor time of frames of one kind. The processor time adds up
// the game's thread and the rasteriser's, and barely moves with other load on the machine.
struct FrameTimes
{
    std::vector<double> wallMs, cpuMs;

    template <class F> void Time(Window& window, F&& draw)
    {
        const auto cpuNow = []
        {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
        };
        const double cpu = cpuNow();
        const auto start = Clock::now();
        draw();
        window.SwapBuffers();
        glFinish();
        wallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpuMs.push_back(cpuNow() - cpu);
    }
};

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
    const Screen& screen = gl.runtime.GetScreen();
    const double coverage = Coverage(*gl.renderer, screen, gl.Level());
    Services services;
    Scene cubes("Cubes", services);
    BuildCubesLike(cubes, triangles, *levelCamera, coverage, *gl.renderer, screen);
    // The floors' target: what the renderer draws its scene into, at its samples.
    const bench::MultisampledTarget target(screen.DrawableWidth(), screen.DrawableHeight(),
                                           gl.renderer->OwnTarget() ? gl.renderer->Samples() : 0);
    const auto clear = [&]
    {
        target.Bind();
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        target.Resolve();
    };
    Scene merged("Merged cubes", services);
    MergeCubes(cubes, merged);
    const auto drawMerged = [&] { gl.renderer->Render(screen, &merged, nullptr); };
    const PlainCubes plain(cubes, *Camera::Main(cubes), screen);
    const auto drawCubes = [&]
    {
        target.Bind();
        plain.Draw();
        target.Resolve();
    };
    const auto drawLevel = [&]
    {
        BuildUiDrawList(gl.Level(), gl.ui);
        gl.renderer->Render(screen, &gl.Level(), &gl.ui);
    };
    // No goal: the level's scene without its interface, to tell the two apart.
    const auto drawScene = [&] { gl.renderer->Render(screen, &gl.Level(), nullptr); };
    // No goal: the level with every mesh in full detail, to show what the coarser ones save.
    std::size_t fullTriangles = 0;
    const auto drawFull = [&]
    {
        gl.renderer->style.levelOfDetail = false;
        BuildUiDrawList(gl.Level(), gl.ui);
        gl.renderer->Render(screen, &gl.Level(), &gl.ui);
        gl.renderer->style.levelOfDetail = true;
        fullTriangles = gl.renderer->Triangles();
    };
    // Shaders, uploads and the first frames stay out of the figures.
    FrameTimes clearTimes, cubesTimes, mergedTimes, sceneTimes, fullTimes, levelTimes;
    for (int i = 0; i < 3; ++i)
    {
        clearTimes.Time(*gl.window, clear);
        cubesTimes.Time(*gl.window, drawCubes);
        mergedTimes.Time(*gl.window, drawMerged);
        sceneTimes.Time(*gl.window, drawScene);
        fullTimes.Time(*gl.window, drawFull);
        levelTimes.Time(*gl.window, drawLevel);
    }
    clearTimes = cubesTimes = mergedTimes = sceneTimes = fullTimes = levelTimes = {};

    for (auto _ : state)
    {
        // The game moves on between frames (the model's idle turn), outside the figures.
        state.PauseTiming();
        gl.runtime.Step(FrameSeconds);
        state.ResumeTiming();
        clearTimes.Time(*gl.window, clear);
        cubesTimes.Time(*gl.window, drawCubes);
        mergedTimes.Time(*gl.window, drawMerged);
        sceneTimes.Time(*gl.window, drawScene);
        fullTimes.Time(*gl.window, drawFull);
        levelTimes.Time(*gl.window, drawLevel);
    }
    // The last frame drawn in the loop is the level's.
    const std::size_t drawnTriangles = gl.renderer->Triangles();
    const double level = Median(levelTimes.wallMs), floorClear = Median(clearTimes.wallMs),
                 floorCubes = Median(cubesTimes.wallMs);
    const double levelCpu = Median(levelTimes.cpuMs);
    state.counters["level_ms"] = level;
    state.counters["clear_ms"] = floorClear;
    state.counters["cubes_ms"] = floorCubes;
    state.counters["x_clear"] = level / floorClear;
    state.counters["x_cubes"] = level / floorCubes;
    state.counters["cpu_level_ms"] = levelCpu;
    state.counters["cpu_x_clear"] = levelCpu / Median(clearTimes.cpuMs);
    state.counters["cpu_x_cubes"] = levelCpu / Median(cubesTimes.cpuMs);
    // No goal: the same cubes through the renderer.
    state.counters["renderer_cubes_ms"] = Median(mergedTimes.wallMs);
    state.counters["x_renderer_cubes"] = level / Median(mergedTimes.wallMs);
    state.counters["scene_only_ms"] = Median(sceneTimes.wallMs);
    state.counters["scene_only_x_cubes"] = Median(sceneTimes.wallMs) / floorCubes;
    state.counters["full_detail_ms"] = Median(fullTimes.wallMs);
    state.counters["full_detail_x_clear"] = Median(fullTimes.wallMs) / floorClear;
    state.counters["full_detail_triangles"] = double(fullTriangles);
    state.counters["draws"] = gl.renderer->DrawCalls();
    state.counters["shadow_draws"] = gl.renderer->ShadowDrawCalls();
    state.counters["triangles"] = double(triangles);
    // What the renderer drew for the level's last frame, after choosing each mesh's detail.
    state.counters["drawn_triangles"] = double(drawnTriangles);
    state.counters["coverage"] = coverage;
    state.counters["cubes_coverage"] = Coverage(*gl.renderer, screen, cubes);
    state.counters["samples"] = gl.renderer->Samples();
    state.counters["own_target"] = gl.renderer->OwnTarget() ? 1.0 : 0.0;
    state.counters["floor_target"] = target.Multisampled() ? 1.0 : 0.0;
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
