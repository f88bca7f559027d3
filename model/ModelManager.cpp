/*
 * Runs one press at a time through Frame: the press picks a part, a still hold makes it
 * see-through, a drag feeds currentVelocity, and the release restores the part and starts the idle
 * clock. The steps share showPart, delay, rotDelay and needRotate, and each early return cuts off
 * the steps below it, so their order matters. Inertia is applied before the drag is read, so new
 * drag input turns the model from the next frame on.
 */
#include "model/ModelManager.h"

#include <algorithm>

#include "model/PartManager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace boltworks
{

void ModelManager::Frame()
{
    if (!levelManager || levelManager->IsBlock)
        return;
    const auto& input = GetScene().Get<platform::Input>();
    const float dt = GetScene().Get<platform::Time>().DeltaTime();

    if (input.GetPointerUp(0))
    {
        delay = 0.0f;
        rotDelay = 0.0f;
        // Must come before showPart is cleared, since it restores whatever part showPart names.
        SetPartShowState(false);
        showPart = nullptr;
        needRotate = true;
    }
    if (input.GetPointerDown(0))
    {
        lastInputPosition = platform::Vec3(input.PointerPosition(), 0.0f);
        needRotate = false;
        IsMove = false;
        showPart = TryHitPart();
    }

    if (needRotate)
    {
        rotDelay += dt;
        // The idle clock runs from the release: after 4 seconds the model turns 8 degrees per
        // second, and the return skips inertia and input until the next press clears needRotate.
        if (rotDelay >= rotateDelay)
        {
            GetNode().SetRotation(
                platform::RotateAboutWorldAxis(GetNode().Rotation(), dt * passiveRotSpeed, platform::Vec3(0, 1, 0)));
            return;
        }
    }

    // At 1/60 s a frame t is about 0.083, so some 92% of the velocity survives. The clamp makes a
    // frame longer than 0.2 s stop the model; without it the velocity would change sign.
    const float t = std::clamp(dt * inertiaDamping, 0.0f, 1.0f);
    currentVelocity *= 1.0f - t;
    // minMagnitude is compared with a squared length, so 0.0001 means a speed of 0.01.
    if (glm::dot(currentVelocity, currentVelocity) > minMagnitude)
        RotateObject(currentVelocity);

    if (!input.GetPointer(0) || levelManager->IsZoom)
        return;
    if (!IsMove)
    {
        delay += dt;
        if (delay >= showDelay)
            SetPartShowState(true);
    }
    // Measured from where the press began, not from the last frame. Once IsMove is set it stays
    // set until the next press, even if the pointer comes back within the threshold.
    const platform::Vec2 travelled = input.PointerPosition() - platform::Vec2(lastInputPosition);
    if (glm::length(travelled) < threshold)
        return;
    IsMove = true;
    const platform::Vec2 a(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));
    if (glm::dot(a, a) <= minMagnitude)
        return;
    currentVelocity += a * rotationSpeed;
    // Caps the length and keeps the direction: (600, 800) has length 1000 and becomes (300, 400).
    if (glm::dot(currentVelocity, currentVelocity) > maxRotationSpeed * maxRotationSpeed)
        currentVelocity = glm::normalize(currentVelocity) * maxRotationSpeed;
}

void ModelManager::RotateObject(const platform::Vec2& delta)
{
    const float dt = GetScene().Get<platform::Time>().DeltaTime();
    platform::Node& node = GetNode();
    platform::Quat r = platform::RotateAboutWorldAxis(node.Rotation(), -delta.x * dt, platform::Vec3(0, 1, 0));
    r = platform::RotateAboutWorldAxis(r, delta.y * dt, platform::Vec3(1, 0, 0));
    node.SetRotation(r);
}

PartManager* ModelManager::TryHitPart()
{
    platform::Scene& scene = GetScene();
    auto* world = scene.Find<platform::PhysicsWorld>();
    const platform::Camera* camera = platform::Camera::Main(scene);
    if (!world || !camera)
        return nullptr;
    const auto hit = world->RaycastFromCamera(*camera, scene.Get<platform::Screen>(),
                                              scene.Get<platform::Input>().PointerPosition());
    if (!hit)
        return nullptr;
    // Compares the node of the rigid body that was hit, so a hit on something belonging to no
    // listed part gives nullptr.
    for (PartManager* part : Parts)
        if (&part->GetNode() == hit->rigidBodyNode)
            return part;
    return nullptr;
}

void ModelManager::SetPartShowState(bool state)
{
    if (!showPart)
        return;
    auto* renderer = showPart->GetNode().GetComponent<platform::MeshRenderer>();
    if (!renderer || renderer->materials.empty() || !levelManager) return;
    // The first material is swapped for one of the level's two, while the others keep their
    // material and change only alpha, in place. Restoring sets alpha to 1, not to a remembered
    // value.
    renderer->materials.front() = state ? levelManager->ColorTransparent : levelManager->PartColor;
    for (std::size_t i = 1; i < renderer->materials.size(); ++i)
    {
        platform::Material& material = *renderer->materials[i];
        platform::Vec4 color = material.GetColor(platform::Material::BaseColor);
        color.a = state ? 0.5f : 1.0f;
        material.SetColor(platform::Material::BaseColor, color);
    }
}

void ModelManager::RemapReferences(const platform::CloneMap& map)
{
    for (PartManager*& part : Parts)
        part = map.Map(part);
    showPart = map.Map(showPart);
}

} // namespace boltworks
