#include "scenes/Looks.h"

namespace boltworks::looks
{

using platform::Vec3;
using platform::Vec4;

platform::MeshPtr ScrewGeometry()
{
    static const platform::MeshPtr mesh = platform::MakeCylinderMesh(ScrewRadius, ScrewHeight, 6, "screw");
    return mesh;
}

platform::MeshPtr BoxBodyGeometry()
{
    static const platform::MeshPtr mesh = platform::MakeBoxMesh(BoxBodySize / BoxRestScale, "box");
    return mesh;
}

platform::MeshPtr LidGeometry()
{
    static const platform::MeshPtr mesh = platform::MakeBoxMesh(LidSize / BoxRestScale, "lid");
    return mesh;
}

platform::MeshPtr BoltRod(float length)
{
    auto rod = std::make_shared<platform::Mesh>(*platform::MakeCylinderMesh(0.008f, length, 10, "bolt"));
    // The rod starts at the bolt's base and runs out along its forward axis.
    for (Vec3& p : rod->positions)
        p.z += length * 0.5f;
    rod->colors.assign(rod->positions.size(), BoltColor);
    return rod;
}

platform::MeshPtr PieceMesh(PartShape shape, const Vec3& size, const Vec4& color, const std::string& name)
{
    if (shape == PartShape::Box) return platform::TintedCopy(*platform::MakeBoxMesh(size), color, name);
    // A unit cylinder stretched to the diameters and length asked for.
    auto mesh = std::make_shared<platform::Mesh>(*platform::MakeCylinderMesh(0.5f, 1.0f, 28));
    for (Vec3& p : mesh->positions)
        p *= size;
    mesh->name = name;
    mesh->colors.assign(mesh->positions.size(), color);
    return mesh;
}

std::shared_ptr<const platform::CollisionMesh> CollisionFrom(const platform::Mesh& mesh)
{
    auto collision = std::make_shared<platform::CollisionMesh>();
    collision->positions = mesh.positions;
    collision->indices = mesh.indices;
    return collision;
}

std::shared_ptr<const platform::CollisionMesh> PieceCollision(PartShape shape, const Vec3& size,
                                                              const platform::Mesh& mesh)
{
    auto collision = std::make_shared<platform::CollisionMesh>(*CollisionFrom(mesh));
    // The mesh is the box, or the cylinder along z, of that size.
    collision->primitive.kind = shape == PartShape::Box ? platform::CollisionPrimitive::Kind::Box
                                                        : platform::CollisionPrimitive::Kind::Cylinder;
    collision->primitive.size = size;
    return collision;
}

} // namespace boltworks::looks
