#pragma once
// Triangle meshes: immutable once built and shared between renderers and colliders.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform
{

struct Mesh;

/// A coarser version of a mesh's shape, drawn in its place where the shape is small on the screen.
struct MeshDetail
{
    /// Drawn while the shape's bounding sphere spans at most this many pixels across.
    float maxPixels = 0.0f;
    std::shared_ptr<const Mesh> mesh;
};

struct Mesh
{
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices; // three per triangle
    /// Per-vertex colours (empty: white). Lets one geometry come in several colours.
    std::vector<Vec4> colors;
    /// Coarser versions of the same shape, in the same colours, finest first (each with a smaller
    /// `maxPixels` than the one before): the renderer draws the last one whose `maxPixels` the
    /// shape's size on the screen does not exceed, and this mesh where none fits.
    std::vector<MeshDetail> coarser;

    /// Axis-aligned bounds of the positions (both zero for an empty mesh).
    Vec3 BoundsMin() const;
    Vec3 BoundsMax() const;
};

using MeshPtr = std::shared_ptr<const Mesh>;

/// A copy of `mesh` with every vertex in `color` (its coarser versions too).
MeshPtr TintedCopy(const Mesh& mesh, const Vec4& color, std::string name);

/// A box of the given full size centred on the origin.
MeshPtr MakeBoxMesh(const Vec3& size, std::string name = "box");
/// A cylinder along local z (its axis), centred on the origin.
MeshPtr MakeCylinderMesh(float radius, float height, int segments = 24, std::string name = "cylinder");

} // namespace platform
