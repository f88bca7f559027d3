/*
 * Picks the camera to view through and converts between world space and screen pixels. HalfExtent
 * supplies the view's half size to the orthographic matrix and to both pixel mappings, which
 * therefore have to change together with ProjectionMatrix. Positions and rotations are read from
 * the node at each call, so nothing is cached.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Scene.h"

namespace platform
{

Camera* Camera::Main(const Scene& scene)
{
    Camera* fallback = nullptr;
    for (Camera* camera : scene.FindAll<Camera>())
    {
        if (!camera->enabled) continue;
        if (camera->isMain) return camera;
        if (!fallback) fallback = camera;
    }
    return fallback;
}

Mat4 Camera::ViewMatrix() const
{
    const Node& node = GetNode();
    // A fixed scale of one keeps a scaled node from stretching the view.
    return glm::inverse(Compose(node.Position(), node.Rotation(), Vec3(1.0f)));
}

Mat4 Camera::ProjectionMatrix(float aspect) const
{
    if (orthographic)
    {
        const Vec2 half = HalfExtent(aspect);
        return glm::ortho(-half.x, half.x, -half.y, half.y, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec2 Camera::HalfExtent(float aspect) const
{
    // At 60 degrees tan(30°) is about 0.577, so an aspect of 0.5625 gives about (0.325, 0.577).
    const float halfHeight = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    return Vec2(halfHeight * aspect, halfHeight);
}

// Both mappings below follow ProjectionMatrix exactly, worked out by hand so
// they stay precise and cheap: normalised screen coordinates run from -1 at
// the left/bottom edge to +1 at the right/top edge.
Ray Camera::ScreenPointToRay(Vec2 pixel, const Screen& screen) const
{
    const Vec2 ndc = pixel / screen.Size() * 2.0f - 1.0f;
    const Vec2 half = HalfExtent(screen.Aspect());
    const Node& node = GetNode();
    const Quat rotation = node.Rotation();
    if (orthographic)
    {
        const Vec3 local(ndc * half, nearClip);
        return Ray{node.Position() + rotation * local, glm::normalize(rotation * Vec3(0.0f, 0.0f, 1.0f))};
    }
    // At depth 1 the half extent applies directly; multiplying by nearClip then moves the point
    // along the same line onto the near plane.
    const Vec3 local(ndc * half, 1.0f);
    return Ray{node.Position() + rotation * (local * nearClip), glm::normalize(rotation * local)};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, const Screen& screen) const
{
    const Node& node = GetNode();
    const Vec3 local = glm::inverse(node.Rotation()) * (world - node.Position());
    const Vec2 half = HalfExtent(screen.Aspect());
    // The perspective divide flips points behind the camera, so x and y are meaningful only while
    // the returned z is positive.
    const Vec2 ndc = orthographic ? Vec2(local) / half : Vec2(local) / (half * local.z);
    return Vec3((ndc + 1.0f) * 0.5f * screen.Size(), local.z);
}

} // namespace platform
