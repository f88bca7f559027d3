/*
 * Flies its node from input each frame; rotationX and rotationY accumulate the angles between
 * frames, so FirstFrame has to seed them before the first turn.
 */
#include "model/CameraManager.h"

#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace boltworks
{

void CameraManager::FirstFrame()
{
    // The names cross over: rotationX holds yaw (euler.y) and rotationY holds pitch (euler.x).
    // Without this seeding the first drag would snap the view to zero angles.
    const platform::Vec3 euler = GetNode().Euler();
    rotationX = euler.y;
    rotationY = euler.x;
}

void CameraManager::Frame()
{
    const auto& input = GetScene().Get<platform::Input>();
    const float dt = GetScene().Get<platform::Time>().DeltaTime();
    platform::Node& node = GetNode();

    const platform::Vec3 local(input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical"));
    node.SetPosition(node.Position() + node.Rotation() * local * moveSpeed * dt);

    if (input.GetPointer(1))
    {
        rotationX += input.GetAxis("Mouse X") * lookSpeed;
        rotationY -= input.GetAxis("Mouse Y") * lookSpeed;
        node.SetLocalEuler(platform::Vec3(rotationY, rotationX, 0.0f));
    }
}

} // namespace boltworks
