// The meshes and colliders of the model's parts and rails, one per shape of the level file.

#include "platform/render/MeshShapes.h"
#include "scenes/Looks.h"

namespace boltworks::looks
{

using platform::Vec3;

namespace
{
// Detail chosen for a phone: every shape stays under a thousand triangles.
constexpr int QuarterSegments = 6;
// Kept even, since the half cylinder uses half of it.
constexpr int CylinderSegments = 28;
constexpr int RimSegments = 3;
// The ring and arch counts are used for both the mesh and its collision pieces, so that the two
// follow the same facets.
constexpr int RingSegments = 32;
constexpr int ArchSegments = 16;
constexpr int TubeSegments = 12;

platform::MeshPtr PieceGeometry(const PieceForm& form)
{
    const Vec3& size = form.size;
    switch (form.shape)
    {
    case PartShape::Box:
        return platform::MakeBoxMesh(size);
    case PartShape::RoundedBox:
        return platform::MakeRoundedBoxMesh(size, form.edgeRadius, QuarterSegments);
    case PartShape::Cylinder:
        return platform::MakeRoundedCylinderMesh(size, form.edgeRadius, CylinderSegments, RimSegments);
    case PartShape::HalfCylinder:
        return platform::MakeHalfCylinderMesh(size, form.edgeRadius, CylinderSegments / 2, RimSegments);
    case PartShape::Wedge:
        return platform::MakeWedgeMesh(size);
    case PartShape::Sphere:
        return platform::MakeEllipsoidMesh(size, QuarterSegments);
    case PartShape::Capsule:
        return platform::MakeCapsuleMesh(size, QuarterSegments);
    case PartShape::Ring:
        return platform::MakeRingMesh(size, form.innerRadius, RingSegments, TubeSegments);
    case PartShape::Arch:
        return platform::MakeArchMesh(size, form.innerRadius, ArchSegments, TubeSegments);
    }
    // Reached only by a shape value outside the cases above, which then gets a plain box.
    return platform::MakeBoxMesh(size);
}
} // namespace

// The form alone decides the geometry; colour and name are applied to the result afterwards.
platform::MeshPtr PieceMesh(const PieceForm& form, const platform::Vec4& color, const std::string& name)
{
    return Tinted(*PieceGeometry(form), color, name);
}

// Takes the mesh already made for the same form, because the hull is built from its vertices while
// the primitive uses the form's size.
std::shared_ptr<const platform::CollisionMesh> PieceCollision(const PieceForm& form,
                                                              const platform::Mesh& mesh)
{
    using Kind = platform::CollisionPrimitive::Kind;
    // Works on its own copy, so the changes below cannot reach the object CollisionFrom returned.
    auto collision = std::make_shared<platform::CollisionMesh>(*CollisionFrom(mesh));
    const auto exactly = [&](Kind kind)
    {
        collision->primitive.kind = kind;
        collision->primitive.size = form.size;
    };
    // Round solids that turn out oval are the hull of their mesh instead.
    const auto hull = [&] { collision->convexPieces = {mesh.positions}; };
    switch (form.shape)
    {
    // Described fully by its primitive, so no hull is set here.
    case PartShape::Box:
        exactly(Kind::Box);
        break;
    case PartShape::Cylinder:
        // A rounded rim no longer matches the exact cylinder, so such a piece gets the hull alone.
        if (form.edgeRadius <= 0.0f) exactly(Kind::Cylinder);
        hull();
        break;
    // Gets both descriptions: the exact primitive and the hull for oval sizes.
    case PartShape::Sphere:
        exactly(Kind::Sphere);
        hull();
        break;
    case PartShape::Capsule:
        exactly(Kind::Capsule);
        hull();
        break;
    // No primitive is set for these; one hull of the vertices stands for the whole piece.
    case PartShape::RoundedBox:
    case PartShape::HalfCylinder:
    case PartShape::Wedge:
        hull();
        break;
    // A single hull would close the hole, so the ring is divided into convex pieces around it. The
    // arch is handled likewise.
    case PartShape::Ring:
        collision->convexPieces =
            platform::RingPieces(form.size, form.innerRadius, RingSegments, TubeSegments);
        break;
    case PartShape::Arch:
        collision->convexPieces =
            platform::ArchPieces(form.size, form.innerRadius, ArchSegments, TubeSegments);
        break;
    }
    return collision;
}

} // namespace boltworks::looks
