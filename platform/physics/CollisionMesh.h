#pragma once
// Triangle geometry for mesh colliders. Meshes are immutable once built and
// shared between colliders (and copies of template nodes).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform
{

struct CollisionMesh
{
    /// Vertex positions in the node's local units.
    std::vector<Vec3> positions;
    /// Three vertex indices per triangle.
    std::vector<std::uint32_t> indices;

    /// Empty when the mesh is usable; otherwise what is wrong with it.
    std::string Problem() const;
};

} // namespace platform
