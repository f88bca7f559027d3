// Fitting the board to the screen: the rows beside the interface, the model's
// framing in the free area, the zoom and the model's easing toward its target.

#include <algorithm>

#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace boltworks
{

namespace
{
// Room kept free around the model's turning bounds, and between the rows and the safe area's sides,
// as fractions of the column's width.
constexpr float ModelMargin = 0.035f;
constexpr float RowMargin = 0.02f;
// Nearest the framed model comes to the camera at any zoom, in scene units.
constexpr float NearestFramedDistance = 0.2f;
} // namespace

void LevelManager::FitToScreen()
{
    if (boardLayout)
    {
        // Placed beside the interface once it can be measured; remembered as made for the reference screen.
        rowsMade.clear();
        for (platform::Node* object : aspectObjects)
            if (object)
                rowsMade.push_back({object, object->Position(), object->Rotation(), MeshBounds(*object)});
        return;
    }
    const auto& screen = GetScene().Get<platform::Screen>();
    const float aspect = screen.Aspect();
    for (platform::Node* object : aspectObjects)
    {
        platform::Vec3 local = object->LocalPosition();
        local.z *= aspect / DefaultAspect;
        object->SetLocalPosition(local);
        object->SetPosition(object->Position() +
                            platform::Vec3(0, 1, 0) * ((DefaultAspect - aspect) / FixAspect));
    }
}

CameraView LevelManager::ViewFromPlace() const
{
    CameraView view;
    view.position = cameraPlace;
    view.rotation = cameraTurn;
    if (const auto* camera = mainCamera ? mainCamera->GetComponent<platform::Camera>() : nullptr)
    {
        view.fieldOfView = camera->fieldOfView;
        view.nearClip = camera->nearClip;
    }
    view.screen = GetScene().Get<platform::Screen>().Size();
    return view;
}

void LevelManager::FitBoard()
{
    if (!boardLayout) return;
    const auto& screen = GetScene().Get<platform::Screen>();
    fittedScreen = screen.Size();
    fittedInsets = screen.SafeInsets();
    const auto layout = boardLayout();
    if (!layout) return;
    PlaceRows(*layout);
    FrameModel(*layout);
}

void LevelManager::PlaceRows(const BoardLayout& layout)
{
    const CameraView view = ViewFromPlace();
    const float margin = RowMargin * view.screen.x;
    for (const RowMade& row : rowsMade)
    {
        const RowPlace place = PlaceRow(view, layout, row.position, row.rotation, row.bounds, margin);
        row.node->SetPosition(place.position);
        row.node->SetLocalScale(platform::Vec3(place.scale));
    }
}

void LevelManager::FrameModel(const BoardLayout& layout)
{
    if (!modelManager || modelBounds.radius <= 0.0f) return;
    const CameraView view = ViewFromPlace();
    const auto distance =
        FitDistance(view, modelBounds, layout.areaMin, layout.areaMax, ModelMargin * view.screen.x);
    if (!distance) return;
    fitDirection = view.RayThrough((layout.areaMin + layout.areaMax) * 0.5f);
    fitDistance = *distance;
    modelFramed = true;
}

platform::Vec3 LevelManager::FramedTarget(float t) const
{
    // The level's zoom range keeps its feel: the distance to the camera changes in the same ratio as
    // it would along the authored line from the model's resting place toward the camera.
    const float reach = glm::length(cameraPlace - modelHome);
    const auto along = [&](float value)
    { return settings.MinZoom + value * (settings.MaxZoom - settings.MinZoom); };
    const float middle = reach - along(0.5f);
    const float ratio = middle > NearestFramedDistance ? (reach - along(t)) / middle : 1.0f;
    const float distance = std::max(fitDistance * ratio, NearestFramedDistance);
    return cameraPlace + fitDirection * distance - platform::Vec3(0.0f, modelBounds.Middle(), 0.0f);
}

void LevelManager::MoveModel(float value)
{
    IsZoom = true;
    zoomValue = std::clamp(value, 0.0f, 1.0f);
    if (modelFramed)
    {
        targetModelPos = FramedTarget(zoomValue);
        return;
    }
    if (!mainCamera || !modelManager) return;
    const platform::Vec3 d = cameraPlace - modelManager->GetNode().Position();
    const float distance = settings.MinZoom + zoomValue * (settings.MaxZoom - settings.MinZoom);
    const float length = glm::length(d);
    const platform::Vec3 u = length > 0.00001f ? d / length : platform::Vec3(0.0f);
    targetModelPos = u * distance;
}

void LevelManager::RefitWhenChanged()
{
    if (!boardLayout || !modelManager) return;
    // The interface is laid out from the screen alone: a new size or new insets, and the room moves.
    const auto& screen = GetScene().Get<platform::Screen>();
    if (screen.Size() == fittedScreen && screen.SafeInsets() == fittedInsets) return;
    const bool wasFramed = modelFramed;
    const platform::Vec3 before = targetModelPos;
    // A drag across the whole width keeps turning the model as far as before.
    auto& input = GetScene().Get<platform::Input>();
    if (fittedScreen.x > 0.0f && screen.Size().x > 0.0f)
        input.SetPointerAxisScale(input.PointerAxisScale() * fittedScreen.x / screen.Size().x);
    FitBoard();
    if (!modelFramed) return;
    // The model keeps what is left of its easing: it moves with its target, not onto it.
    targetModelPos = FramedTarget(zoomValue);
    platform::Node& model = modelManager->GetNode();
    model.SetPosition(wasFramed ? model.Position() + (targetModelPos - before) : targetModelPos);
}

void LevelManager::EaseModel()
{
    if (!modelManager) return;
    platform::Node& model = modelManager->GetNode();
    const float a = std::clamp(GetScene().Get<platform::Time>().DeltaTime() * ZoomSpeed, 0.0f, 1.0f);
    const platform::Vec3 p = model.Position();
    model.SetPosition(p + (targetModelPos - p) * a);
}

} // namespace boltworks
