#pragma once
// A small offscreen window with a renderer, shared by a test suite, and pixel
// helpers. Positions are screen pixels from the bottom-left, as the game uses them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/camera/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/Window.h"

namespace render_test
{

using namespace platform;

inline constexpr int Width = 270;
inline constexpr int Height = 480;

inline WindowDef OffscreenDef()
{
    WindowDef def;
    def.width = Width;
    def.height = Height;
    def.offscreen = true;
    def.vsync = false;
    def.samples = 0;
    return def;
}

class GlSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto window = Window::Open(OffscreenDef());
        if (!window)
        {
            error_ = window.Error();
            return;
        }
        window_ = std::move(window).Value();
        RendererDef def;
        def.samples = window_->Samples();
        auto renderer = GlRenderer::Create(def);
        if (renderer)
            renderer_ = std::move(renderer).Value();
        else
            error_ = renderer.Error();
    }
    static void TearDownTestSuite()
    {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override
    {
        if (!window_) GTEST_SKIP() << "no GL context can be made here (" << error_ << ")";
        ASSERT_TRUE(renderer_) << error_;
        // Each test starts from the default look.
        renderer_->style = RenderStyle{};
    }

    GlRenderer& Renderer() { return *renderer_; }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<GlRenderer> renderer_;
    static inline std::string error_;
};

inline const Vec4 Flat{0.92f, 0.9f, 0.85f, 1.0f};

/// A scene in front of a camera at (0, 0, -8) looking along +z, over a flat background.
class SceneSuite : public GlSuite
{
protected:
    Services services;
    Scene scene{"Render", services};
    Screen screen{Width, Height};
    Camera* camera = nullptr;

    void SetUp() override
    {
        GlSuite::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Renderer().style.backgroundTop = Renderer().style.backgroundBottom = Flat;
        Renderer().style.backgroundPattern = 0.0f;
        Node& node = scene.CreateNode("camera");
        node.SetPosition({0.0f, 0.0f, -8.0f});
        camera = &node.AddComponent<Camera>();
    }

    MeshRenderer& Add(const std::string& name, MeshPtr mesh, Vec3 position, MaterialPtr material)
    {
        Node& node = scene.CreateNode(name);
        node.SetPosition(position);
        auto& renderer = node.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.materials.push_back(std::move(material));
        return renderer;
    }

    Image Draw()
    {
        Renderer().Render(screen, &scene, nullptr);
        return Renderer().ReadPixels();
    }

    Vec2 Projected(Vec3 world) const { return Vec2(camera->WorldToScreenPoint(world, screen)); }
};

/// The pixel under a screen point (origin bottom-left) of an image whose rows run from the top.
inline Vec4 PixelAt(const Image& image, Vec2 point)
{
    const int x = int(point.x), y = image.height - 1 - int(point.y);
    EXPECT_TRUE(x >= 0 && x < image.width && y >= 0 && y < image.height)
        << "off the image: " << point.x << ", " << point.y;
    const std::size_t i = (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
    return Vec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) / 255.0f;
}

inline ::testing::AssertionResult Near(const Vec4& actual, const Vec4& expected,
                                       float tolerance = 2.5f / 255.0f)
{
    if (glm::all(glm::lessThanEqual(glm::abs(Vec3(actual) - Vec3(expected)), Vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

/// The colour as lit: a brightness between shadow and full light, hue unchanged, under at most
/// a faint white sheen (what a glossy surface mirrors of the sky).
inline ::testing::AssertionResult Lit(const Vec4& actual, const Vec4& color)
{
    // The shade k and the sheen w that come nearest: actual = k * colour + w * white.
    const Vec3 a(actual), c(color), white(1.0f);
    const float cc = glm::dot(c, c), cw = glm::dot(c, white), ac = glm::dot(a, c), aw = glm::dot(a, white);
    const float det = cc * 3.0f - cw * cw;
    const float k = det > 1e-6f ? (ac * 3.0f - cw * aw) / det : ac / cc;
    const float w = det > 1e-6f ? (cc * aw - cw * ac) / det : 0.0f;
    if (k >= 0.45f && k <= 1.15f && w >= -0.03f && w <= 0.12f &&
        glm::all(glm::lessThanEqual(glm::abs(a - k * c - w * white), Vec3(0.05f))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << a.r << ", " << a.g << ", " << a.b << ") is not a lit shade of (" << c.r << ", "
           << c.g << ", " << c.b << ") (shade " << k << ", sheen " << w << ")";
}

} // namespace render_test
