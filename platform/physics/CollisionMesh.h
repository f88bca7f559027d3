#pragma once
// Triangle geometry for mesh colliders. Meshes are immutable once built and
// shared between colliders (and copies of template nodes).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform
{

/// A simple solid that a mesh's triangles outline.
struct CollisionPrimitive
{
    enum class Kind
    {
        None,
        Box,
        /// A cylinder along z; size.x and size.y are its diameters.
        Cylinder,
        /// A sphere of diameter size.x (size.y and size.z equal to it).
        Sphere,
        /// A capsule along z: diameter size.x (and size.y), length size.z with both rounded ends.
        Capsule,
    };
    Kind kind = Kind::None;
    /// Its centre and full size, in the mesh's units.
    Vec3 center{0.0f};
    Vec3 size{0.0f};

    /// A solid with a finite centre and a finite size above zero.
    bool Usable() const;
};

struct CollisionMesh
{
    /// Vertex positions in the node's local units.
    std::vector<Vec3> positions;
    /// Three vertex indices per triangle.
    std::vector<std::uint32_t> indices;
    /// The solid the triangles outline, if they do: a collider then uses that
    /// solid itself, convex or not, which is exact and far cheaper to test (a
    /// cylinder, sphere or capsule only while it stays round under the node's scale).
    CollisionPrimitive primitive;
    /// Otherwise the solid as a union of convex pieces, each given by points
    /// whose hull it is: a collider then uses that union, convex or not (a ring
    /// keeps its hole, falling or held). Empty: the triangles, or their hull.
    std::vector<std::vector<Vec3>> convexPieces;

    /// Empty when the mesh is usable; otherwise what is wrong with it.
    std::string Problem() const;
};

} // namespace platform
