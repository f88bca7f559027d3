#include "platform/physics/CollisionMesh.h"

#include <cmath>

namespace platform
{

std::string CollisionMesh::Problem() const
{
    if (indices.empty()) return "collision mesh has no triangles";
    if (indices.size() % 3 != 0)
        return "collision mesh index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (std::uint32_t index : indices)
        if (index >= positions.size())
            return "collision mesh index " + std::to_string(index) + " is past its " +
                   std::to_string(positions.size()) + " positions";
    for (const Vec3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "collision mesh has a position that is not a finite number";
    return {};
}

} // namespace platform
