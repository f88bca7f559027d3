// The scene as drawn by real GL: objects land where the camera says they do,
// in their lit colours, see-through ones blend in depth order.

#include "tests/platform/render/GlTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace render_test;

namespace
{

const Vec4 Red{0.9f, 0.2f, 0.2f, 1.0f};
const Vec4 Green{0.2f, 0.8f, 0.3f, 1.0f};
const Vec4 Blue{0.2f, 0.3f, 0.9f, 1.0f};
const Vec4 Grey{0.6f, 0.6f, 0.6f, 1.0f};
class SceneRender : public SceneSuite
{
protected:
    void SetUp() override
    {
        SceneSuite::SetUp();
        if (!camera) return;
        // Above the model and looking slightly down, so the view matrix is more than a shift.
        camera->GetNode().SetPosition({0.0f, 1.5f, -8.0f});
        camera->GetNode().SetEuler({10.0f, 0.0f, 0.0f});
    }

    static MaterialPtr Opaque(Vec4 color) { return std::make_shared<Material>("opaque", color); }
    static MaterialPtr SeeThrough(Vec4 color)
    {
        return std::make_shared<Material>("see-through", color, true);
    }
};

TEST_F(SceneRender, ObjectsShowTheirLitColoursWhereTheCameraProjectsThem)
{
    const MeshPtr box = MakeBoxMesh(Vec3(1.2f));
    const MeshPtr tinted = TintedCopy(*box, Blue, "blue box");
    const Vec3 boxAt(-1.2f, 1.0f, 0.0f), cylinderAt(1.2f, -0.9f, 0.5f), tintedAt(-1.2f, -0.9f, 0.0f),
        concealedAt(1.2f, 1.0f, 0.0f);
    Add("box", box, boxAt, Opaque(Red));
    Add("cylinder", MakeCylinderMesh(0.6f, 1.0f), cylinderAt, Opaque(Green));
    // One tinted geometry: a white material shows the tint, a concealing one its own colour.
    Add("tinted", tinted, tintedAt, Opaque(Vec4(1.0f)));
    MaterialPtr concealing = Opaque(Grey);
    concealing->SetUsesVertexColors(false);
    Add("concealed", tinted, concealedAt, concealing);

    for (bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        camera->orthographicSize = 3.5f;
        const Image image = Draw();
        ASSERT_EQ(image.width, Width);
        ASSERT_EQ(image.height, Height);
        EXPECT_TRUE(Lit(PixelAt(image, Projected(boxAt)), Red));
        EXPECT_TRUE(Lit(PixelAt(image, Projected(cylinderAt)), Green));
        EXPECT_TRUE(Lit(PixelAt(image, Projected(tintedAt)), Blue));
        EXPECT_TRUE(Lit(PixelAt(image, Projected(concealedAt)), Grey));
        // Between the objects and in the corners: the background.
        for (Vec2 p : {Vec2(2.0f), Vec2(Width - 3, Height - 3), Projected(Vec3(0.0f, 0.05f, 0.0f)),
                       Projected(Vec3(-1.2f, 2.3f, 0.0f))})
            EXPECT_TRUE(Near(PixelAt(image, p), Flat)) << p.x << ", " << p.y;
    }
}

TEST_F(SceneRender, HiddenRenderersAreNotDrawn)
{
    const MeshPtr box = MakeBoxMesh(Vec3(1.0f));
    const Vec3 inactiveAt(-1.0f, 0.0f, 0.0f), disabledAt(1.0f, 0.0f, 0.0f), flatAt(0.0f, -1.5f, 0.0f);
    Add("inactive", box, inactiveAt, Opaque(Red)).GetNode().SetActive(false);
    Add("disabled", box, disabledAt, Opaque(Red)).enabled = false;
    Add("squashed", box, flatAt, Opaque(Red)).GetNode().SetLocalScale(Vec3(1.0f, 0.0f, 1.0f));
    const Image image = Draw();
    for (Vec3 at : {inactiveAt, disabledAt, flatAt})
        EXPECT_TRUE(Near(PixelAt(image, Projected(at)), Flat));
}

TEST_F(SceneRender, WhatTheCameraCannotSeeIsNotDrawnUnlessItCastsAShadow)
{
    const MeshPtr box = MakeBoxMesh(Vec3(1.0f));
    const std::size_t boxTriangles = box->indices.size() / 3;
    Add("seen", box, Vec3(0.0f), Opaque(Red)).castsShadows = false;
    // Far to the side and behind the camera: out of its view.
    Add("aside", box, Vec3(40.0f, 0.0f, 0.0f), Opaque(Green)).castsShadows = false;
    Add("behind", box, Vec3(0.0f, 0.0f, -20.0f), SeeThrough(Vec4(0, 0, 1, 0.5f)));
    Draw();
    EXPECT_EQ(Renderer().Triangles(), boxTriangles);
    // One that casts a shadow may darken what is seen: it still goes to the shadow map.
    Add("casting aside", box, Vec3(6.0f, 0.0f, 0.0f), Opaque(Grey));
    ASSERT_GT(Projected(Vec3(5.4f, 0.0f, 0.0f)).x, float(Width)) << "out of the view";
    Draw();
    EXPECT_EQ(Renderer().Triangles(), 2 * boxTriangles);
}

TEST_F(SceneRender, SeeThroughObjectsBlendOverWhatIsBehindThem)
{
    Renderer().style.backgroundTop = Renderer().style.backgroundBottom = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const MeshPtr box = MakeBoxMesh(Vec3(1.0f, 1.0f, 0.2f));
    const Vec3 left(-1.0f, 0.5f, 0.0f), right(1.0f, 0.5f, 0.0f), low(0.0f, -1.2f, 0.0f);
    // Left: see-through blue in front of opaque red.
    Add("opaque behind", box, left + Vec3(0, 0, 1), Opaque(Vec4(1, 0, 0, 1)));
    Add("glass in front", box, left, SeeThrough(Vec4(0, 0, 1, 0.5f)));
    // Right: see-through green hidden behind opaque red.
    Add("opaque in front", box, right, Opaque(Vec4(1, 0, 0, 1)));
    Add("glass behind", box, right + Vec3(0, 0, 1), SeeThrough(Vec4(0, 1, 0, 0.5f)));
    // Low: two see-through panes added near one first; the far one must still be drawn first.
    Add("near glass", box, low, SeeThrough(Vec4(0, 0, 1, 0.5f)));
    Add("far glass", box, low + Vec3(0, 0, 1), SeeThrough(Vec4(1, 0, 0, 0.5f)));

    const Image image = Draw();
    const Vec4 blended = PixelAt(image, Projected(left));
    EXPECT_GT(blended.r, 0.25f);
    EXPECT_LT(blended.r, 0.6f);
    EXPECT_GT(blended.b, 0.25f);
    EXPECT_LT(blended.b, 0.6f);
    const Vec4 hidden = PixelAt(image, Projected(right));
    EXPECT_TRUE(Lit(hidden, Vec4(1, 0, 0, 1)));
    // Blue over (red over black): half the blue, a quarter of the red.
    const Vec4 layered = PixelAt(image, Projected(low));
    EXPECT_GT(layered.b, layered.r * 1.6f) << layered.r << ", " << layered.b;
    EXPECT_GT(layered.r, 0.1f);
    EXPECT_EQ(image.rgba[3], 255) << "the frame stays opaque";
}

TEST_F(SceneRender, BackgroundIsAGradientFromBottomToTop)
{
    RenderStyle& style = Renderer().style;
    style.backgroundTop = Vec4(0.2f, 0.4f, 0.9f, 1.0f);
    style.backgroundBottom = Vec4(0.9f, 0.6f, 0.3f, 1.0f);
    // Drawn after the objects, where they leave it showing.
    Add("box", MakeBoxMesh(Vec3(1.0f)), Vec3(0.0f), Opaque(Green));
    const Image image = Draw();
    EXPECT_TRUE(Lit(PixelAt(image, Projected(Vec3(0.0f))), Green));
    const float tolerance = 0.02f;
    EXPECT_TRUE(Near(PixelAt(image, Vec2(10, Height - 1)), style.backgroundTop, tolerance));
    EXPECT_TRUE(Near(PixelAt(image, Vec2(10, 0)), style.backgroundBottom, tolerance));
    EXPECT_TRUE(Near(PixelAt(image, Vec2(10, Height / 2)),
                     (style.backgroundTop + style.backgroundBottom) * 0.5f, tolerance));
}

// Screws sharing a tinted mesh and one material are drawn together, one instanced
// draw per colour; the picture must be the one drawn screw by screw.
TEST_F(SceneRender, InstancedScrewsDrawTheSamePictureAsOneDrawEach)
{
    const MeshPtr nut = MakeCylinderMesh(0.3f, 0.25f, 6, "screw");
    const MeshPtr tints[] = {TintedCopy(*nut, Red, "red"), TintedCopy(*nut, Green, "green"),
                             TintedCopy(*nut, Blue, "blue")};
    const MaterialPtr shared = Opaque(Vec4(1.0f));
    std::vector<MeshRenderer*> screws;
    std::vector<Vec3> fronts;
    // Bolts turned to face the camera as the levels have them, two screws stacked on each.
    for (int b = 0; b < 6; ++b)
    {
        Node& bolt = scene.CreateNode("bolt");
        bolt.SetPosition(Vec3(-1.2f + 1.2f * float(b % 3), -0.8f + 1.6f * float(b / 3), 0.0f));
        bolt.SetEuler(Vec3(0.0f, 180.0f, float(b) * 10.0f));
        for (int i = 0; i < 2; ++i)
        {
            Node& node = scene.CreateNode("screw", &bolt);
            node.SetLocalPosition(Vec3(0.0f, 0.0f, 0.125f + 0.3f * float(i)));
            auto& screw = node.AddComponent<MeshRenderer>();
            screw.mesh = tints[(b + i) % 3];
            screw.materials.push_back(shared);
            screws.push_back(&screw);
        }
        fronts.push_back(bolt.TransformPoint(Vec3(0.0f, 0.0f, 0.55f)));
    }
    const Image instanced = Draw();
    EXPECT_EQ(Renderer().DrawCalls() - Renderer().ShadowDrawCalls(), 1 + 3)
        << "the background, then one draw per colour";
    EXPECT_EQ(Renderer().ShadowDrawCalls(), 3) << "the shadow map: one draw per colour";
    for (MeshRenderer* screw : screws)
        screw->SetMainMaterial(shared->Copy());
    const Image single = Draw();
    EXPECT_EQ(Renderer().DrawCalls() - Renderer().ShadowDrawCalls(), 1 + 12);

    for (int b = 0; b < 6; ++b)
    {
        const Vec2 at = Projected(fronts[std::size_t(b)]);
        EXPECT_TRUE(Lit(PixelAt(instanced, at), (b + 1) % 3 == 0   ? Red
                                                : (b + 1) % 3 == 1 ? Green
                                                                   : Blue))
            << "bolt " << b << ": its outer screw shows";
        EXPECT_TRUE(Near(PixelAt(instanced, at), PixelAt(single, at), 1.0f / 255.0f)) << "bolt " << b;
    }
    for (int y = 0; y < Height; y += 3)
        for (int x = 0; x < Width; x += 3)
            ASSERT_TRUE(Near(PixelAt(instanced, Vec2(x, y)), PixelAt(single, Vec2(x, y)), 1.0f / 255.0f))
                << x << ", " << y;
}

// One mesh drawn in several colours by its renderers' tints looks as copies of it baked in those
// colours did (its own vertex shades times the colour), and every colour shares one instanced
// draw; a concealing material shows its own colour whatever the tint.
TEST_F(SceneRender, TintedRenderersLookLikeMeshesBakedInTheirColours)
{
    // A nut whose rim is darker than its faces, as the game's boxes shade their holes.
    auto nut = std::make_shared<Mesh>(*MakeCylinderMesh(0.45f, 0.3f, 8, "nut"));
    nut->colors.resize(nut->positions.size());
    for (std::size_t i = 0; i < nut->positions.size(); ++i)
        nut->colors[i] = std::abs(nut->normals[i].z) > 0.5f ? Vec4(1.0f) : Vec4(0.7f, 0.7f, 0.7f, 1.0f);
    const auto baked = [&](const Vec4& color)
    {
        auto copy = std::make_shared<Mesh>(*nut);
        for (Vec4& c : copy->colors)
            c *= color;
        return MeshPtr(copy);
    };
    const Vec4 colors[] = {Red, Green, Blue};
    const MaterialPtr shared = Opaque(Vec4(1.0f));
    auto concealing = std::make_shared<Material>("concealing", Grey);
    concealing->SetUsesVertexColors(false);
    std::vector<MeshRenderer*> nuts;
    for (int i = 0; i < 4; ++i)
    {
        MeshRenderer& r =
            Add("nut", nut, Vec3(-1.5f + 1.0f * float(i), 0.0f, 0.0f), i < 3 ? shared : concealing);
        r.GetNode().SetEuler(Vec3(30.0f, 20.0f, 0.0f));
        r.tint = colors[i % 3];
        nuts.push_back(&r);
    }
    const Image tinted = Draw();
    EXPECT_EQ(Renderer().DrawCalls() - Renderer().ShadowDrawCalls(), 1 + 2)
        << "the background, one draw for the three colours, one for the concealed nut";
    for (int i = 0; i < 4; ++i)
    {
        nuts[std::size_t(i)]->mesh = baked(colors[i % 3]);
        nuts[std::size_t(i)]->tint = Vec4(1.0f);
    }
    const Image bakedPicture = Draw();
    EXPECT_EQ(Renderer().DrawCalls() - Renderer().ShadowDrawCalls(), 1 + 4);

    for (int i = 0; i < 4; ++i)
    {
        // Each nut's face in its own colour's hue: red, green, blue, and the concealed one grey.
        const Vec4 c = PixelAt(tinted, Projected(nuts[std::size_t(i)]->GetNode().Position()));
        const float strongest = std::max({c.r, c.g, c.b}), weakest = std::min({c.r, c.g, c.b});
        if (i < 3)
            EXPECT_EQ(strongest, c[i]) << "nut " << i;
        else
            EXPECT_LT(strongest - weakest, 0.05f) << "the concealed nut";
    }
    for (int y = 0; y < Height; y += 2)
        for (int x = 0; x < Width; x += 2)
            ASSERT_TRUE(Near(PixelAt(tinted, Vec2(x, y)), PixelAt(bakedPicture, Vec2(x, y)), 2.0f / 255.0f))
                << x << ", " << y;
}

// A mirroring scale turns the faces' winding over; the renderer must still cull the back.
TEST_F(SceneRender, MirroredObjectsShowTheirOutside)
{
    Node& box =
        Add("box", MakeBoxMesh(Vec3(1.0f, 1.4f, 0.8f)), Vec3(0.3f, 0.2f, 0.0f), Opaque(Green)).GetNode();
    box.SetLocalEuler(Vec3(20.0f, 30.0f, 0.0f));
    const Image plain = Draw();
    // The box is symmetric, so its mirror image is the same picture.
    box.SetLocalScale(Vec3(-1.0f, 1.0f, 1.0f));
    const Image mirrored = Draw();
    for (int y = 0; y < Height; y += 4)
        for (int x = 0; x < Width; x += 4)
            ASSERT_TRUE(Near(PixelAt(mirrored, Vec2(x, y)), PixelAt(plain, Vec2(x, y)), 0.03f))
                << x << ", " << y;
}

TEST_F(SceneRender, MeshesStayOnTheGpuWhileSomethingHoldsThem)
{
    MeshPtr box = MakeBoxMesh(Vec3(1.0f));
    MeshRenderer& a = Add("a", box, Vec3(-1, 0, 0), Opaque(Red));
    MeshRenderer& b = Add("b", box, Vec3(1, 0, 0), Opaque(Green));
    b.materials.push_back(SeeThrough(Vec4(1, 1, 1, 0.3f)));
    Draw();
    EXPECT_EQ(Renderer().CachedMeshCount(), 1u);
    EXPECT_EQ(Renderer().DrawCalls(), 1 + 2 + 2 + 2)
        << "the background, one draw per opaque material, two per see-through one, and the opaque "
           "ones into the shadow map";

    a.mesh.reset();
    b.mesh.reset();
    box.reset();
    Draw();
    EXPECT_EQ(Renderer().CachedMeshCount(), 0u);

    // A new mesh, quite possibly at the freed address, is uploaded afresh.
    Add("c", MakeBoxMesh(Vec3(0.5f)), Vec3(0.0f), Opaque(Blue));
    const Image image = Draw();
    EXPECT_EQ(Renderer().CachedMeshCount(), 1u);
    EXPECT_TRUE(Lit(PixelAt(image, Projected(Vec3(0.0f))), Blue));
    EXPECT_TRUE(Near(PixelAt(image, Projected(Vec3(0.0f, 0.4f, 0.0f))), Flat));
}

// Later starts take the linked programs from their file; a damaged file costs one
// line and a compile, and is written afresh.
TEST(ProgramFileRender, LaterStartsDrawWithTheProgramsKeptInTheirFile)
{
    auto window = Window::Open(OffscreenDef());
    if (!window) GTEST_SKIP() << "no GL context can be made here (" << window.Error() << ")";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "boltworks-gl-programs-test";
    std::filesystem::remove_all(folder);
    RendererDef def;
    def.programCache = folder / "programs.bin";
    std::ostringstream log;
    def.log = &log;

    Services services;
    Scene scene("Render", services);
    Node& eye = scene.CreateNode("camera");
    eye.SetPosition({0.0f, 0.0f, -6.0f});
    const Camera& camera = eye.AddComponent<Camera>();
    auto& box = scene.CreateNode("box").AddComponent<MeshRenderer>();
    box.mesh = MakeBoxMesh(Vec3(1.0f));
    box.materials.push_back(std::make_shared<Material>("box", Red));
    const Screen screen(Width, Height);
    const Vec2 centre(camera.WorldToScreenPoint(Vec3(0.0f), screen));
    const auto draw = [&](GlRenderer& renderer)
    {
        renderer.Render(screen, &scene, nullptr);
        return PixelAt(renderer.ReadPixels(), centre);
    };

    auto createdFirst = GlRenderer::Create(def);
    ASSERT_TRUE(createdFirst) << createdFirst.Error();
    auto first = std::move(createdFirst).Value();
    if (!std::filesystem::exists(def.programCache))
        GTEST_SKIP() << "this driver hands out no program binaries";
    EXPECT_FALSE(first->ProgramsFromFile());
    const Vec4 compiled = draw(*first);
    EXPECT_TRUE(Lit(compiled, Red));
    first.reset();

    auto createdLater = GlRenderer::Create(def);
    ASSERT_TRUE(createdLater) << createdLater.Error();
    auto later = std::move(createdLater).Value();
    EXPECT_TRUE(later->ProgramsFromFile());
    EXPECT_TRUE(Near(draw(*later), compiled, 1.0f / 255.0f));
    later.reset();

    std::ofstream(def.programCache, std::ios::binary | std::ios::trunc) << "BWPROGS1 and then nonsense";
    auto createdMended = GlRenderer::Create(def);
    ASSERT_TRUE(createdMended) << createdMended.Error();
    auto mended = std::move(createdMended).Value();
    EXPECT_FALSE(mended->ProgramsFromFile());
    EXPECT_TRUE(Near(draw(*mended), compiled, 1.0f / 255.0f));
    const std::string reported = log.str();
    EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
    mended.reset();
    auto createdAgain = GlRenderer::Create(def);
    ASSERT_TRUE(createdAgain) << createdAgain.Error();
    auto again = std::move(createdAgain).Value();
    EXPECT_TRUE(again->ProgramsFromFile()) << "the file was written afresh";
    again.reset();
    std::filesystem::remove_all(folder);
}

// With multisampling the scene goes into the renderer's own target, resolved into the window's
// single-sample framebuffer: the edges are smoothed, the target follows the screen's size, and
// what ReadPixels returns is the frame as shown, the interface over it.
TEST(TargetRender, TheMultisampledTargetIsResolvedAndFollowsTheScreen)
{
    WindowDef windowDef = OffscreenDef();
    windowDef.samples = 4;
    auto opened = Window::Open(windowDef);
    if (!opened) GTEST_SKIP() << "no GL context can be made here (" << opened.Error() << ")";
    const auto window = std::move(opened).Value();
    const auto make = [](int samples)
    {
        RendererDef def;
        def.samples = samples;
        auto created = GlRenderer::Create(def);
        EXPECT_TRUE(created) << created.Error();
        std::unique_ptr<GlRenderer> renderer = created ? std::move(created).Value() : nullptr;
        if (renderer)
        {
            renderer->style.backgroundTop = renderer->style.backgroundBottom = Flat;
            renderer->style.backgroundPattern = 0.0f;
        }
        return renderer;
    };
    const auto smooth = make(window->Samples());
    const auto single = make(0);
    ASSERT_TRUE(smooth && single);
    if (!smooth->OwnTarget()) GTEST_SKIP() << "this device offers no multisampling";
    EXPECT_FALSE(single->OwnTarget());

    Services services;
    Scene scene("Render", services);
    Node& eye = scene.CreateNode("camera");
    eye.SetPosition({0.0f, 0.0f, -8.0f});
    const Camera& camera = eye.AddComponent<Camera>();
    Node& node = scene.CreateNode("box");
    // Turned, so that its edges cross pixels slantwise.
    node.SetEuler({0.0f, 0.0f, 30.0f});
    auto& box = node.AddComponent<MeshRenderer>();
    box.mesh = MakeBoxMesh(Vec3(2.0f, 2.0f, 0.5f));
    box.materials.push_back(std::make_shared<Material>("box", Red));
    UiDrawList ui;
    const Vec4 blue(0.2f, 0.4f, 0.9f, 1.0f);
    ui.quads.push_back({Vec2(10.0f, 10.0f), Vec2(40.0f, 30.0f), blue, 0.0f, nullptr});

    // Pixels where two pictures differ: with samples and without, the box's edges alone.
    const auto differing = [](const Image& a, const Image& b)
    {
        std::size_t count = 0;
        for (std::size_t i = 0; i < std::min(a.rgba.size(), b.rgba.size()); ++i)
            count += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 8;
        return count;
    };
    const auto draw = [&](GlRenderer& renderer, const Screen& screen)
    {
        renderer.Render(screen, &scene, &ui);
        return renderer.ReadPixels();
    };
    const Screen full(Width, Height);
    const Vec2 centre(camera.WorldToScreenPoint(Vec3(0.0f), full));
    const Image first = draw(*smooth, full);
    const Vec4 face = PixelAt(first, centre);
    EXPECT_TRUE(Lit(face, Red));
    EXPECT_TRUE(Near(PixelAt(first, {30, 25}), blue)) << "the interface over the resolved frame";
    const std::size_t edges = differing(first, draw(*single, full));
    // The box's outline is about 420 pixels long.
    EXPECT_GT(edges, 150u) << "smoothed edges";
    EXPECT_LT(edges, 2000u) << "and nothing but edges";

    // A smaller screen in the same window: the target is made again at its size.
    const Screen small(180, 320);
    const Image smaller = draw(*smooth, small);
    ASSERT_EQ(smaller.width, 180);
    ASSERT_EQ(smaller.height, 320);
    EXPECT_TRUE(Lit(PixelAt(smaller, Vec2(camera.WorldToScreenPoint(Vec3(0.0f), small))), Red));
    EXPECT_TRUE(Near(PixelAt(smaller, {30, 25}), blue));
    EXPECT_GT(differing(smaller, draw(*single, small)), 100u);

    const Image again = draw(*smooth, full);
    EXPECT_EQ(again.rgba, first.rgba) << "back at the first size, the first picture";
}

// The phone's context: the same shaders in their GLES dialect draw the same picture.
TEST(GlesRender, DrawsLikeTheDesktopContext)
{
    WindowDef def = OffscreenDef();
    def.preferGles = true;
    auto opened = Window::Open(def);
    if (!opened) GTEST_SKIP() << "no GL context can be made here (" << opened.Error() << ")";
    const auto window = std::move(opened).Value();
    if (window->Api() != GlApi::Es30)
        GTEST_SKIP() << "no GLES 3.0 context here; the desktop context was made instead";
    auto created = GlRenderer::Create();
    ASSERT_TRUE(created) << created.Error();
    const auto renderer = std::move(created).Value();
    renderer->style.backgroundTop = renderer->style.backgroundBottom = Flat;
    renderer->style.backgroundPattern = 0.0f;

    Services services;
    Scene scene("Render", services);
    Node& eye = scene.CreateNode("camera");
    eye.SetPosition({0.0f, 0.0f, -6.0f});
    const Camera& camera = eye.AddComponent<Camera>();
    Node& node = scene.CreateNode("box");
    auto& box = node.AddComponent<MeshRenderer>();
    box.mesh = MakeBoxMesh(Vec3(1.0f));
    box.materials.push_back(std::make_shared<Material>("box", Red));
    UiDrawList ui;
    ui.quads.push_back({Vec2(10.0f), Vec2(40.0f), Blue, 8.0f, nullptr});

    const Screen screen(Width, Height);
    renderer->Render(screen, &scene, &ui);
    const Image image = renderer->ReadPixels();
    EXPECT_TRUE(Lit(PixelAt(image, Vec2(camera.WorldToScreenPoint(Vec3(0.0f), screen))), Red));
    EXPECT_TRUE(Near(PixelAt(image, Vec2(30.0f)), Blue));
    EXPECT_TRUE(Near(PixelAt(image, Vec2(Width - 5, Height - 5)), Flat));
}

} // namespace
