/*
 * Renders a level's model twice and derives a transparent picture from the pair. DrawLevelIcon
 * builds the scene in the runtime, steps it, hides the rest of the board and places the main
 * camera by the box BoundsOf returns. Draw then takes one frame over black and one over white, and
 * Matte turns them into colour and coverage while shrinking them. The scene must stay as it is
 * between the two draws, because Matte compares them pixel by pixel.
 */
#include "tools/icongen/IconDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"

namespace icongen
{

namespace
{
using platform::Vec3;

constexpr float Frame = 1.0f / 60.0f;

struct Bounds
{
    // Starts inside out, so the first point sets both ends. Points widen all axes together, so
    // looking at x is enough to tell that none was added.
    Vec3 min{std::numeric_limits<float>::max()};
    Vec3 max{std::numeric_limits<float>::lowest()};
    bool Empty() const { return min.x > max.x; }
};

// The world bounds of everything drawn under `root`.
Bounds BoundsOf(const platform::Node& root)
{
    Bounds b;
    for (const platform::MeshRenderer* renderer : root.GetComponentsInChildren<platform::MeshRenderer>())
    {
        if (!renderer->enabled || !renderer->mesh || renderer->mesh->positions.empty()) continue;
        const platform::Mat4 world = renderer->GetNode().WorldMatrix();
        const Vec3 lo = renderer->mesh->BoundsMin(), hi = renderer->mesh->BoundsMax();
        for (int corner = 0; corner < 8; ++corner)
        {
            // The bits of `corner` choose the ends: 5 is binary 101 and takes hi.x, lo.y, hi.z.
            // All eight are needed, since a rotation can make any of them the outermost.
            const Vec3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            const Vec3 p = Vec3(world * platform::Vec4(local, 1.0f));
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

platform::Image Draw(platform::Runtime& runtime, platform::GlRenderer& renderer, const platform::Scene& scene,
                     platform::Vec4 background)
{
    // The same colour at top and bottom makes a flat background, which the arithmetic in Matte
    // relies on.
    renderer.style.backgroundTop = renderer.style.backgroundBottom = background;
    renderer.Render(runtime.GetScreen(), &scene, nullptr);
    return renderer.ReadPixels();
}

// The model alone from two frames, one over black and one over white: where they differ, the
// background showed through, which gives each pixel's coverage; then `factor` x `factor`
// pixels are averaged into one.
platform::Image Matte(const platform::Image& overBlack, const platform::Image& overWhite, int factor)
{
    platform::Image icon;
    // 1024 pixels at factor 4 give 256; a remainder that fills no whole block is dropped.
    icon.width = overBlack.width / factor;
    icon.height = overBlack.height / factor;
    icon.rgba.resize(std::size_t(icon.width) * icon.height * 4);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
        {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx)
                {
                    const std::size_t i =
                        (std::size_t(y * factor + sy) * overBlack.width + (x * factor + sx)) * 4;
                    const float k[3] = {overBlack.rgba[i] / 255.0f, overBlack.rgba[i + 1] / 255.0f,
                                        overBlack.rgba[i + 2] / 255.0f};
                    const float w[3] = {overWhite.rgba[i] / 255.0f, overWhite.rgba[i + 1] / 255.0f,
                                        overWhite.rgba[i + 2] / 255.0f};
                    // With coverage a, a pixel shows a*c over black and a*c + (1 - a) over white,
                    // so the difference is 1 - a. For 0.3 against 0.8 in each channel, alpha is
                    // 0.5. The mean evens out rounding between channels.
                    const float alpha =
                        std::clamp(1.0f - ((w[0] - k[0]) + (w[1] - k[1]) + (w[2] - k[2])) / 3.0f, 0.0f, 1.0f);
                    // Over black the colour is already weighted by its coverage.
                    r += k[0];
                    g += k[1];
                    b += k[2];
                    a += alpha;
                }
            std::uint8_t* out = &icon.rgba[(std::size_t(y) * icon.width + x) * 4];
            // Colour and coverage are sums over the same samples, so their ratio needs no count:
            // 2.0 over 4.0 gives 0.5, stored as 128. Dividing by coverage keeps edges from
            // darkening, and a block with none is written as 0 instead of dividing by zero.
            const auto channel = [a](float premultiplied) {
                return std::uint8_t(a > 0.0f ? std::clamp(premultiplied / a, 0.0f, 1.0f) * 255.0f + 0.5f
                                             : 0.0f);
            };
            out[0] = channel(r);
            out[1] = channel(g);
            out[2] = channel(b);
            out[3] = std::uint8_t(a / float(factor * factor) * 255.0f + 0.5f);
        }
    return icon;
}
} // namespace

std::optional<platform::Image> DrawLevelIcon(platform::Runtime& runtime, platform::GlRenderer& renderer,
                                             const boltworks::LevelFile& level,
                                             const boltworks::GameContent& content, const IconDef& def,
                                             std::string& error)
{
    // One runtime may draw many levels; the layers are defined only when they are not there yet.
    if (runtime.GetLayers().NameToLayer("Rail") < 0) boltworks::DefineLayers(runtime.GetLayers());
    const std::string name = "Icon of " + level.Name;
    // The builder refers to `level` and `content` by reference, so it may run only while this call
    // lasts.
    runtime.Scenes().Register(name, [&](platform::Scene& scene)
                              { boltworks::BuildLevelScene(scene, level, content, {.intro = false}); });
    runtime.Scenes().LoadScene(name);
    runtime.Scenes().ApplyPendingLoad();
    // The level's first frames set the board up as a player first sees it.
    runtime.Step(Frame);
    runtime.Step(Frame);
    platform::Scene& scene = *runtime.ActiveScene();
    for (const char* other : {"Boxes", "Wait Slots", "Canvas"})
        if (platform::Node* node = scene.Find(other)) node->SetActive(false);

    const platform::Node* model = scene.Find("Model");
    platform::Camera* camera = platform::Camera::Main(scene);
    // A missing "Model" node and one with nothing drawn both give empty bounds, and so share the
    // error below.
    const Bounds bounds = model ? BoundsOf(*model) : Bounds{};
    if (!camera || bounds.Empty())
    {
        error = "\"" + level.Name + "\" has no model to draw";
        return std::nullopt;
    }
    const Vec3 centre = (bounds.min + bounds.max) * 0.5f;
    // Half the box's diagonal is the radius of a sphere around it, so the model fits from any
    // angle. A 3 x 4 x 12 box has diagonal 13, so 6.5, or 6.89 with a margin of 0.06.
    const float radius = glm::length(bounds.max - bounds.min) * 0.5f * (1.0f + def.margin);
    platform::Node& eye = camera->GetNode();
    eye.SetEuler(Vec3(def.pitch, def.yaw, 0.0f));
    camera->fieldOfView = def.fieldOfView;
    // The sine puts the edges of the view tangent to that sphere; a tangent would bring the camera
    // closer and cut into it. At 26 degrees the distance is about 4.45 radii.
    const float distance = radius / std::sin(glm::radians(def.fieldOfView * 0.5f));
    // Forward depends on the rotation, so SetEuler has to come first.
    eye.SetPosition(centre - eye.Forward() * distance);
    // The sphere reaches one radius either side of `centre`; two leave slack. From 60 degrees of
    // view on, the difference is no longer positive and 0.01 takes over.
    camera->nearClip = std::max(0.01f, distance - radius * 2.0f);
    camera->farClip = distance + radius * 2.0f;

    const platform::Image overBlack = Draw(runtime, renderer, scene, platform::Vec4(0, 0, 0, 1));
    const platform::Image overWhite = Draw(runtime, renderer, scene, platform::Vec4(1, 1, 1, 1));
    runtime.Scenes().UnloadActive();
    return Matte(overBlack, overWhite, std::max(def.supersample, 1));
}

} // namespace icongen
