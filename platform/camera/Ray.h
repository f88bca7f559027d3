#pragma once
// A half-line in world space: where it starts and which way it goes.

#include "platform/math/Math.h"

namespace platform
{

struct Ray
{
    Vec3 origin{0.0f};
    /// Unit length.
    Vec3 direction{0.0f, 0.0f, 1.0f};

    /// The point `distance` along the ray.
    Vec3 At(float distance) const { return origin + direction * distance; }
};

} // namespace platform
