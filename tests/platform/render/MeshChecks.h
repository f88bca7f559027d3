#pragma once
// What a generated solid must be for the renderer and the light: closed, every face wound
// clockwise seen from outside, normals of unit length on the side the face is wound to.

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform::testing
{

struct MeshCheck
{
    std::size_t triangles = 0;
    /// Edges (corners welded by position) that no triangle runs the other way: holes.
    std::size_t openEdges = 0;
    /// Edges that two triangles run the same way: a face turned inside out, or faces on faces.
    std::size_t repeatedEdges = 0;
    /// Normals not of unit length.
    std::size_t badNormals = 0;
    /// Corners whose normal faces away from the side their triangle is wound to.
    std::size_t normalsAgainstFaces = 0;
    /// Welded corners whose vertices carry different normals: sharp edges and corners.
    std::size_t splitCorners = 0;
    /// Enclosed volume, positive when the faces wind clockwise seen from outside.
    double volume = 0.0;
};

/// Welds corners closer than `weld` and counts what is wrong.
inline MeshCheck CheckMesh(const Mesh& mesh, float weld = 1e-6f)
{
    MeshCheck check;
    using Cell = std::tuple<long long, long long, long long>;
    std::map<Cell, std::vector<std::uint32_t>> cells;
    std::vector<std::uint32_t> welded(mesh.positions.size());
    std::vector<Vec3> kept;
    const auto cellOf = [&](const Vec3& p)
    {
        return Cell{static_cast<long long>(std::floor(p.x / weld)),
                    static_cast<long long>(std::floor(p.y / weld)),
                    static_cast<long long>(std::floor(p.z / weld))};
    };
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    {
        const Vec3& p = mesh.positions[i];
        const auto [cx, cy, cz] = cellOf(p);
        bool found = false;
        for (long long dx = -1; dx <= 1 && !found; ++dx)
            for (long long dy = -1; dy <= 1 && !found; ++dy)
                for (long long dz = -1; dz <= 1 && !found; ++dz)
                {
                    const auto it = cells.find({cx + dx, cy + dy, cz + dz});
                    if (it == cells.end()) continue;
                    for (std::uint32_t id : it->second)
                        if (glm::length(kept[id] - p) <= weld)
                        {
                            welded[i] = id;
                            found = true;
                            break;
                        }
                }
        if (!found)
        {
            welded[i] = static_cast<std::uint32_t>(kept.size());
            cells[{cx, cy, cz}].push_back(welded[i]);
            kept.push_back(p);
        }
    }

    std::unordered_map<std::uint64_t, int> edges;
    const auto key = [](std::uint32_t from, std::uint32_t to)
    { return (static_cast<std::uint64_t>(from) << 32) | to; };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        ++check.triangles;
        const std::uint32_t corners[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vec3 a = mesh.positions[corners[0]], b = mesh.positions[corners[1]],
                   c = mesh.positions[corners[2]];
        const Vec3 wound = glm::cross(b - a, c - a);
        check.volume += glm::dot(a, wound) / 6.0;
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t from = welded[corners[k]], to = welded[corners[(k + 1) % 3]];
            if (from != to) ++edges[key(from, to)];
            if (glm::dot(mesh.normals[corners[k]], wound) <= 0.0f) ++check.normalsAgainstFaces;
        }
    }
    for (const auto& [edge, count] : edges)
    {
        if (count > 1) check.repeatedEdges += static_cast<std::size_t>(count - 1);
        const std::uint64_t back = (edge << 32) | (edge >> 32);
        if (!edges.count(back)) ++check.openEdges;
    }
    for (const Vec3& n : mesh.normals)
        if (std::abs(glm::length(n) - 1.0f) > 1e-4f) ++check.badNormals;
    std::vector<int> firstVertex(kept.size(), -1);
    std::vector<bool> split(kept.size(), false);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    {
        int& first = firstVertex[welded[i]];
        if (first < 0)
            first = static_cast<int>(i);
        else if (glm::dot(mesh.normals[static_cast<std::size_t>(first)], mesh.normals[i]) < 0.9999f)
            split[welded[i]] = true;
    }
    for (bool s : split)
        check.splitCorners += s ? 1 : 0;
    return check;
}

} // namespace platform::testing
