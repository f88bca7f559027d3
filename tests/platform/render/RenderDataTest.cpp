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

TEST(RenderData, GeneratedMeshesHaveTheirSizeAndWholeTriangles)
{
    const MeshPtr box = MakeBoxMesh({0.8f, 0.5f, 0.06f});
    EXPECT_TRUE(NearlyEqual(box->BoundsMin(), {-0.4f, -0.25f, -0.03f}));
    EXPECT_TRUE(NearlyEqual(box->BoundsMax(), {0.4f, 0.25f, 0.03f}));
    const MeshPtr cyl = MakeCylinderMesh(0.1f, 0.4f, 16);
    EXPECT_TRUE(NearlyEqual(cyl->BoundsMax(), {0.1f, 0.1f, 0.2f}, 1e-3f));
    for (const MeshPtr& m : {box, cyl})
    {
        EXPECT_EQ(m->indices.size() % 3, 0u);
        EXPECT_EQ(m->normals.size(), m->positions.size());
        for (auto i : m->indices)
            ASSERT_LT(i, m->positions.size());
    }
}
