/*
 * Makes coloured copies of shared meshes, and collision meshes from the same triangles.
 */
#include "scenes/Looks.h"

namespace boltworks::looks
{

platform::MeshPtr Tinted(const platform::Mesh& mesh, const platform::Vec4& color, std::string name)
{
    auto copy = std::make_shared<platform::Mesh>(mesh);
    copy->name = std::move(name);
    // The loop below multiplies, so every position needs a shade first.
    if (copy->colors.size() != copy->positions.size())
        copy->colors.assign(copy->positions.size(), platform::Vec4(1.0f));
    for (platform::Vec4& c : copy->colors)
        c *= color;
    // The copied details still refer to the source's coarser meshes, so each is replaced with a
    // tinted copy.
    for (platform::MeshDetail& detail : copy->coarser)
        detail.mesh = Tinted(*detail.mesh, color, copy->name);
    return copy;
}

std::shared_ptr<const platform::CollisionMesh> CollisionFrom(const platform::Mesh& mesh)
{
    auto collision = std::make_shared<platform::CollisionMesh>();
    collision->positions = mesh.positions;
    collision->indices = mesh.indices;
    return collision;
}

} // namespace boltworks::looks
