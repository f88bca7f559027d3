#pragma once
// Internal to platform/physics: where a ray first meets one collision object.
// Boxes and cylinders are met exactly (the simulation's own ray test against
// convex shapes is approximate and can report a thin box that a ray passes
// beside); meshes and hulls go through the simulation's ray test.

#include <optional>

#include "platform/math/Math.h"

class btCollisionObject;

namespace platform::detail
{

/// Where a ray meets a shape.
struct RayContact
{
    /// Along the ray's unit direction from its origin.
    float distance = 0.0f;
    /// Unit surface normal; a ray starting inside a solid meets it at once, facing back along the ray.
    Vec3 normal{0.0f};
};

/// The first point of `object` on the ray from `origin` along unit `direction`, no farther than `reach`.
std::optional<RayContact> CastRay(btCollisionObject& object, const Vec3& origin, const Vec3& direction,
                                  float reach);

} // namespace platform::detail
