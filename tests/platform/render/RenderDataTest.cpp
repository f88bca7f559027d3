/*
 * Checks the data handed to the renderer without opening a window: colours parsed from text,
 * materials and generated meshes. Colours and meshes are run through tables of cases, with the
 * case's text or name attached to failures. The mesh test first makes sure that the indices can be
 * followed, then compares each triangle's winding with the direction away from the centre and with
 * its normals.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

using namespace platform;

TEST(RenderData, HexColours)
{
    struct Case
    {
        const char* text;
        bool ok;
        Vec4 color;
    };
    // Six digits imply an alpha of 1, while a fourth pair sets it: 80 is 128, so 128 / 255 or
    // about 0.502. Either letter case is accepted.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#00ff0080", true, {0, 1, 0, 128.0f / 255.0f}},
        {"#F6C177", true, {246 / 255.0f, 193 / 255.0f, 119 / 255.0f, 1}},
        {"FF0000", false, {}},
        {"#FF00", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases)
    {
        // Starts outside the range of any colour, so a parser that reports success without writing
        // fails the comparison.
        Vec4 out(-1);
        EXPECT_EQ(ParseHexColor(c.text, out), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(out, c.color, 1e-6f))) << c.text;
        }
    }
}

TEST(RenderData, MaterialCopiesAreIndependent)
{
    Material m("part", {1, 0, 0, 1});
    auto copy = m.Copy();
    copy->SetColor(Material::BaseColor, {1, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(m.GetColor(Material::BaseColor).a, 1.0f);
    EXPECT_FLOAT_EQ(copy->GetColor(Material::BaseColor).a, 0.5f);
    EXPECT_EQ(m.GetColor("_Missing"), Vec4(1.0f));
}

// The renderer culls back faces: every generated primitive must wind each face
// clockwise seen from outside (left-handed), agreeing with its normals.
TEST(RenderData, GeneratedMeshesHaveTheirSizeAndFacesWoundOutward)
{
    struct Case
    {
        const char* name;
        MeshPtr mesh;
        Vec3 boundsMax;
    };
    // The prism has a corner on the x axis, so x reaches the full radius of 0.025 but y only 0.025
    // * sin 60° = 0.0217.
    const Case cases[] = {
        {"box", MakeBoxMesh({0.8f, 0.5f, 0.06f}), {0.4f, 0.25f, 0.03f}},
        {"cylinder", MakeCylinderMesh(0.1f, 0.4f, 16), {0.1f, 0.1f, 0.2f}},
        {"hexagonal prism", MakeCylinderMesh(0.025f, 0.028f, 6), {0.025f, 0.0217f, 0.014f}},
        {"octagonal prism", MakeCylinderMesh(1.0f, 2.0f, 8), {1.0f, 1.0f, 1.0f}},
        {"tinted copy", TintedCopy(*MakeBoxMesh(Vec3(1.0f)), {1, 0, 0, 1}, "red"), {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Mesh& m = *c.mesh;
        EXPECT_TRUE(NearlyEqual(m.BoundsMax(), c.boundsMax, 1e-3f));
        EXPECT_TRUE(NearlyEqual(m.BoundsMin(), -c.boundsMax, 1e-3f)) << "centred on the origin";
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        for (auto i : m.indices)
            ASSERT_LT(i, m.positions.size());
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
        {
            const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                       d = m.positions[m.indices[t + 2]];
            // Its direction depends on the order of the corners: swapping two of them flips it and
            // fails both checks below.
            const Vec3 wound = glm::cross(b - a, d - a);
            // Convex and centred: outward is away from the origin.
            EXPECT_GT(glm::dot(wound, (a + b + d) / 3.0f), 0.0f) << "triangle " << t / 3;
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(wound, m.normals[m.indices[t + k]]), 0.0f) << "triangle " << t / 3;
        }
    }
}
