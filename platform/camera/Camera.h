#pragma once
// A camera on a node. It looks along the node's +z with the node's +y up
// (left-handed world); the node's scale is ignored.

#include "platform/camera/Ray.h"
#include "platform/camera/Screen.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform
{

class Scene;

class Camera : public ComponentOf<Camera>
{
public:
    /// Vertical field of view in degrees (perspective mode).
    float fieldOfView = 60.0f;
    /// Distance to the near clip plane; rays start on it.
    float nearClip = 0.1f;
    /// Distance to the far clip plane.
    float farClip = 100.0f;
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Half the visible height in world units (orthographic mode).
    float orthographicSize = 5.0f;
    /// The camera Main() prefers.
    bool isMain = false;

    /// First active, enabled camera marked main; else the first active, enabled camera; else nullptr.
    static Camera* Main(const Scene& scene);

    /// World-to-camera matrix.
    Mat4 ViewMatrix() const;
    /// Camera-to-clip matrix (clip depth -1..1) for a width/height ratio.
    Mat4 ProjectionMatrix(float aspect) const;

    /// The ray from the near plane through a pixel (origin bottom-left, y up).
    Ray ScreenPointToRay(Vec2 pixel, const Screen& screen) const;
    /// The pixel a world point lands on (x, y) and its distance along the view axis (z).
    Vec3 WorldToScreenPoint(Vec3 world, const Screen& screen) const;

private:
    /// Half the view's height and width at distance 1 (perspective) or in world units (orthographic).
    Vec2 HalfExtent(float aspect) const;
};

} // namespace platform
