// The scene's light as drawn by real GL: shading and highlights on round shapes,
// metal against plastic, the key light's shadow, and light summed linear but
// written to the screen in sRGB.

#include "tests/platform/render/GlTestSupport.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

using namespace render_test;

namespace
{

// A sphere with smooth normals, its faces wound like the generated meshes' (clockwise from outside).
MeshPtr Sphere(float radius, int rings = 24, int segments = 32)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "sphere";
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j)
        {
            const float a = 3.14159265f * float(i) / float(rings),
                        b = 6.2831853f * float(j) / float(segments);
            const Vec3 n(std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b));
            mesh->positions.push_back(n * radius);
            mesh->normals.push_back(n);
        }
    const auto at = [&](int i, int j) { return std::uint32_t(i * (segments + 1) + j); };
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const Vec3 &pa = mesh->positions[a], &pb = mesh->positions[b], &pc = mesh->positions[c];
        const Vec3 face = glm::cross(pb - pa, pc - pa);
        if (glm::dot(face, face) < 1e-12f) return;
        if (glm::dot(face, pa + pb + pc) > 0.0f)
            mesh->indices.insert(mesh->indices.end(), {a, b, c});
        else
            mesh->indices.insert(mesh->indices.end(), {a, c, b});
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
        {
            triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return mesh;
}

float Brightness(const Vec4& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

class Lighting : public SceneSuite
{
protected:
    MeshRenderer& Add(MeshPtr mesh, Vec3 position, MaterialPtr material)
    {
        const std::string name = mesh->name;
        return SceneSuite::Add(name, std::move(mesh), position, std::move(material));
    }

    static MaterialPtr Surface(Vec4 color, float roughness, float metalness)
    {
        auto material = std::make_shared<Material>("surface", color);
        material->SetRoughness(roughness);
        material->SetMetalness(metalness);
        return material;
    }

    // A box floating over a floor, seen from above and in front, the key light from the upper left.
    struct BoxOverFloor
    {
        MeshRenderer &floor, &box;
        Vec3 boxAt;
        float floorTop;
        // Where the light through the box's centre meets the floor.
        Vec3 under;
    };
    BoxOverFloor AddBoxOverFloor()
    {
        Node& eye = camera->GetNode();
        eye.SetPosition({0.0f, 4.0f, -7.0f});
        eye.SetEuler({30.0f, 0.0f, 0.0f});
        RenderStyle& style = Renderer().style;
        style.light.keyDirection = glm::normalize(Vec3(-0.4f, 1.0f, -0.3f));
        const float floorTop = -1.0f;
        MeshRenderer& floor =
            Add(MakeBoxMesh(Vec3(8.0f, 0.2f, 8.0f), "floor"), Vec3(0.0f, floorTop - 0.1f, 0.0f),
                Surface(Vec4(0.9f, 0.9f, 0.9f, 1.0f), 0.7f, 0.0f));
        const Vec3 boxAt(0.0f, 0.5f, 0.0f);
        MeshRenderer& box =
            Add(MakeBoxMesh(Vec3(1.0f), "box"), boxAt, Surface(Vec4(0.9f, 0.3f, 0.2f, 1.0f), 0.5f, 0.0f));
        const Vec3 key = style.light.keyDirection;
        return {floor, box, boxAt, floorTop, boxAt - key * ((boxAt.y - floorTop) / key.y)};
    }

    // The pixels inside a circle on the screen.
    template <typename Visit> void ForDisc(Vec2 centre, float radius, Visit visit) const
    {
        for (int y = int(centre.y - radius); y <= int(centre.y + radius); ++y)
            for (int x = int(centre.x - radius); x <= int(centre.x + radius); ++x)
                if (glm::length(Vec2(x, y) - centre) <= radius) visit(Vec2(x, y));
    }
};

// What the pixels of a sphere's disc show: their distinct colours, the brightest, and how many
// come within a step of the brightest (the highlight's size).
struct Disc
{
    std::size_t colours = 0;
    float peak = 0.0f, darkest = 1.0f;
    int nearPeak = 0;
};

TEST_F(Lighting, RoundSurfacesShadeSmoothlyWithAHighlight)
{
    const Vec4 orange(0.95f, 0.55f, 0.15f, 1.0f);
    Add(Sphere(1.4f), Vec3(0.0f), Surface(orange, 0.45f, 0.0f));
    const Image image = Draw();
    const Vec2 centre = Projected(Vec3(0.0f));
    const float radius = glm::length(Projected(Vec3(1.3f, 0.0f, 0.0f)) - centre);
    std::set<std::uint32_t> colours;
    Disc disc;
    ForDisc(centre, radius,
            [&](Vec2 p)
            {
                const Vec4 c = PixelAt(image, p);
                colours.insert(std::uint32_t(c.r * 255.0f + 0.5f) << 16 |
                               std::uint32_t(c.g * 255.0f + 0.5f) << 8 | std::uint32_t(c.b * 255.0f + 0.5f));
                disc.peak = std::max(disc.peak, Brightness(c));
                disc.darkest = std::min(disc.darkest, Brightness(c));
            });
    EXPECT_GT(colours.size(), 300u) << "a gradient of shades, not a few flat ones";
    EXPECT_GT(disc.peak - disc.darkest, 0.3f) << "lit and shadow sides differ";
    // The highlight: brighter than the colour itself, towards white.
    EXPECT_GT(disc.peak, Brightness(orange) + 0.05f);
    // Every pixel still reads as the colour: no channel order flips.
    ForDisc(centre, radius * 0.9f,
            [&](Vec2 p)
            {
                const Vec4 c = PixelAt(image, p);
                if (Brightness(c) < disc.peak - 0.1f)
                {
                    ASSERT_TRUE(c.r >= c.g && c.g >= c.b) << p.x << ", " << p.y;
                }
            });
}

TEST_F(Lighting, PolishedMetalHighlightsAreBrighterAndNarrowerThanPlastic)
{
    const Vec4 blue(0.25f, 0.4f, 0.9f, 1.0f);
    const Vec3 left(-1.3f, 0.0f, 0.0f), right(1.3f, 0.0f, 0.0f);
    Add(Sphere(1.1f), left, Surface(blue, 0.25f, 1.0f));
    Add(Sphere(1.1f), right, Surface(blue, 0.6f, 0.0f));
    const Image image = Draw();
    const auto measure = [&](Vec3 at)
    {
        const Vec2 centre = Projected(at);
        const float radius = glm::length(Projected(at + Vec3(1.0f, 0.0f, 0.0f)) - centre);
        Disc disc;
        ForDisc(centre, radius,
                [&](Vec2 p) { disc.peak = std::max(disc.peak, Brightness(PixelAt(image, p))); });
        ForDisc(centre, radius,
                [&](Vec2 p) { disc.nearPeak += Brightness(PixelAt(image, p)) > disc.peak - 0.08f ? 1 : 0; });
        return disc;
    };
    const Disc metal = measure(left), plastic = measure(right);
    EXPECT_GT(metal.peak, plastic.peak + 0.05f);
    EXPECT_LT(metal.nearPeak * 2, plastic.nearPeak) << metal.nearPeak << " against " << plastic.nearPeak;
}

// A box floats over a floor; the key light comes from the upper left, in front.
TEST_F(Lighting, TheKeyLightsShadowDarkensTheFloorUnderTheModelOnly)
{
    const BoxOverFloor scene = AddBoxOverFloor();
    RenderStyle& style = Renderer().style;
    const Vec3 boxAt = scene.boxAt, under = scene.under;
    // A spot of floor in the open.
    const Vec3 open(-1.3f, scene.floorTop, -1.3f);

    const Image shadowed = Draw();
    style.light.shadows = false;
    const Image unshadowed = Draw();
    const float inShadow = Brightness(PixelAt(shadowed, Projected(under)));
    const float withoutShadow = Brightness(PixelAt(unshadowed, Projected(under)));
    EXPECT_LT(inShadow, withoutShadow - 0.15f) << "the floor under the box is darker";
    EXPECT_GT(inShadow, 0.2f) << "the fill and the sky still light it";
    EXPECT_TRUE(Near(PixelAt(shadowed, Projected(open)), PixelAt(unshadowed, Projected(open)), 1.5f / 255.0f))
        << "the open floor is untouched";
    EXPECT_TRUE(Near(PixelAt(shadowed, Projected(boxAt - Vec3(0.0f, 0.0f, 0.5f))),
                     PixelAt(unshadowed, Projected(boxAt - Vec3(0.0f, 0.0f, 0.5f))), 1.5f / 255.0f))
        << "the box's lit face does not shadow itself";

    style.light.shadows = true;
    scene.box.castsShadows = false;
    EXPECT_TRUE(Near(PixelAt(Draw(), Projected(under)), PixelAt(unshadowed, Projected(under)), 1.5f / 255.0f))
        << "a renderer that casts no shadow leaves the floor lit";
}

// Small, finely made objects (a screw's size) read the shadow at their corners and what no
// shadow can reach reads none: both must look as they would read at every pixel.
TEST_F(Lighting, SmallObjectsInAShadowDarkenLikeTheFloorAndObjectsOutOfItsReachDoNot)
{
    const BoxOverFloor scene = AddBoxOverFloor();
    RenderStyle& style = Renderer().style;
    // The only caster: the shadow map holds the box alone.
    scene.floor.castsShadows = false;
    const Vec3 under = scene.under;
    const float floorTop = scene.floorTop;
    const float radius = 0.12f;
    const MaterialPtr white = Surface(Vec4(0.9f, 0.9f, 0.9f, 1.0f), 0.7f, 0.0f);
    const Vec3 shaded = under + Vec3(0.0f, radius, 0.0f);
    // In front of the box, on the side of the light: outside the map's box.
    const Vec3 open(-1.8f, floorTop + radius, -1.3f);
    Add(Sphere(radius, 8, 12), shaded, white).castsShadows = false;
    Add(Sphere(radius, 8, 12), open, white).castsShadows = false;
    // The spheres' tops, seen from the camera.
    const Vec3 top(0.0f, radius * 0.7f, -radius * 0.7f);

    // The floor in the shadow, beside the sphere.
    const Vec3 floor = under + Vec3(0.3f, 0.0f, 0.0f);

    const Image shadowed = Draw();
    style.light.shadows = false;
    const Image unshadowed = Draw();
    const float floorDrop =
        Brightness(PixelAt(unshadowed, Projected(floor))) - Brightness(PixelAt(shadowed, Projected(floor)));
    const float sphereDrop = Brightness(PixelAt(unshadowed, Projected(shaded + top))) -
                             Brightness(PixelAt(shadowed, Projected(shaded + top)));
    ASSERT_GT(floorDrop, 0.15f) << "the floor under the box is in its shadow";
    EXPECT_GT(sphereDrop, floorDrop * 0.6f) << "the sphere in the shadow darkens as the floor does";
    EXPECT_TRUE(Near(PixelAt(shadowed, Projected(open + top)), PixelAt(unshadowed, Projected(open + top)),
                     1.5f / 255.0f))
        << "the sphere in the open is untouched";
}

// The shadow map is drawn again only when something that casts a shadow moves.
TEST_F(Lighting, TheShadowMapIsRedrawnOnlyWhenACasterMoves)
{
    Node& box =
        Add(MakeBoxMesh(Vec3(1.0f)), Vec3(0.0f), Surface(Vec4(0.8f, 0.8f, 0.8f, 1.0f), 0.5f, 0.0f)).GetNode();
    Add(MakeBoxMesh(Vec3(0.5f)), Vec3(1.5f, 0.0f, 0.0f), Surface(Vec4(0.5f, 0.5f, 0.5f, 1.0f), 0.5f, 0.0f));
    Draw();
    EXPECT_EQ(Renderer().ShadowDrawCalls(), 2);
    const Image still = Draw();
    EXPECT_EQ(Renderer().ShadowDrawCalls(), 0);
    box.SetLocalEuler(Vec3(0.0f, 20.0f, 0.0f));
    Draw();
    EXPECT_EQ(Renderer().ShadowDrawCalls(), 2);
    box.SetLocalEuler(Vec3(0.0f));
    const Image back = Draw();
    for (int y = 0; y < Height; y += 3)
        for (int x = 0; x < Width; x += 3)
            ASSERT_TRUE(Near(PixelAt(back, Vec2(x, y)), PixelAt(still, Vec2(x, y)), 1.0f / 255.0f))
                << x << ", " << y;
}

// Light adds up linear and the sum is written in sRGB: half the light on white shows as sRGB's
// half-bright (188 of 255), not 128; a colour authored as sRGB 0.5 under full light shows as 0.5.
TEST_F(Lighting, OutputIsGammaEncoded)
{
    struct Case
    {
        float light, grey, expected;
    };
    const Case cases[] = {{1.0f, 1.0f, 1.0f},
                          {0.5f, 1.0f, 188.0f / 255.0f},
                          {0.2f, 1.0f, 124.0f / 255.0f},
                          {1.0f, 0.5f, 0.5f},
                          {0.5f, 0.5f, 0.361f}};
    // Light from everywhere alike, and nothing mirrored: the surface shows light times colour.
    RenderStyle& style = Renderer().style;
    style.light.keyIntensity = style.light.fillIntensity = 0.0f;
    style.light.skyColor = style.light.groundColor = Vec3(1.0f);
    style.light.reflectionIntensity = 0.0f;
    MeshRenderer& box = Add(MakeBoxMesh(Vec3(1.5f)), Vec3(0.0f), Surface(Vec4(1.0f), 1.0f, 0.0f));
    for (const Case& c : cases)
    {
        style.light.skyIntensity = style.light.groundIntensity = c.light;
        box.SetMainMaterial(Surface(Vec4(Vec3(c.grey), 1.0f), 1.0f, 0.0f));
        const Vec4 shown = PixelAt(Draw(), Projected(Vec3(0.0f)));
        EXPECT_TRUE(Near(shown, Vec4(Vec3(c.expected), 1.0f), 3.0f / 255.0f))
            << "light " << c.light << " on grey " << c.grey << ": " << shown.r * 255.0f;
    }
}

TEST_F(Lighting, TheBackgroundPatternIsFaint)
{
    RenderStyle& style = Renderer().style;
    style.backgroundPattern = 0.03f;
    const Image image = Draw();
    float lowest = 1.0f, highest = 0.0f;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
        {
            const Vec4 c = PixelAt(image, Vec2(x, y));
            ASSERT_TRUE(Near(c, Flat, 0.035f)) << x << ", " << y;
            lowest = std::min(lowest, Brightness(c));
            highest = std::max(highest, Brightness(c));
        }
    EXPECT_GT(highest - lowest, 0.01f) << "the pattern shows";
}

} // namespace
