/*
 * Validates collision geometry before it is used. Problem stops at the first fault and returns its
 * description, so an empty string means that the triangles, the optional primitive and the convex
 * pieces all passed.
 */
#include "platform/physics/CollisionMesh.h"

#include <cmath>

namespace platform
{

namespace
{
bool IsFinite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool CollisionPrimitive::Usable() const
{
    // The comparisons alone would let infinity through, hence the finite checks.
    return IsFinite(center) && IsFinite(size) && size.x > 0.0f && size.y > 0.0f && size.z > 0.0f;
}

std::string CollisionMesh::Problem() const
{
    if (indices.empty()) return "collision mesh has no triangles";
    if (indices.size() % 3 != 0)
        return "collision mesh index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    // An index equal to the position count is already out of range: with 8 positions the last
    // valid one is 7.
    for (std::uint32_t index : indices)
        if (index >= positions.size())
            return "collision mesh index " + std::to_string(index) + " is past its " +
                   std::to_string(positions.size()) + " positions";
    for (const Vec3& p : positions)
        if (!IsFinite(p)) return "collision mesh has a position that is not a finite number";
    if (primitive.kind != CollisionPrimitive::Kind::None && !primitive.Usable())
        return "collision mesh primitive needs a finite centre and a finite size above 0";
    for (const std::vector<Vec3>& piece : convexPieces)
    {
        // Four points are the fewest that can enclose a volume.
        if (piece.size() < 4) return "collision mesh convex piece has fewer than 4 points";
        for (const Vec3& p : piece)
            if (!IsFinite(p)) return "collision mesh convex piece has a point that is not a finite number";
    }
    return {};
}

} // namespace platform
