// The generated solids the parts of a model are made of: closed, wound clockwise seen from
// outside, their normals unit length and outward, smooth where the solid is round.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshShapes.h"
#include "tests/platform/render/MeshChecks.h"

using namespace platform;
using platform::testing::CheckMesh;

namespace
{
constexpr double Pi = 3.14159265358979;

// A box of edge lengths `inner` grown by a ball of radius r (Steiner's formula).
double RoundedBoxVolume(Vec3 size, double r)
{
    // `size` is the outer size, so each edge of the inner box is 2r shorter. For size (0.3, 0.1,
    // 0.2) and r = 0.05 the inner box is 0.2 by 0 by 0.1: flat in y, yet the formula still holds.
    const double a = size.x - 2 * r, b = size.y - 2 * r, c = size.z - 2 * r;
    // The terms are the inner box, slabs of thickness r on its faces, quarter cylinders along its
    // edges and eighths of a ball at its corners. The flat case above gives 0 + 0.002 + 0.00236 +
    // 0.00052, about 0.00488.
    return a * b * c + 2 * r * (a * b + b * c + a * c) + Pi * r * r * (a + b + c) +
           4.0 / 3.0 * Pi * r * r * r;
}

// A cylinder of radius R and length L whose rims are rounded by e: each rim loses the corner of a
// square of side e outside its quarter circle, turned about the axis (Pappus).
double RoundedCylinderVolume(double R, double L, double e)
{
    // The section lost at a rim is the square less its quarter circle, about 0.215 e * e.
    const double corner = e * e * (1.0 - Pi / 4.0);
    // The lost section is thickest toward the outer edge, so its centroid lies only about 0.223 e
    // inside R.
    const double centroid = R - e * (10.0 - 3.0 * Pi) / (3.0 * (4.0 - Pi));
    // Two rims, each sweeping the lost section around a circle of radius `centroid`. For R = L =
    // 0.1 and e = 0.02 this takes about 0.000103 from 0.00314, some 3.3%, so the plain cylinder
    // volume would not do as the expectation at a 1.5% tolerance.
    return Pi * R * R * L - 2.0 * 2.0 * Pi * centroid * corner;
}

double RingVolume(double outer, double inner, double depth)
{
    // Pappus again: the tube's section is an ellipse with half axes (outer - inner) / 2 and depth
    // / 2, swept at the mean radius. `outer` and `inner` are radii, `depth` is a full thickness.
    // For 0.15, 0.09 and 0.06 both half axes are 0.03 and the mean radius is 0.12, giving about
    // 0.00213.
    return 2.0 * Pi * (outer + inner) / 2.0 * Pi * (outer - inner) / 2.0 * depth / 2.0;
}
} // namespace

TEST(MeshShapes, EverySolidIsClosedWoundOutwardAndSmoothWhereItIsRound)
{
    struct Case
    {
        const char* name;
        MeshPtr mesh;
        Vec3 size;
        double volume;
        // Flat-faced solids get 1e-4, since facets reproduce them exactly and only float rounding
        // is left; round ones need room for the facets cutting across their curves.
        double tolerance; // share of the volume the facets may miss
        bool smooth;      // no sharp edge anywhere
    };
    // Oval shapes take the volume of the circular one times their y to x ratio: the oval capsule
    // is 0.06 / 0.1 = 0.6 of a round one, the oval ring 0.2 / 0.3. For the half cylinder and the
    // arch, y is the radius rather than the diameter, and the volume is halved.
    const Case cases[] = {
        {"rounded box",
         MakeRoundedBoxMesh({0.4f, 0.2f, 0.1f}, 0.03f),
         {0.4f, 0.2f, 0.1f},
         RoundedBoxVolume({0.4f, 0.2f, 0.1f}, 0.03),
         0.01,
         true},
        {"rounded box, fully round edges",
         MakeRoundedBoxMesh({0.3f, 0.1f, 0.2f}, 0.05f),
         {0.3f, 0.1f, 0.2f},
         RoundedBoxVolume({0.3f, 0.1f, 0.2f}, 0.05),
         0.01,
         true},
        {"rounded box, no rounding",
         MakeRoundedBoxMesh({0.3f, 0.1f, 0.2f}, 0.0f),
         {0.3f, 0.1f, 0.2f},
         0.3 * 0.1 * 0.2,
         1e-4,
         false},
        {"sphere", MakeEllipsoidMesh(Vec3(0.3f)), Vec3(0.3f), 4.0 / 3.0 * Pi * 0.15 * 0.15 * 0.15, 0.03,
         true},
        {"ellipsoid",
         MakeEllipsoidMesh({0.3f, 0.2f, 0.1f}),
         {0.3f, 0.2f, 0.1f},
         4.0 / 3.0 * Pi * 0.15 * 0.1 * 0.05,
         0.03,
         true},
        {"capsule",
         MakeCapsuleMesh({0.1f, 0.1f, 0.3f}),
         {0.1f, 0.1f, 0.3f},
         Pi * 0.05 * 0.05 * 0.2 + 4.0 / 3.0 * Pi * 0.05 * 0.05 * 0.05,
         0.03,
         true},
        {"oval capsule",
         MakeCapsuleMesh({0.1f, 0.06f, 0.2f}),
         {0.1f, 0.06f, 0.2f},
         (Pi * 0.05 * 0.05 * 0.1 + 4.0 / 3.0 * Pi * 0.05 * 0.05 * 0.05) * 0.6,
         0.03,
         true},
        {"cylinder, sharp rims",
         MakeRoundedCylinderMesh({0.2f, 0.2f, 0.1f}, 0.0f),
         {0.2f, 0.2f, 0.1f},
         Pi * 0.1 * 0.1 * 0.1,
         0.01,
         false},
        {"cylinder, rounded rims",
         MakeRoundedCylinderMesh({0.2f, 0.2f, 0.1f}, 0.02f),
         {0.2f, 0.2f, 0.1f},
         RoundedCylinderVolume(0.1, 0.1, 0.02),
         0.015,
         true},
        {"oval cylinder",
         MakeRoundedCylinderMesh({0.2f, 0.1f, 0.1f}, 0.01f),
         {0.2f, 0.1f, 0.1f},
         RoundedCylinderVolume(0.1, 0.1, 0.01) * 0.5,
         0.015,
         true},
        {"half cylinder",
         MakeHalfCylinderMesh({0.2f, 0.1f, 0.3f}, 0.0f),
         {0.2f, 0.1f, 0.3f},
         Pi * 0.1 * 0.1 * 0.3 / 2.0,
         0.01,
         false},
        {"half cylinder, rounded rims",
         MakeHalfCylinderMesh({0.2f, 0.1f, 0.3f}, 0.02f),
         {0.2f, 0.1f, 0.3f},
         RoundedCylinderVolume(0.1, 0.3, 0.02) / 2.0,
         0.015,
         false},
        {"wedge", MakeWedgeMesh({0.3f, 0.2f, 0.4f}), {0.3f, 0.2f, 0.4f}, 0.3 * 0.2 * 0.4 / 2.0, 1e-4, false},
        {"ring",
         MakeRingMesh({0.3f, 0.3f, 0.06f}, 0.09f),
         {0.3f, 0.3f, 0.06f},
         RingVolume(0.15, 0.09, 0.06),
         0.06,
         true},
        {"thin flat ring",
         MakeRingMesh({0.4f, 0.4f, 0.02f}, 0.17f),
         {0.4f, 0.4f, 0.02f},
         RingVolume(0.2, 0.17, 0.02),
         0.06,
         true},
        {"oval ring",
         MakeRingMesh({0.3f, 0.2f, 0.06f}, 0.09f),
         {0.3f, 0.2f, 0.06f},
         RingVolume(0.15, 0.09, 0.06) * 2.0 / 3.0,
         0.06,
         true},
        {"arch",
         MakeArchMesh({0.3f, 0.15f, 0.06f}, 0.09f),
         {0.3f, 0.15f, 0.06f},
         RingVolume(0.15, 0.09, 0.06) / 2.0,
         0.06,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Mesh& mesh = *c.mesh;
        // CheckMesh reads normals by position index and follows indices without a bounds check,
        // and it skips an incomplete last triangle. These assertions must therefore come first; a
        // failure ends the whole test, leaving the later cases unrun.
        ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t i : mesh.indices)
            ASSERT_LT(i, mesh.positions.size());
        EXPECT_TRUE(NearlyEqual(mesh.BoundsMin(), -c.size * 0.5f, 1e-4f)) << "centred on its bounds";
        EXPECT_TRUE(NearlyEqual(mesh.BoundsMax(), c.size * 0.5f, 1e-4f));

        // Corners are welded by position, so vertices doubled for a sharp edge or a seam still
        // count as one corner and do not read as holes.
        const auto check = CheckMesh(mesh);
        EXPECT_EQ(check.openEdges, 0u) << "closed";
        EXPECT_EQ(check.repeatedEdges, 0u) << "no face turned inside out";
        EXPECT_EQ(check.badNormals, 0u);
        // A triangle without area counts here too, because its cross product is zero and the check
        // wants a dot product above zero.
        EXPECT_EQ(check.normalsAgainstFaces, 0u) << "normals on the side each face is wound to";
        // Closed and consistently wound, a positive volume means outward.
        EXPECT_NEAR(check.volume, c.volume, c.volume * c.tolerance) << "wound clockwise seen from outside";
        // Both ways are checked: a box without rounding whose normals were averaged across its
        // edges would be closed and outward, but shaded as if round.
        if (c.smooth)
            EXPECT_EQ(check.splitCorners, 0u) << "smooth normals all over";
        else
            EXPECT_GT(check.splitCorners, 0u) << "split normals at its sharp edges";
        EXPECT_LE(check.triangles, 1000u) << "a phone's budget for one part";
        // The case name is the property's key, so names must differ or a later count replaces an
        // earlier one.
        RecordProperty(c.name, static_cast<int>(check.triangles));
    }
}

TEST(MeshShapes, MirroredAndShadedCopiesKeepTheirFacesOutward)
{
    MeshBuilder builder;
    // Scaling x by -1 mirrors the wedge, which reverses the winding of its triangles. Unless
    // Append turns them back, the faces point inward and the checks below fail.
    builder.Append(*MakeWedgeMesh({0.2f, 0.1f, 0.3f}), glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f)));
    const Vec4 shade(0.5f, 0.5f, 0.5f, 1.0f);
    Revolve(builder, RoundedCylinderProfile(0.05f, 0.1f, 0.01f, 2), 12, 360.0f, shade);
    const MeshPtr mesh = builder.Build("mirrored");
    const auto check = CheckMesh(*mesh);
    EXPECT_EQ(check.openEdges, 0u);
    EXPECT_EQ(check.normalsAgainstFaces, 0u);
    EXPECT_GT(check.volume, 0.0);
    // The wedge was appended without a shade, yet it needs colours once another part has them. It
    // went in first, so the front entry is its white and the back one is the revolved part's
    // shade. The assertion also keeps front() and back() off an empty vector.
    ASSERT_EQ(mesh->colors.size(), mesh->positions.size()) << "a shaded part keeps its shades";
    EXPECT_EQ(mesh->colors.front(), Vec4(1.0f));
    EXPECT_EQ(mesh->colors.back(), shade);
    EXPECT_TRUE(MakeWedgeMesh(Vec3(1.0f))->colors.empty()) << "an unshaded mesh is all white";
}

TEST(MeshShapes, TheConvexPiecesOfARingLeaveItsHoleOpen)
{
    const Vec3 size{0.3f, 0.2f, 0.06f};
    for (const auto& [pieces, name] :
         {std::pair{RingPieces(size, 0.09f), "ring"}, std::pair{ArchPieces(size, 0.09f), "arch"}})
    {
        SCOPED_TRACE(name);
        // Without pieces the loops below would pass having checked nothing.
        ASSERT_FALSE(pieces.empty());
        for (const auto& piece : pieces)
            for (const Vec3& p : piece)
            {
                // Every point lies on the ring's tube: outside its hole, inside its outline.
                const Vec3 placed = name == std::string("arch") ? p + Vec3(0.0f, size.y * 0.5f, 0.0f) : p;
                // An arch's y size is its whole height, from the axis to the top, while a ring's
                // spans both halves. Dividing by these spans turns the oval outline into a unit
                // circle and puts the hole's edge at 0.09 / 0.15 = 0.6. An arch point at y = 0.1
                // is first raised to 0.2, and 0.2 / 0.2 = 1 is the outline.
                const float ySpan = name == std::string("arch") ? size.y : size.y * 0.5f;
                const float radial = std::hypot(placed.x / 0.15f, placed.y / ySpan);
                EXPECT_GE(radial, 0.6f - 1e-4f);
                EXPECT_LE(radial, 1.0f + 1e-4f);
            }
    }
}
