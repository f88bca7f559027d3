/*
 * Builds smooth and faceted solids from profiles, grids and swept sections. A profile is a list of
 * points in radius and z with normals; Revolve turns it about the z axis and feeds vertices, then
 * the triangles that index them, to a MeshBuilder. The builder winds each triangle by its vertex
 * normals, so shape code may list corners either way round, but its normals must point outwards.
 * Shapes with an oval outline are made round first and then stretched through Append, which
 * corrects the normals. The piece functions sweep the same sections into plain point lists.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform
{

namespace
{
constexpr float Pi = 3.14159265358979f;
// Corners closer than this are one point: the triangle between them has no area.
constexpr float SamePoint = 1e-7f;

// Compares squared lengths, which saves the root. The tolerance is an absolute distance and does
// not grow with the shape.
bool Same(const Vec3& a, const Vec3& b)
{
    const Vec3 d = a - b;
    return glm::dot(d, d) <= SamePoint * SamePoint;
}

// A zero vector becomes +z; dividing it by its length would give NaN, which would also upset the
// winding test in Triangle.
Vec3 SafeNormalize(const Vec3& v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : Vec3(0.0f, 0.0f, 1.0f);
}
} // namespace

// Adds a vertex on each call, without merging equal ones: corners are shared by reusing the
// returned index, and a sharp edge comes from adding the same position again with another normal.
std::uint32_t MeshBuilder::Vertex(const Vec3& position, const Vec3& normal, const Vec4& shade)
{
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(SafeNormalize(normal));
    mesh_.colors.push_back(shade);
    // One shade other than white is enough to make Build keep the colour list.
    if (shade != Vec4(1.0f)) shaded_ = true;
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

// Drops triangles without area and winds the rest to agree with their normals, so the indices must
// already have come from Vertex. For corners (0,0,0), (1,0,0), (0,1,0) the cross product is +z; if
// the three normals are -z the dot product is -3, and b and c change places.
void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    const Vec3& pa = mesh_.positions[a];
    const Vec3& pb = mesh_.positions[b];
    const Vec3& pc = mesh_.positions[c];
    if (Same(pa, pb) || Same(pb, pc) || Same(pa, pc)) return;
    const Vec3 wound = glm::cross(pb - pa, pc - pa);
    // Three distinct corners on one line have no area and no facing either.
    if (glm::dot(wound, wound) == 0.0f) return;
    const Vec3 facing = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    // Clockwise seen from outside (left-handed): the cross product of the first two edges
    // points out of the solid.
    if (glm::dot(wound, facing) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must go round the outline. Each half is checked by itself, so a quad with two
// neighbouring corners in one place, as at the tip of a profile, still leaves one triangle.
void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    Triangle(a, b, c);
    Triangle(a, c, d);
}

// Copies the triangles as they are wound, without the checks in Triangle, so the source must
// already be wound outwards and have a normal for each position. The linear part of the transform
// must be invertible: a zero scale on an axis would spoil the normals. Coarser versions are not
// carried over.
void MeshBuilder::Append(const Mesh& mesh, const Mat4& transform)
{
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    const glm::mat3 linear(transform);
    // The inverse transpose keeps normals at right angles to an unevenly scaled surface. With x
    // scaled by 2, the normal (0.707, 0.707, 0) becomes (0.447, 0.894, 0), still square to the
    // edge (1, -1, 0), which is now (2, -1, 0).
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    {
        mesh_.positions.push_back(Vec3(transform * Vec4(mesh.positions[i], 1.0f)));
        mesh_.normals.push_back(SafeNormalize(normals * mesh.normals[i]));
        // A source without colours counts as white, which keeps the colour list as long as the
        // positions.
        const Vec4 shade = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
        mesh_.colors.push_back(shade);
        if (shade != Vec4(1.0f)) shaded_ = true;
    }
    // A mirror turns every face inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    // Source indices are shifted by `base`, the number of vertices held before this mesh was
    // added.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        const std::uint32_t a = base + mesh.indices[t], b = base + mesh.indices[t + 1],
                            c = base + mesh.indices[t + 2];
        if (mirrored)
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        else
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
}

// Hands out a copy, so the builder can go on growing without changing a mesh already built.
MeshPtr MeshBuilder::Build(std::string name) const
{
    auto mesh = std::make_shared<Mesh>(mesh_);
    mesh->name = std::move(name);
    // An empty list means white, so an all-white one carries nothing.
    if (!shaded_) mesh->colors.clear();
    return mesh;
}

namespace
{
// Angle 0 lies along +x and a quarter turn along +y; z is the axis.
Vec3 Revolved(const ProfilePoint& p, float angle)
{
    return {p.radius * std::cos(angle), p.radius * std::sin(angle), p.z};
}

// The profile normal's x points away from the axis and its y along z, so only x turns with the
// angle.
Vec3 RevolvedNormal(const ProfilePoint& p, float angle)
{
    return {p.normal.x * std::cos(angle), p.normal.x * std::sin(angle), p.normal.y};
}

// A flat end of a part-turn sweep: the profile's outline at `angle`, fanned from its centroid.
void Cap(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, float angle, const Vec3& normal,
         const Vec4& shade)
{
    std::vector<Vec3> outline;
    for (const ProfilePoint& p : profile)
    {
        const Vec3 at = Revolved(p, angle);
        // Neighbouring points in one place, such as the doubled rim points of a sharp-edged
        // cylinder, are kept once.
        if (outline.empty() || !Same(outline.back(), at)) outline.push_back(at);
    }
    // A closed section ends on its first point; a profile that starts and ends on the axis at
    // different heights keeps both points, and the fan closes along the axis.
    if (outline.size() > 1 && Same(outline.front(), outline.back())) outline.pop_back();
    if (outline.size() < 3) return;
    Vec3 centre(0.0f);
    for (const Vec3& p : outline)
        centre += p;
    // This is the mean of the corners, so the fan suits outlines that can be seen whole from
    // there, as convex ones can.
    centre /= static_cast<float>(outline.size());
    const std::uint32_t middle = builder.Vertex(centre, normal, shade);
    std::vector<std::uint32_t> ring;
    for (const Vec3& p : outline)
        ring.push_back(builder.Vertex(p, normal, shade));
    for (std::size_t i = 0; i < ring.size(); ++i)
        builder.Triangle(middle, ring[i], ring[(i + 1) % ring.size()]);
}

std::vector<Vec3> RevolvedRing(const std::vector<ProfilePoint>& profile, float angle)
{
    std::vector<Vec3> points;
    for (const ProfilePoint& p : profile)
        points.push_back(Revolved(p, angle));
    return points;
}
} // namespace

// Sweeps the profile into columns of vertices and joins neighbouring columns with quads. Vertices
// are shared between quads, so the surface shades smoothly except where the profile repeats a
// point with another normal.
void Revolve(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int segments, float sweepDegrees,
             const Vec4& shade)
{
    segments = std::max(segments, 3);
    const bool whole = sweepDegrees >= 360.0f - 1e-3f;
    const float sweep = glm::radians(std::min(sweepDegrees, 360.0f));
    // A full turn returns to its first column and shares it, leaving no seam; a part turn needs
    // one more to end on. With 24 segments that is 24 columns or 25.
    const int columns = whole ? segments : segments + 1;
    const std::size_t rows = profile.size();
    std::vector<std::uint32_t> ids;
    ids.reserve(static_cast<std::size_t>(columns) * rows);
    for (int c = 0; c < columns; ++c)
    {
        const float angle = sweep * static_cast<float>(c) / static_cast<float>(segments);
        for (const ProfilePoint& p : profile)
            ids.push_back(builder.Vertex(Revolved(p, angle), RevolvedNormal(p, angle), shade));
    }
    for (int c = 0; c < segments; ++c)
    {
        const std::size_t here = static_cast<std::size_t>(c) * rows;
        const std::size_t next = static_cast<std::size_t>(whole ? (c + 1) % segments : c + 1) * rows;
        // Where a row lies on the axis its quad shrinks to one triangle, and between doubled
        // profile points it vanishes; the builder drops both.
        for (std::size_t k = 0; k + 1 < rows; ++k)
            builder.Quad(ids[here + k], ids[next + k], ids[next + k + 1], ids[here + k + 1]);
    }
    if (!whole)
    {
        // The sweep runs from +x towards +y, so the first end faces back against it and the last
        // end faces on along it. At 180 degrees both face -y.
        Cap(builder, profile, 0.0f, Vec3(0.0f, -1.0f, 0.0f), shade);
        Cap(builder, profile, sweep, Vec3(-std::sin(sweep), std::cos(sweep), 0.0f), shade);
    }
}

// Makes a full turn with flat sides: each facet gets four vertices of its own and one normal,
// where Revolve would share them and shade smoothly across the edges.
void RevolveFaceted(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int sides,
                    const Vec4& shade)
{
    sides = std::max(sides, 3);
    for (int s = 0; s < sides; ++s)
    {
        const float a0 = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(sides);
        const float a1 = 2.0f * Pi * static_cast<float>(s + 1) / static_cast<float>(sides);
        for (std::size_t k = 0; k + 1 < profile.size(); ++k)
        {
            const ProfilePoint& p = profile[k];
            const ProfilePoint& q = profile[k + 1];
            const Vec3 corners[4] = {Revolved(p, a0), Revolved(p, a1), Revolved(q, a1), Revolved(q, a0)};
            // The facet's own normal, on the side its profile's normals point to.
            Vec3 normal = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
            // When p lies on the axis the first two corners coincide and their edge gives no
            // normal, so the edge at q is used instead.
            if (glm::dot(normal, normal) == 0.0f)
                normal = glm::cross(corners[2] - corners[3], corners[0] - corners[3]);
            // Still nothing: p and q coincide, or both lie on the axis, and there is no facet to
            // draw.
            if (glm::dot(normal, normal) == 0.0f) continue;
            // Only the sign of this test counts: the two profile normals, added and turned to the
            // middle of the facet, tell outside from inside.
            const Vec2 rough = p.normal + q.normal;
            const float mid = 0.5f * (a0 + a1);
            if (glm::dot(normal, Vec3(rough.x * std::cos(mid), rough.x * std::sin(mid), rough.y)) < 0.0f)
                normal = -normal;
            std::uint32_t ids[4];
            for (int i = 0; i < 4; ++i)
                ids[i] = builder.Vertex(corners[i], normal, shade);
            builder.Quad(ids[0], ids[1], ids[2], ids[3]);
        }
    }
}

// The profile runs from the axis at the bottom, out round the lower rim, up the side and back to
// the axis at the top. With radius 4, length 10 and edge radius 1, the lower rim goes from radius
// 3 at z -5 to radius 4 at z -4, and the upper one from radius 4 at z 4 to radius 3 at z 5.
std::vector<ProfilePoint> RoundedCylinderProfile(float radius, float length, float edgeRadius,
                                                 int edgeSegments)
{
    const float h = length * 0.5f;
    const float e = std::clamp(edgeRadius, 0.0f, std::min(radius, h));
    // Without rounding, one step still puts two points on each rim, one with the end's normal and
    // one with the side's, which keeps the edge sharp.
    const int steps = e > 0.0f ? std::max(edgeSegments, 1) : 1;
    std::vector<ProfilePoint> profile{{0.0f, -h, {0.0f, -1.0f}}};
    // The rounded rims: quarter turns about their centres, bottom then top.
    for (const float centreZ : {-h + e, h - e})
    {
        const float from = centreZ < 0.0f ? -0.5f * Pi : 0.0f;
        for (int i = 0; i <= steps; ++i)
        {
            const float a = from + 0.5f * Pi * static_cast<float>(i) / static_cast<float>(steps);
            profile.push_back(
                {radius - e + e * std::cos(a), centreZ + e * std::sin(a), {std::cos(a), std::sin(a)}});
        }
    }
    profile.push_back({0.0f, h, {0.0f, 1.0f}});
    return profile;
}

// An ellipse round `centreRadius`, as segments + 1 points with the last equal to the first. Both
// half sizes must be above zero, since the normals divide by them.
std::vector<ProfilePoint> TubeProfile(float centreRadius, float halfWidth, float halfDepth, int segments)
{
    segments = std::max(segments, 3);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= segments; ++i)
    {
        // The remainder brings the last angle back to exactly 0, so the section closes without a
        // rounding gap.
        const float a = 2.0f * Pi * static_cast<float>(i % segments) / static_cast<float>(segments);
        // An ellipse's normal leans towards its short axis: with half sizes 3 and 1, at 45 degrees
        // it is (0.316, 0.949), not the direction from the centre.
        const Vec2 normal = glm::normalize(Vec2(std::cos(a) / halfWidth, std::sin(a) / halfDepth));
        profile.push_back({centreRadius + halfWidth * std::cos(a), halfDepth * std::sin(a), normal});
    }
    return profile;
}

// Goes through Append, so normals stay square to the surface and a mirroring scale keeps its faces
// outwards. No scale may be zero.
MeshPtr Scaled(const Mesh& mesh, const Vec3& scale, std::string name)
{
    MeshBuilder builder;
    builder.Append(mesh, glm::scale(Mat4(1.0f), scale));
    return builder.Build(std::move(name));
}

MeshPtr MakeRoundedBoxMesh(const Vec3& size, float radius, int quarterSegments, std::string name)
{
    const Vec3 half = size * 0.5f;
    // The radius cannot pass half the shortest side, so the core box, whose corners the rounding
    // turns about, never has a negative side.
    const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const Vec3 core = half - Vec3(r);
    // Each face is a grid over a cube's face whose directions, normalised, are the normals of
    // the rounding; each grid line is doubled at the face's middle, where the flat part lies:
    // the lines on one side offset from the core's corner on that side.
    const int n = std::max(1, (quarterSegments + 1) / 2);
    std::vector<float> lines;
    std::vector<float> sides;
    for (int m = n; m >= 0; --m)
    {
        // Tangents of even angle steps spread the lines evenly round the curve. For n = 2 the
        // whole list is -1, -0.414, 0, 0, 0.414, 1; the outer lines lie at 45 degrees, where the
        // next face's grid begins with the same points.
        lines.push_back(-std::tan(0.25f * Pi * static_cast<float>(m) / static_cast<float>(n)));
        sides.push_back(-1.0f);
    }
    for (int m = 0; m <= n; ++m)
    {
        lines.push_back(std::tan(0.25f * Pi * static_cast<float>(m) / static_cast<float>(n)));
        sides.push_back(1.0f);
    }
    const std::size_t count = lines.size();
    MeshBuilder builder;
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {-1.0f, 1.0f})
        {
            // Taking the other two axes in cyclic order lets one loop body serve all six faces.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<std::uint32_t> ids;
            for (std::size_t i = 0; i < count; ++i)
                for (std::size_t j = 0; j < count; ++j)
                {
                    Vec3 direction, corner;
                    direction[axis] = sign;
                    direction[u] = lines[i];
                    direction[v] = lines[j];
                    corner[axis] = sign * core[axis];
                    corner[u] = sides[i] * core[u];
                    corner[v] = sides[j] * core[v];
                    // Without rounding the rounded strips have no area and drop out, leaving
                    // the flat faces between the doubled lines, whose normal is the face's.
                    const Vec3 normal = glm::normalize(direction);
                    ids.push_back(builder.Vertex(corner + r * normal, normal));
                }
            // The grid runs the same way on both sides of an axis, so the quads of one side arrive
            // reversed and the builder turns them by their normals.
            for (std::size_t i = 0; i + 1 < count; ++i)
                for (std::size_t j = 0; j + 1 < count; ++j)
                    builder.Quad(ids[i * count + j], ids[(i + 1) * count + j], ids[(i + 1) * count + j + 1],
                                 ids[i * count + j + 1]);
        }
    return builder.Build(std::move(name));
}

// A box of side 2 with radius 1 has a core of no size, which leaves the unit sphere; half the size
// then stretches it to fit.
MeshPtr MakeEllipsoidMesh(const Vec3& size, int quarterSegments, std::string name)
{
    return Scaled(*MakeRoundedBoxMesh(Vec3(2.0f), 1.0f, quarterSegments), size * 0.5f, std::move(name));
}

// Rounding by half the width leaves the core a line along z, so the ends are half spheres until y
// is stretched. A length below the width is raised to it: size (2, 3, 1) starts as a sphere of
// diameter 2 and ends 2 by 3 by 2.
MeshPtr MakeCapsuleMesh(const Vec3& size, int quarterSegments, std::string name)
{
    const float r = size.x * 0.5f;
    const auto round = MakeRoundedBoxMesh(Vec3(size.x, size.x, std::max(size.z, size.x)), r, quarterSegments);
    return Scaled(*round, Vec3(1.0f, size.y / size.x, 1.0f), std::move(name));
}

// Turned as a circle as wide as size.x and then stretched in y, so the edge radius holds as given
// in x and z and stretches with y.
MeshPtr MakeRoundedCylinderMesh(const Vec3& size, float edgeRadius, int segments, int edgeSegments,
                                std::string name)
{
    const float r = size.x * 0.5f;
    MeshBuilder builder;
    Revolve(builder, RoundedCylinderProfile(r, size.z, edgeRadius, edgeSegments), segments);
    return Scaled(*builder.Build(""), Vec3(1.0f, size.y / size.x, 1.0f), std::move(name));
}

MeshPtr MakeHalfCylinderMesh(const Vec3& size, float edgeRadius, int segments, int edgeSegments,
                             std::string name)
{
    const float r = size.x * 0.5f;
    MeshBuilder builder;
    Revolve(builder, RoundedCylinderProfile(r, size.z, edgeRadius, edgeSegments), segments, 180.0f);
    MeshBuilder placed;
    // The half turn fills y from 0 to r. Scaling comes first and the shift second: for size.x 4
    // and size.y 3, the height 2 becomes 3 and moves to -1.5 to 1.5, with the flat side down.
    placed.Append(*builder.Build(""), glm::translate(Mat4(1.0f), Vec3(0.0f, -size.y * 0.5f, 0.0f)) *
                                          glm::scale(Mat4(1.0f), Vec3(1.0f, size.y / r, 1.0f)));
    return placed.Build(std::move(name));
}

// The slope rises from the bottom edge at -z to the top edge at +z, so there is no front face and
// the two sides are triangles.
MeshPtr MakeWedgeMesh(const Vec3& size, std::string name)
{
    const Vec3 h = size * 0.5f;
    MeshBuilder builder;
    // Each face adds its own vertices, which keeps the edges sharp. The fan from the first corner
    // needs a convex face with its corners in order round it.
    const auto face = [&](std::initializer_list<Vec3> corners, const Vec3& normal)
    {
        std::vector<std::uint32_t> ids;
        for (const Vec3& p : corners)
            ids.push_back(builder.Vertex(p, normal));
        for (std::size_t i = 1; i + 1 < ids.size(); ++i)
            builder.Triangle(ids[0], ids[i], ids[i + 1]);
    };
    const Vec3 frontBottomLeft{-h.x, -h.y, -h.z}, frontBottomRight{h.x, -h.y, -h.z};
    const Vec3 backBottomLeft{-h.x, -h.y, h.z}, backBottomRight{h.x, -h.y, h.z};
    const Vec3 backTopLeft{-h.x, h.y, h.z}, backTopRight{h.x, h.y, h.z};
    face({frontBottomLeft, frontBottomRight, backBottomRight, backBottomLeft}, {0, -1, 0});
    face({backBottomLeft, backBottomRight, backTopRight, backTopLeft}, {0, 0, 1});
    // Square to the slope, which climbs by size.y over size.z: with half sizes y 3 and z 4 the
    // normal is (0, 0.8, -0.6).
    face({frontBottomLeft, frontBottomRight, backTopRight, backTopLeft},
         glm::normalize(Vec3(0.0f, h.z, -h.y)));
    face({frontBottomLeft, backBottomLeft, backTopLeft}, {-1, 0, 0});
    face({frontBottomRight, backBottomRight, backTopRight}, {1, 0, 0});
    return builder.Build(std::move(name));
}

namespace
{
// The section of a ring of outer radius `outer` (along x) and hole `inner`, `depth` thick.
std::vector<ProfilePoint> RingSection(float outer, float inner, float depth, int tubeSegments)
{
    // Keeping the hole under the outer radius leaves the tube some width, which the normals in
    // TubeProfile divide by. Outer 5 and hole 3 give a tube centred at 4 with half width 1.
    const float hole = std::clamp(inner, 0.0f, outer * 0.98f);
    return TubeProfile((outer + hole) * 0.5f, (outer - hole) * 0.5f, depth * 0.5f, tubeSegments);
}

// A half turn stands size.x / 2 high from y = 0; this stretches it to size.y and then lowers it by
// half, centring it on the origin.
Mat4 ArchPlacement(const Vec3& size)
{
    return glm::translate(Mat4(1.0f), Vec3(0.0f, -size.y * 0.5f, 0.0f)) *
           glm::scale(Mat4(1.0f), Vec3(1.0f, size.y / (size.x * 0.5f), 1.0f));
}

// Cuts the sweep into one point list per segment, holding the section at its start and at its end,
// so neighbouring pieces share a section. A section of 13 points gives pieces of 26. The segment
// count is used as given, and zero gives no pieces.
std::vector<std::vector<Vec3>> SweptPieces(const std::vector<ProfilePoint>& section, int segments,
                                           float sweepDegrees, const Mat4& placement)
{
    std::vector<std::vector<Vec3>> pieces;
    const float sweep = glm::radians(sweepDegrees);
    for (int s = 0; s < segments; ++s)
    {
        std::vector<Vec3> piece;
        for (const int c : {s, s + 1})
            for (const Vec3& p :
                 RevolvedRing(section, sweep * static_cast<float>(c) / static_cast<float>(segments)))
                piece.push_back(Vec3(placement * Vec4(p, 1.0f)));
        pieces.push_back(std::move(piece));
    }
    return pieces;
}
} // namespace

// Both radii are measured along x; the stretch in y then widens or narrows the outline and the
// hole together.
MeshPtr MakeRingMesh(const Vec3& size, float innerRadius, int segments, int tubeSegments, std::string name)
{
    MeshBuilder builder;
    Revolve(builder, RingSection(size.x * 0.5f, innerRadius, size.z, tubeSegments), segments);
    return Scaled(*builder.Build(""), Vec3(1.0f, size.y / size.x, 1.0f), std::move(name));
}

MeshPtr MakeArchMesh(const Vec3& size, float innerRadius, int segments, int tubeSegments, std::string name)
{
    MeshBuilder builder;
    // The half turn leaves two open ends, which Revolve closes with flat caps facing down.
    Revolve(builder, RingSection(size.x * 0.5f, innerRadius, size.z, tubeSegments), segments, 180.0f);
    MeshBuilder placed;
    placed.Append(*builder.Build(""), ArchPlacement(size));
    return placed.Build(std::move(name));
}

MeshPtr MakeFrameMesh(const Vec2& half, float corner, float halfWidth, float halfHeight, int cornerSegments,
                      int sectionSegments, std::string name)
{
    // A corner of half the shorter side is the largest that fits; the straight runs on that side
    // then have no length.
    corner = std::clamp(corner, 0.0f, std::min(half.x, half.y));
    cornerSegments = std::max(cornerSegments, 1);
    // The centre line: each corner's quarter turn, in order round the rectangle.
    struct Station
    {
        Vec3 at;
        Vec3 outward;
    };
    std::vector<Station> line;
    const Vec2 centres[4] = {{half.x - corner, half.y - corner},
                             {-(half.x - corner), half.y - corner},
                             {-(half.x - corner), -(half.y - corner)},
                             {half.x - corner, -(half.y - corner)}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= cornerSegments; ++i)
        {
            // Corner c covers the quarter turn starting at c times 90 degrees, from +x towards +z,
            // which matches the order of the centres. The straight sides need no stations of their
            // own: they span from the last of one corner to the first of the next, whose outward
            // directions agree.
            const float a =
                0.5f * Pi *
                (static_cast<float>(c) + static_cast<float>(i) / static_cast<float>(cornerSegments));
            const Vec3 outward(std::cos(a), 0.0f, std::sin(a));
            line.push_back({Vec3(centres[c].x, 0.0f, centres[c].y) + corner * outward, outward});
        }
    // Centred on radius 0, the section's radius becomes a signed offset from the centre line, from
    // -halfWidth inside to halfWidth outside.
    const auto section = TubeProfile(0.0f, halfWidth, halfHeight, sectionSegments);
    MeshBuilder builder;
    std::vector<std::uint32_t> ids;
    const std::size_t rows = section.size() - 1; // the section's last point is its first
    for (const Station& s : line)
        for (std::size_t k = 0; k < rows; ++k)
        {
            const ProfilePoint& p = section[k];
            const Vec3 at = s.at + s.outward * (p.radius) + Vec3(0.0f, p.z, 0.0f);
            ids.push_back(builder.Vertex(at, s.outward * p.normal.x + Vec3(0.0f, p.normal.y, 0.0f)));
        }
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        // Both directions wrap round, along the line and round the section, so the frame closes on
        // shared vertices and needs no caps.
        const std::size_t next = (i + 1) % line.size();
        for (std::size_t k = 0; k < rows; ++k)
        {
            const std::size_t up = (k + 1) % rows;
            builder.Quad(ids[i * rows + k], ids[next * rows + k], ids[next * rows + up], ids[i * rows + up]);
        }
    }
    return builder.Build(std::move(name));
}

// Uses the section and the y stretch of MakeRingMesh, so with equal arguments and at least 3
// segments the pieces follow that mesh segment by segment.
std::vector<std::vector<Vec3>> RingPieces(const Vec3& size, float innerRadius, int segments, int tubeSegments)
{
    return SweptPieces(RingSection(size.x * 0.5f, innerRadius, size.z, tubeSegments), segments, 360.0f,
                       glm::scale(Mat4(1.0f), Vec3(1.0f, size.y / size.x, 1.0f)));
}

// Shares its section and placement with MakeArchMesh, so a change to either helper moves the mesh
// and the pieces together.
std::vector<std::vector<Vec3>> ArchPieces(const Vec3& size, float innerRadius, int segments, int tubeSegments)
{
    return SweptPieces(RingSection(size.x * 0.5f, innerRadius, size.z, tubeSegments), segments, 180.0f,
                       ArchPlacement(size));
}

} // namespace platform
