#pragma once
// Internal to platform/physics: whether two shapes touch. Only yes or no, so
// it never works out how deep they go; queries and trigger reports use it
// instead of the simulation's contact generation. Convex shapes count as
// solids; a triangle mesh is its surface.

class btCollisionShape;
class btTransform;

namespace platform::detail
{

/// True when the shapes at these poses overlap or lie closer than `tolerance`.
/// Two triangle meshes never touch (as in the simulation).
bool Touching(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
              const btTransform& poseB, float tolerance);

} // namespace platform::detail
