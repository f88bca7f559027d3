#pragma once
// A box collider in the node's local space.

#include "platform/physics/Collider.h"

namespace platform
{

class BoxCollider : public ComponentOf<BoxCollider, Collider>
{
public:
    /// The box's centre in the node's local space.
    Vec3 center{0.0f};
    /// The box's full size in local units.
    Vec3 size{1.0f};

    /// Setters that apply at once.
    void SetCenter(const Vec3& localCenter);
    void SetSize(const Vec3& localSize);

    ColliderGeometry Geometry(const Vec3& scale) const override;
};

} // namespace platform
