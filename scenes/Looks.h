#pragma once
// The generated meshes of the board's pieces. One geometry per kind of piece;
// colours come from vertex tints so one material serves every colour.

#include "data/LevelFile.h"
#include "platform/physics/CollisionMesh.h"
#include "platform/render/Mesh.h"

namespace boltworks::looks
{

/// Size of a screw (a hex nut) and of the pieces around it.
inline constexpr float ScrewRadius = 0.025f;
inline constexpr float ScrewHeight = 0.028f;
inline constexpr platform::Vec3 BoxBodySize{0.15f, 0.05f, 0.08f};
inline constexpr platform::Vec3 LidSize{0.152f, 0.012f, 0.082f};
/// The local scale a box rests at; box meshes are made that much smaller.
inline constexpr float BoxRestScale = 52.7f;
/// Local x of the three slots of a box (before the box's scale).
inline constexpr float BoxSlotSpacing = 0.046f;

platform::MeshPtr ScrewGeometry();
/// The grey of a locked box before it gets a colour.
inline constexpr platform::Vec4 LockedBoxColor{0.72f, 0.74f, 0.78f, 1.0f};
/// The grey of the bolts' rods, of the wait slots' trays and of a concealed screw: the neutrals
/// the screw colours must stand apart from (tools/palettecheck).
inline constexpr platform::Vec4 BoltColor{0.62f, 0.64f, 0.68f, 1.0f};
inline constexpr platform::Vec4 TrayColor{0.78f, 0.8f, 0.86f, 1.0f};
inline constexpr platform::Vec4 UnknownScrewColor{0.55f, 0.57f, 0.6f, 1.0f};
/// Box body and lid, sized for a box node at BoxRestScale.
platform::MeshPtr BoxBodyGeometry();
platform::MeshPtr LidGeometry();
/// The grey rod of a bolt whose stack is `length` long.
platform::MeshPtr BoltRod(float length);
/// A part's or rail's mesh in its colour.
platform::MeshPtr PieceMesh(PartShape shape, const platform::Vec3& size, const platform::Vec4& color,
                            const std::string& name);
/// The same triangles for a mesh collider.
std::shared_ptr<const platform::CollisionMesh> CollisionFrom(const platform::Mesh& mesh);
/// A part's or rail's collision mesh: its triangles, and the box or cylinder they outline.
std::shared_ptr<const platform::CollisionMesh> PieceCollision(PartShape shape, const platform::Vec3& size,
                                                              const platform::Mesh& mesh);

} // namespace boltworks::looks
