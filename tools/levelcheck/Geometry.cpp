/*
 * Turns level data into oriented boxes and tests them against each other or against a point. The
 * box builders all end in MakeObb, which gives unit axes at right angles with half extents along
 * them; Overlap depends on both.
 */
#include "tools/levelcheck/Geometry.h"

#include <cmath>
#include <vector>

#include "board/BoardRules.h"

namespace boltworks::check
{

using platform::Vec3;

Obb MakeObb(const Vec3& centre, const Vec3& rotation, const Vec3& half)
{
    const platform::Quat q = platform::EulerToQuat(rotation);
    return {centre, {q * Vec3(1, 0, 0), q * Vec3(0, 1, 0), q * Vec3(0, 0, 1)}, half};
}

bool Overlap(const Obb& a, const Obb& b)
{
    // Up to 15 axes are tried: three face normals of each box and the nine cross products of their
    // edges.
    std::vector<Vec3> axes(a.axes.begin(), a.axes.end());
    axes.insert(axes.end(), b.axes.begin(), b.axes.end());
    for (const Vec3& u : a.axes)
        for (const Vec3& v : b.axes)
        {
            const Vec3 c = glm::cross(u, v);
            // Parallel edges give a cross product near zero that cannot be normalized; the face
            // normals already cover that case.
            if (glm::length(c) > 1e-4f) axes.push_back(glm::normalize(c));
        }
    const Vec3 d = b.centre - a.centre;
    for (const Vec3& axis : axes)
    {
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i)
        {
            ra += a.half[i] * std::abs(glm::dot(a.axes[static_cast<std::size_t>(i)], axis));
            rb += b.half[i] * std::abs(glm::dot(b.axes[static_cast<std::size_t>(i)], axis));
        }
        // One axis with a gap proves the boxes apart. Two cubes of half extent 0.5 with centres 1
        // apart give 1 >= 0.9999, so touching is no overlap.
        if (std::abs(glm::dot(d, axis)) >= ra + rb - 1e-4f) return false;
    }
    return true;
}

Obb PieceObb(const PartData& part, float shrink)
{
    // Each face moves in by `shrink`: a side of 2 with 0.1 becomes 1.8. Keep it below half the
    // shortest side, or a half extent turns negative.
    return MakeObb(part.Position, part.Rotation, part.Size * 0.5f - Vec3(shrink));
}

Obb PieceObb(const RailData& rail, float shrink)
{
    return MakeObb(rail.Position, rail.Rotation, rail.Size * 0.5f - Vec3(shrink));
}

bool Inside(const PartData& part, const Vec3& point)
{
    const platform::Quat q = platform::EulerToQuat(part.Rotation);
    const Vec3 local = glm::inverse(q) * (point - part.Position);
    const Vec3 h = part.Size * 0.5f;
    // The cylinder runs along local z with an elliptical section, and its surface counts as
    // inside. With h.x = 2 and h.y = 1, the point (1, 0.5) gives 0.25 + 0.25, inside.
    if (part.Shape == PartShape::Cylinder)
        return std::abs(local.z) <= h.z &&
               (local.x * local.x) / (h.x * h.x) + (local.y * local.y) / (h.y * h.y) <= 1.0f;
    return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

Vec3 ForwardOf(const BoltData& bolt)
{
    return platform::EulerToQuat(bolt.Rotation) * Vec3(0, 0, 1);
}

namespace
{
// A box along the bolt's forward axis from `from` to `to`, `width` across.
Obb AlongBolt(const BoltData& bolt, float from, float to, float width)
{
    // For `from` = -2 and `to` = 0 the centre lies 1 behind the bolt and the half length is 1;
    // `from` must not exceed `to`.
    return MakeObb(bolt.Position + ForwardOf(bolt) * ((from + to) * 0.5f), bolt.Rotation,
                   Vec3(width * 0.5f, width * 0.5f, (to - from) * 0.5f));
}
} // namespace

Obb ProbeObb(const BoltData& bolt)
{
    // The probe's centre is an offset in the bolt's own frame, so it is rotated before being
    // added.
    return MakeObb(bolt.Position + platform::EulerToQuat(bolt.Rotation) * ProbeCenter, bolt.Rotation,
                   ProbeSize * 0.5f);
}

Obb TapObb(const BoltData& bolt)
{
    return AlongBolt(bolt, 0.0f, BoltTapLength(static_cast<int>(bolt.Screws.size()), bolt.OffsetZ),
                     BoltTapWidth);
}

Obb ShaftObb(const BoltData& bolt)
{
    return AlongBolt(bolt, -BoltShaftDepth, 0.0f, BoltShaftWidth);
}

} // namespace boltworks::check
