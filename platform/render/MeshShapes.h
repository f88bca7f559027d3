#pragma once
// Generated solids beyond the plain box and cylinder: rounded boxes, spheres, capsules, cylinders
// with rounded rims, wedges, rings and arches, and the tools they are made with (a mesh builder
// that winds every triangle to face along its normals, surfaces of revolution, transforms).
// Every solid is closed, centred on the bounds of its `size`, wound clockwise seen from outside,
// with smooth normals on curved surfaces and split normals at real edges.

#include <string>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform
{

/// Collects vertices and triangles. Triangles are wound so that they face the way their vertices'
/// normals point (clockwise seen from that side); triangles without area are left out, so a
/// surface may pinch to a point or repeat a vertex to split its normals.
class MeshBuilder
{
public:
    /// Adds a vertex; `shade` multiplies the colour the mesh is later tinted with.
    std::uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec4& shade = Vec4(1.0f));
    /// A triangle facing along its vertices' normals.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles a-b-c and a-c-d.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    /// `mesh` moved by `transform` (normals follow; a mirroring transform keeps the faces outward).
    void Append(const Mesh& mesh, const Mat4& transform = Mat4(1.0f));

    std::size_t VertexCount() const { return mesh_.positions.size(); }
    /// The mesh so far, named. Vertex shades become its colours only when any is not white.
    MeshPtr Build(std::string name) const;

private:
    Mesh mesh_;
    bool shaded_ = false;
};

/// One point of a profile revolved about the z axis: its distance from the axis, its z and its
/// outward normal in that plane (x: away from the axis, y: along z). Two consecutive points at
/// one place with different normals make a sharp edge.
struct ProfilePoint
{
    float radius;
    float z;
    Vec2 normal;
};

/// The profile revolved about z through `sweepDegrees` from +x towards +y in `segments` steps.
/// A sweep short of a whole turn is closed by flat end caps (the profile must then bound a
/// region that is star-shaped from its centroid, or run from the axis back to the axis).
void Revolve(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int segments,
             float sweepDegrees = 360.0f, const Vec4& shade = Vec4(1.0f));

/// The profile turned about z in `sides` flat facets (a hexagonal prism from a cylinder's profile),
/// its first corner on +x; every facet keeps its own normal.
void RevolveFaceted(MeshBuilder& builder, const std::vector<ProfilePoint>& profile, int sides,
                    const Vec4& shade = Vec4(1.0f));

/// A profile for a cylinder of `radius` and `length` along z whose two rims are rounded by
/// `edgeRadius` (0: sharp) in `edgeSegments` steps; it runs from the axis to the axis.
std::vector<ProfilePoint> RoundedCylinderProfile(float radius, float length, float edgeRadius,
                                                 int edgeSegments);
/// A closed elliptic tube profile about (centreRadius, 0): `halfWidth` across, `halfDepth` along z.
std::vector<ProfilePoint> TubeProfile(float centreRadius, float halfWidth, float halfDepth, int segments);

/// `mesh` scaled per axis, its normals kept perpendicular to its surface.
MeshPtr Scaled(const Mesh& mesh, const Vec3& scale, std::string name);

/// A box of `size` whose edges and corners are rounded by `radius` (at most half the smallest
/// size), `quarterSegments` steps to each rounded quarter (an even number; odd ones are raised).
MeshPtr MakeRoundedBoxMesh(const Vec3& size, float radius, int quarterSegments = 6,
                           std::string name = "rounded-box");
/// An ellipsoid with diameters `size` (a sphere when they are equal).
MeshPtr MakeEllipsoidMesh(const Vec3& size, int quarterSegments = 6, std::string name = "sphere");
/// A capsule along z: diameters size.x and size.y, length size.z (at least size.x) with its ends
/// rounded by half of size.x.
MeshPtr MakeCapsuleMesh(const Vec3& size, int quarterSegments = 6, std::string name = "capsule");
/// A cylinder along z of diameters size.x and size.y and length size.z, its rims rounded by
/// `edgeRadius` (0: sharp).
MeshPtr MakeRoundedCylinderMesh(const Vec3& size, float edgeRadius, int segments = 28, int edgeSegments = 3,
                                std::string name = "cylinder");
/// The upper half (+y) of a cylinder along z: size.x across, size.y high (its radius for a round
/// one), size.z long; its curved rims rounded by `edgeRadius`, its flat face down.
MeshPtr MakeHalfCylinderMesh(const Vec3& size, float edgeRadius, int segments = 14, int edgeSegments = 3,
                             std::string name = "half-cylinder");
/// A ramp: full bottom (-y) and back (+z) faces, its slope facing front (-z) and up.
MeshPtr MakeWedgeMesh(const Vec3& size, std::string name = "wedge");
/// A ring about z: outer diameters size.x and size.y, size.z thick, a hole of `innerRadius` along x
/// (stretched like the ring along y); its tube is round in section when size.z equals its width.
MeshPtr MakeRingMesh(const Vec3& size, float innerRadius, int segments = 32, int tubeSegments = 12,
                     std::string name = "ring");
/// The upper half (+y) of such a ring standing on its two cut ends: size.x across, size.y high
/// (its outer radius along y), size.z thick.
MeshPtr MakeArchMesh(const Vec3& size, float innerRadius, int segments = 16, int tubeSegments = 12,
                     std::string name = "arch");

/// A closed tube around a rounded rectangle lying in the xz plane: its centre line has half sizes
/// `half` (x, z) and corners rounded by `corner`; its section is an ellipse `halfWidth` across and
/// `halfHeight` high (y). A tray's lip, a lid's skirt.
MeshPtr MakeFrameMesh(const Vec2& half, float corner, float halfWidth, float halfHeight,
                      int cornerSegments = 4, int sectionSegments = 8, std::string name = "frame");

/// The convex pieces a ring or an arch of those numbers is made of, as point sets (one for each
/// step of its sweep), in the mesh's units: their union is the solid the mesh outlines.
std::vector<std::vector<Vec3>> RingPieces(const Vec3& size, float innerRadius, int segments = 32,
                                          int tubeSegments = 12);
std::vector<std::vector<Vec3>> ArchPieces(const Vec3& size, float innerRadius, int segments = 16,
                                          int tubeSegments = 12);

} // namespace platform
