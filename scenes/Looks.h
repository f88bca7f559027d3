#pragma once
// The generated meshes of the board's pieces and of the model's parts. One geometry per kind of
// piece; colours come from vertex tints so one material serves every colour (a geometry's own
// vertex shades, darker holes and such, multiply the tint).

#include <string>

#include "data/LevelFile.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"

namespace boltworks::looks
{

/// Size of a screw and of the pieces around it. A screw is a hex head ScrewRadius across its
/// corners with a flat cap at its outer end (+z, ScrewHeight / 2 from its centre), on a threaded
/// shank that runs back ScrewShankBeyond past ScrewHeight: in a stack the shank of each screw
/// ends inside the head of the one below, in a box or wait slot it reaches into the hole.
inline constexpr float ScrewRadius = 0.025f;
inline constexpr float ScrewHeight = 0.028f;
inline constexpr float ScrewHeadHeight = 0.012f;
inline constexpr float ScrewShankBeyond = 0.012f;
inline constexpr platform::Vec3 BoxBodySize{0.15f, 0.05f, 0.08f};
inline constexpr platform::Vec3 LidSize{0.152f, 0.012f, 0.082f};
/// The local scale a box rests at; box meshes are made that much smaller.
inline constexpr float BoxRestScale = 52.7f;
/// Local x of the three slots of a box (before the box's scale).
inline constexpr float BoxSlotSpacing = 0.046f;

/// The grey of a locked box before it gets a colour.
inline constexpr platform::Vec4 LockedBoxColor{0.72f, 0.74f, 0.78f, 1.0f};
/// The grey of the bolts' rods, of the wait slots' trays and of a concealed screw: the neutrals
/// the screw colours must stand apart from (tools/palettecheck).
inline constexpr platform::Vec4 BoltColor{0.62f, 0.64f, 0.68f, 1.0f};
inline constexpr platform::Vec4 TrayColor{0.78f, 0.8f, 0.86f, 1.0f};
inline constexpr platform::Vec4 UnknownScrewColor{0.55f, 0.57f, 0.6f, 1.0f};
/// The locked box's badge: a gold padlock beside the price on a light plate.
inline constexpr platform::Vec4 PadlockColor{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr platform::Vec4 PricePlateColor{0.97f, 0.96f, 0.92f, 1.0f};
inline constexpr platform::Vec4 PriceColor{0.16f, 0.2f, 0.36f, 1.0f};

/// A screw: hex head with a chamfered flat cap, threaded shank; its centre at the origin. Up to
/// ScrewCoarsePixels across on the screen (its bounding sphere) it is drawn from a coarser thread.
inline constexpr float ScrewCoarsePixels = 28.0f;
inline constexpr float ScrewCoarsestPixels = 18.0f;
/// Boxes, lids, the locked box's badge and the wait slots are drawn with fewer steps round
/// their roundings and holes up to this many pixels across.
inline constexpr float PieceCoarsePixels = 180.0f;
platform::MeshPtr ScrewGeometry();
/// Box body (an open tray with a lip and three holes where the slots' screws stand) and its lid
/// (a cover whose skirt reaches down over the lip), sized for a box node at BoxRestScale.
platform::MeshPtr BoxBodyGeometry();
platform::MeshPtr LidGeometry();
/// The badge on a locked box's front: a padlock and `price`, facing -z, sized for a box node.
platform::MeshPtr PadlockBadge(int price);
/// One wait slot's share of the wait row's tray, with its hole; the slot at the top's middle.
platform::MeshPtr WaitTrayGeometry(float width);
/// The grey rod of a bolt whose stack is `length` long, rounded at its outer end.
platform::MeshPtr BoltRod(float length);

/// `mesh` in `color`: its vertex shades (white when it has none) times the colour.
platform::MeshPtr Tinted(const platform::Mesh& mesh, const platform::Vec4& color, std::string name);

/// What a part's or rail's mesh and collider are made from.
struct PieceForm
{
    PartShape shape = PartShape::Box;
    platform::Vec3 size{1.0f};
    float edgeRadius = 0.0f;
    float innerRadius = 0.0f;
};
template <class Piece> PieceForm FormOf(const Piece& piece)
{
    return {piece.Shape, piece.Size, piece.EdgeRadius, piece.InnerRadius};
}
/// A part's or rail's mesh in its colour.
platform::MeshPtr PieceMesh(const PieceForm& form, const platform::Vec4& color, const std::string& name);
/// The same triangles for a mesh collider.
std::shared_ptr<const platform::CollisionMesh> CollisionFrom(const platform::Mesh& mesh);
/// A part's or rail's collision mesh: its triangles, and the solid they outline: the exact box,
/// round cylinder, sphere or capsule, else the hull of a convex shape's mesh, or a ring's or
/// arch's convex pieces (which leave its hole open).
std::shared_ptr<const platform::CollisionMesh> PieceCollision(const PieceForm& form,
                                                              const platform::Mesh& mesh);

} // namespace boltworks::looks
