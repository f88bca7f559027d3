/*
 * Measures meshes, recolours them and builds flat-shaded boxes and cylinders. Both makers give
 * each face its own vertices, so the edges stay sharp, and order the indices so that the cross
 * product of a triangle's first two edges points out of the solid. Nothing here corrects that
 * order afterwards: a changed corner order turns a face inside out. The makers leave the colour
 * list empty, which means white.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform
{

Vec3 Mesh::BoundsMin() const
{
    if (positions.empty()) return Vec3(0.0f);
    Vec3 m = positions.front();
    for (const Vec3& p : positions)
        m = glm::min(m, p);
    return m;
}

Vec3 Mesh::BoundsMax() const
{
    if (positions.empty()) return Vec3(0.0f);
    Vec3 m = positions.front();
    for (const Vec3& p : positions)
        m = glm::max(m, p);
    return m;
}

MeshPtr TintedCopy(const Mesh& mesh, const Vec4& color, std::string name)
{
    auto copy = std::make_shared<Mesh>(mesh);
    copy->name = std::move(name);
    copy->colors.assign(copy->positions.size(), color);
    // The copied list still points at the original's coarser meshes, so each is replaced by a
    // tinted copy of its own and the source stays as it was. The entries must not be null.
    for (MeshDetail& detail : copy->coarser)
        detail.mesh = TintedCopy(*detail.mesh, color, copy->name);
    return copy;
}

namespace
{
// The corners go round the outline; the two triangles share the diagonal from a to c and keep the
// order given.
void AddQuad(Mesh& mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal)
{
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vec3& p : {a, b, c, d})
    {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + i);
}
} // namespace

MeshPtr MakeBoxMesh(const Vec3& size, std::string name)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    const Vec3 h = size * 0.5f;
    // Each face wound clockwise seen from outside (left-handed convention).
    AddQuad(*mesh, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    AddQuad(*mesh, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    AddQuad(*mesh, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    AddQuad(*mesh, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    AddQuad(*mesh, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    AddQuad(*mesh, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    return mesh;
}

MeshPtr MakeCylinderMesh(float radius, float height, int segments, std::string name)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // With two segments the ring points would lie opposite each other, and their midpoint would
    // give the side no normal.
    segments = std::max(segments, 3);
    const float hz = height * 0.5f;
    const auto ring = [&](int i)
    {
        const float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(segments);
        return Vec2(std::cos(a), std::sin(a));
    };
    for (int i = 0; i < segments; ++i)
    {
        const Vec2 a = ring(i), b = ring(i + 1);
        // The midpoint of the two ring points faces straight out of the flat side: with 3 segments
        // the first side spans 0 to 120 degrees and faces 60.
        const Vec3 n = glm::normalize(Vec3((a + b) * 0.5f, 0.0f));
        // Like the box, every face winds clockwise seen from outside.
        AddQuad(*mesh, {a * radius, -hz}, {b * radius, -hz}, {b * radius, hz}, {a * radius, hz}, n);
        // Caps as fans of triangles.
        for (float z : {-hz, hz})
        {
            const auto base = static_cast<std::uint32_t>(mesh->positions.size());
            const Vec3 normal(0, 0, z < 0 ? -1.0f : 1.0f);
            mesh->positions.insert(mesh->positions.end(), {{0, 0, z}, {a * radius, z}, {b * radius, z}});
            mesh->normals.insert(mesh->normals.end(), {normal, normal, normal});
            // Seen from below the ring runs the other way round, so the bottom cap swaps its last
            // two corners.
            if (z < 0)
                mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1});
            else
                mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
        }
    }
    return mesh;
}

} // namespace platform
