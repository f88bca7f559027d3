// Emitters drawn by real GL through SDL's offscreen driver, in a running
// runtime wired as the app wires it: a burst shows its colour where it
// projects, in one draw call, behind opaque things and through see-through
// ones; interface emitters sit in the canvas's order and land on the pixel
// game code aims them at.

#include "tests/platform/render/GlTestSupport.h"
#include "tests/platform/ui/UiScene.h"

#include <functional>

#include "platform/camera/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

using namespace render_test;

namespace
{

// Runs real frames of a small scene through the renderer and checks single pixels of the image
// read back. Start wires the runtime, registers the scene and steps once so that it is built,
// Frames advances time and returns the picture, and Projected turns a world point into the pixel
// to sample. Start has to come first, since it creates both the runtime and the camera the other
// helpers dereference. The emitters are kept still and single-coloured, so the expected pixels
// follow from positions and sizes alone.
const Vec4 Backdrop{0.2f, 0.25f, 0.4f, 1.0f};
const Vec4 Red{0.9f, 0.1f, 0.1f, 1.0f};
const Vec4 Green{0.1f, 0.85f, 0.2f, 1.0f};
const Vec4 Grey{0.6f, 0.6f, 0.6f, 1.0f};

/// One still particle (or `count` on the same spot) that lives long.
ParticleSystemDef Still(Vec4 color, float size, ParticleSprite sprite, int count = 1)
{
    ParticleSystemDef def;
    // Without looping the burst at time zero fires once, so the particle count stays exactly
    // `count`.
    def.looping = false;
    def.bursts = {ParticleBurst{0.0f, count}};
    // Ten seconds outlasts the handful of frames a test renders, so no particle dies before its
    // pixel is read.
    def.startLifetime = 10.0f;
    def.startSpeed = 0.0f;
    def.startSize = size;
    // Both colour ends are equal, which leaves no room for colour to vary between particles.
    def.startColorA = def.startColorB = color;
    def.sprite = sprite;
    return def;
}

class ParticleRender : public GlSuite
{
protected:
    // Declared before `ui`, so left to the destructor it would go after the draw list its render
    // phase writes to. TearDown releases it earlier.
    std::unique_ptr<Runtime> runtime;
    UiDrawList ui;
    // Borrowed from the scene, which owns the component. It is null until the scene has been built
    // inside Start and must not be used once the runtime is gone.
    Camera* camera = nullptr;

    void SetUp() override
    {
        GlSuite::SetUp();
        // The same colour at top and bottom makes the background flat, so an uncovered pixel can
        // be compared with Backdrop wherever it lies.
        Renderer().style.backgroundTop = Renderer().style.backgroundBottom = Backdrop;
    }
    // The render phase and the scene builder hold a pointer to this fixture, so the runtime goes
    // while the members they use still exist.
    void TearDown() override { runtime.reset(); }

    /// A running scene with a camera at (0, 0, -8) looking along +z, then `build`.
    void Start(std::function<void(Scene&)> build)
    {
        RuntimeConfig config;
        config.seed = 3;
        // Projected works from the runtime's screen while the pixels come from the renderer's
        // image. The two sizes must agree or the samples land in the wrong place.
        config.screenWidth = Width;
        config.screenHeight = Height;
        runtime = std::make_unique<Runtime>(std::move(config));
        runtime->SetUiPhase(HandleUiInput);
        runtime->SetRenderPhase(
            [this](Scene& scene)
            {
                // The interface list is refilled from the scene before each draw, so changes to
                // emitters, images or group alpha show in the same frame's picture.
                BuildUiDrawList(scene, ui);
                Renderer().Render(runtime->GetScreen(), &scene, &ui);
            });
        runtime->Scenes().Register("Particles",
                                   [this, build](Scene& scene)
                                   {
                                       Node& eye = scene.CreateNode("camera");
                                       eye.SetPosition({0.0f, 0.0f, -8.0f});
                                       camera = &eye.AddComponent<Camera>();
                                       build(scene);
                                   });
        runtime->Scenes().LoadScene("Particles");
        // A step of zero length lets the requested scene be built without ageing anything. The
        // builder has run when Start returns, so locals it captured by reference are still alive
        // and pointers it filled in can be used.
        runtime->Step(0.0f);
    }
    Image Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime->Step(1.0f / 60.0f);
        // Reads what the last step drew. With a count of zero that is the picture from an earlier
        // step.
        return Renderer().ReadPixels();
    }
    Scene& GetScene() { return *runtime->ActiveScene(); }
    Vec2 Projected(Vec3 world) const { return Vec2(camera->WorldToScreenPoint(world, runtime->GetScreen())); }

    static Node& AddEmitter(Scene& scene, const std::string& name, Vec3 at, const ParticleSystemDef& def)
    {
        Node& node = scene.CreateNode(name);
        node.SetPosition(at);
        node.AddComponent<ParticleSystem>(def);
        return node;
    }
    static void AddBox(Scene& scene, Vec3 at, Vec3 size, MaterialPtr material)
    {
        Node& node = scene.CreateNode("box");
        node.SetPosition(at);
        auto& renderer = node.AddComponent<MeshRenderer>();
        renderer.mesh = MakeBoxMesh(size);
        renderer.materials.push_back(std::move(material));
    }
};

} // namespace

TEST_F(ParticleRender, ABurstDrawsItsColourWhereItProjectsInOneCall)
{
    const Vec3 squareAt(-1.0f, 1.0f, 0.0f), glowAt(1.0f, -1.0f, 0.0f);
    ParticleSystemDef glow = Still(Green, 0.8f, ParticleSprite::SoftDot);
    glow.blend = ParticleBlend::Additive;
    Start(
        [&](Scene& scene)
        {
            // 25 opaque squares on one spot look the same as one, so only the draw call count
            // below tells whether they were batched.
            AddEmitter(scene, "squares", squareAt, Still(Red, 0.8f, ParticleSprite::Square, 25));
            AddEmitter(scene, "glow", glowAt, glow);
        });
    const Image image = Frames(3);
    EXPECT_TRUE(Near(PixelAt(image, Projected(squareAt)), Red));
    // The square's half size is 0.4, so an offset of 0.3 both ways is still inside it, while a
    // round sprite of that size would end before 0.42.
    EXPECT_TRUE(Near(PixelAt(image, Projected(squareAt + Vec3(0.3f, -0.3f, 0.0f))), Red))
        << "a square fills its corners";
    // Added light at the spot's full centre: the backdrop plus the colour.
    const Vec4 lit = PixelAt(image, Projected(glowAt));
    // Backdrop plus Green is (0.3, 1.1, 0.6), and the clamp brings green down to 1.0 as the
    // framebuffer does.
    EXPECT_TRUE(Near(lit, glm::min(Backdrop + Green, Vec4(1.0f)), 0.03f));
    // Points that must stay untouched: midway between the emitters, 0.6 to the side of a square
    // that reaches 0.4, and near a corner of the screen.
    for (Vec2 p : {Projected(Vec3(0.0f)), Projected(squareAt + Vec3(0.6f, 0.0f, 0.0f)), Vec2(3.0f)})
        EXPECT_TRUE(Near(PixelAt(image, p), Backdrop)) << p.x << ", " << p.y;
    EXPECT_EQ(Renderer().DrawCalls(), 3) << "the backdrop and one call per emitter";
}

TEST_F(ParticleRender, OpaqueThingsHideThemAndSeeThroughOnesShowThem)
{
    const auto glass = std::make_shared<Material>("glass", Vec4(0.2f, 0.3f, 1.0f, 0.5f), true);
    Start(
        [&](Scene& scene)
        {
            // The wall spans x from -2.0 to -0.4 and y from -1.5 to 1.5. Seen from z = -8, the
            // particle at (-1.2, 0.8, 1) crosses its front face near (-1.05, 0.70), well inside,
            // so the wall covers it completely.
            AddBox(scene, Vec3(-1.2f, 0.0f, 0.0f), Vec3(1.6f, 3.0f, 0.2f),
                   std::make_shared<Material>("wall", Grey));
            AddBox(scene, Vec3(1.2f, 0.0f, 0.0f), Vec3(1.6f, 3.0f, 0.2f), glass);
            AddEmitter(scene, "behind wall", Vec3(-1.2f, 0.8f, 1.0f),
                       Still(Red, 0.5f, ParticleSprite::Square));
            AddEmitter(scene, "before wall", Vec3(-1.2f, -0.8f, -1.0f),
                       Still(Red, 0.5f, ParticleSprite::Square));
            AddEmitter(scene, "behind glass", Vec3(1.2f, 0.8f, 1.0f),
                       Still(Red, 0.5f, ParticleSprite::Square));
            AddEmitter(scene, "before glass", Vec3(1.2f, -0.8f, -1.0f),
                       Still(Red, 0.5f, ParticleSprite::Square));
        });
    const Image image = Frames(3);
    EXPECT_TRUE(Lit(PixelAt(image, Projected(Vec3(-1.2f, 0.8f, 1.0f))), Grey));
    EXPECT_TRUE(Near(PixelAt(image, Projected(Vec3(-1.2f, -0.8f, -1.0f))), Red));
    const Vec4 throughGlass = PixelAt(image, Projected(Vec3(1.2f, 0.8f, 1.0f)));
    // Glass and backdrop both have a red of 0.2, so more than 0.35 has to come from the particle.
    // An even mix of particle and glass would give about 0.55.
    EXPECT_GT(throughGlass.r, 0.35f) << "red shows through";
    // The particle's own blue is just 0.1, so this fails if the particle is drawn over the glass
    // instead of under it.
    EXPECT_GT(throughGlass.b, 0.3f) << "under the blue glass";
    EXPECT_TRUE(Near(PixelAt(image, Projected(Vec3(1.2f, -0.8f, -1.0f))), Red)) << "in front of the glass";
}

TEST_F(ParticleRender, InterfaceEmittersDrawInTheCanvasOrderWhereTheyAreAimed)
{
    // The canvas is laid out for twice the screen: one canvas unit is half a pixel.
    Node* panel = nullptr;
    Node* balance = nullptr;
    Start(
        [&](Scene& scene)
        {
            Node& root = scene.CreateNode("canvas");
            root.AddComponent<Canvas>().referenceSize = Vec2(2.0f * Width, 2.0f * Height);
            const auto box = [&](Node& parent, const std::string& name, Vec2 corner, Vec2 size) -> Node&
            { return uitest::Box(scene, parent, name, corner, size); };
            panel = &box(root, "panel", {80.0f, 200.0f}, {380.0f, 400.0f});
            panel->AddComponent<UiImage>().color = Vec4(0.1f, 0.2f, 0.9f, 1.0f);
            panel->AddComponent<UiGroup>();
            // The corner is the panel's middle (190, 200) less half the emitter's size of 20,
            // which puts the emitter at (270, 400) on the canvas.
            Node& emitter = box(*panel, "coins", {190.0f - 10.0f, 200.0f - 10.0f}, {20.0f, 20.0f});
            ParticleSystemDef def = Still(Green, 120.0f, ParticleSprite::Square);
            def.layer = ParticleLayer::Interface;
            // On the interface layer, world space means canvas units, so a particle can be moved
            // to any point of the canvas and not just relative to its node.
            def.space = SimulationSpace::World;
            emitter.AddComponent<ParticleSystem>(def);
            // Drawn after the panel and all below it: covers the right half of the emitter's quad.
            box(root, "cover", {270.0f, 300.0f}, {190.0f, 200.0f}).AddComponent<UiImage>().color = Vec4(1.0f);
            balance = &box(root, "balance", {300.0f, 800.0f}, {100.0f, 40.0f});
        });
    Image image = Frames(2);
    const Vec2 centre(135.0f, 200.0f); // the panel's centre, in pixels
    // The quad covers x from 210 to 330 in canvas units, which is pixels 105 to 165. Pixel 120 is
    // in its left half, pixel 150 is in the half under the cover, and pixel 95 is already plain
    // panel.
    EXPECT_TRUE(Near(PixelAt(image, centre - Vec2(15.0f, 0.0f)), Green)) << "over its own panel";
    EXPECT_TRUE(Near(PixelAt(image, centre + Vec2(15.0f, 0.0f)), Vec4(1.0f))) << "under a later sibling";
    EXPECT_TRUE(Near(PixelAt(image, centre - Vec2(40.0f, 0.0f)), Vec4(0.1f, 0.2f, 0.9f, 1.0f)))
        << "60 units wide is 30 pixels";

    // Written back onto the balance label's point, the particle is drawn there.
    ParticleSystem& coins = *GetScene().Find("coins")->GetComponent<ParticleSystem>();
    std::vector<Particle> particles;
    // The empty vector is grown to fit the live particles. The assertion ends the test before
    // element 0 is touched if there are none.
    ASSERT_EQ(coins.GetParticles(particles), 1);
    const Vec2 target = balance->GetComponent<UiRect>()->PixelRect().Center();
    // The label's centre is (350, 820) on the canvas, or pixel (175, 410). The conversion doubles
    // it back into the units that particle positions use.
    particles[0].position = coins.PixelToSimulation(target);
    coins.SetParticles(particles, 1);
    image = Frames(1);
    EXPECT_TRUE(Near(PixelAt(image, target), Green));
    // The panel shows at the old place again, so the particle was moved and not drawn twice.
    EXPECT_TRUE(Near(PixelAt(image, centre - Vec2(15.0f, 0.0f)), Vec4(0.1f, 0.2f, 0.9f, 1.0f)));

    // A faded-out group takes its emitters with it.
    panel->GetComponent<UiGroup>()->alpha = 0.0f;
    image = Frames(1);
    EXPECT_TRUE(Near(PixelAt(image, target), Backdrop));
}

TEST_F(ParticleRender, ACoinIsShadedLitFromTheUpperLeft)
{
    const Vec4 gold{0.95f, 0.72f, 0.15f, 1.0f};
    Start(
        [&](Scene& scene)
        {
            Node& root = scene.CreateNode("canvas");
            // Here the canvas matches the screen, so the coin's size of 160 is a radius of 80
            // pixels around the centre.
            root.AddComponent<Canvas>().referenceSize = Vec2(Width, Height);
            ParticleSystemDef def = Still(gold, 160.0f, ParticleSprite::Coin);
            def.layer = ParticleLayer::Interface;
            root.AddComponent<ParticleSystem>(def);
        });
    const Image image = Frames(2);
    const Vec2 c(Width / 2.0f, Height / 2.0f);
    const Vec4 face = PixelAt(image, c);
    EXPECT_TRUE(Lit(face, gold)) << "the face keeps the coin's colour";
    // (-0.6, 0.8) has length 1, so both samples sit 60 pixels from the centre on opposite sides,
    // with y pointing up. Only the direction of the light can make them differ.
    const Vec4 litBevel = PixelAt(image, c + Vec2(-0.6f, 0.8f) * 60.0f);
    const Vec4 darkBevel = PixelAt(image, c - Vec2(-0.6f, 0.8f) * 60.0f);
    EXPECT_GT(litBevel.g, darkBevel.g + 0.15f);
    // 76 of 80 pixels out falls on the rim, just inside the edge.
    EXPECT_LT(PixelAt(image, c + Vec2(0.0f, -76.0f)).g, face.g) << "a darker rim";
    // (78, 78) lies within the quad's 80 by 80 quarter but about 110 pixels from the centre,
    // outside the circle.
    EXPECT_TRUE(Near(PixelAt(image, c + Vec2(78.0f, 78.0f)), Backdrop))
        << "round: the quad's corner is clear";
}
