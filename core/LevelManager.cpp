#include "core/LevelManager.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "board/BoardRules.h"
#include "board/BoltManager.h"
#include "meta/SaveExtension.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "platform/feedback/Analytics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

LevelManager* LevelManager::Instance = nullptr;

namespace
{
// The model's bolts, part by part in authored order; a bolt that holds several
// parts is listed once, so its screws count once.
std::vector<const BoltManager*> ModelBolts(const ModelManager& model)
{
    std::vector<const BoltManager*> bolts;
    for (const PartManager* part : model.Parts)
        for (const BoltManager* bolt : part->Bolts)
            if (std::find(bolts.begin(), bolts.end(), bolt) == bolts.end())
                bolts.push_back(bolt);
    return bolts;
}
} // namespace

void LevelManager::Created()
{
    Instance = this;
    if (mainCamera)
    {
        cameraPlace = mainCamera->Position();
        cameraTurn = mainCamera->Rotation();
    }
    if (const auto* layers = GetScene().Find<platform::PhysicsLayers>())
        railLayer = layers->NameToLayer("Rail");
    FitToScreen();
}

void LevelManager::Destroyed()
{
    if (Instance == this)
        Instance = nullptr;
}

void LevelManager::FirstFrame()
{
    auto& settingsStore = GetScene().Get<platform::Settings>();
    if (auto* analytics = GetScene().Find<platform::Analytics>())
        analytics->Report({"game_started", {{"level", SaveExtension::GetSave(settingsStore, KeyConstants::FakeLevel)}}});

    modelManager = ModelManager::Instance;
    if (modelManager)
    {
        modelHome = modelManager->GetNode().Position();
        modelBounds = ModelTurnBounds(modelManager->GetNode());
    }
    FitBoard();
    MoveModel(0.5f);
    if (modelManager)
        modelManager->GetNode().SetPosition(targetModelPos);

    std::vector<ColorType> allColors;
    if (modelManager)
        for (const BoltManager* bolt : ModelBolts(*modelManager))
            for (const ScrewView* screw : bolt->Screws)
                allColors.push_back(screw->Color);
    InitBoxColor(allColors);
}

void LevelManager::InitBoxColor(const std::vector<ColorType>& allColors)
{
    screwsAmount = screwsMax = static_cast<int>(allColors.size());
    if (canvasManager)
        canvasManager->SetScrewText(screwsAmount, screwsMax);

    const std::vector<ColorType> boxes = BoxColors(allColors);
    levelColors.insert(levelColors.end(), boxes.begin(), boxes.end());
    DistributeColors();

    for (std::size_t i = 0; i < slotBoxes.size(); ++i)
    {
        SlotBoxView& box = *slotBoxes[i];
        if (static_cast<int>(i) < settings.OpenSlots)
        {
            box.SetActiveState(true);
            UpdateBoxColor(box, true);
        }
        else
        {
            box.IsBlock = true;
            box.IsHide = true;
            box.SetBuyButton(true);
        }
    }
    UpdateWaitSlots(false);
}

void LevelManager::UpdateBoxColor(SlotBoxView& box, bool isForce)
{
    if (boxIndex < static_cast<int>(levelColors.size()))
    {
        const ColorType c = levelColors[static_cast<std::size_t>(boxIndex)];
        box.ColorType = c;
        ++boxIndex;
        const ColorLook boxLook = colorController ? colorController->GetContainerLook(c) : ColorLook{};
        const ColorLook lidLook = colorController ? colorController->GetLidLook(c) : ColorLook{};
        if (isForce)
            box.SetVisualColor(boxLook, lidLook);
        else
            KinevoExtension::BoxUpdateAnim(box, boxLook, lidLook, [this] { CheckWaitSlots(); }, ClipPlayer());
        return;
    }
    // No colour left: the box closes for good and takes no more screws.
    box.SetActiveState(false);
    box.IsHide = true;
    KinevoExtension::BoxLidAnim(box, ClipPlayer());
    TryWinGame();
}

void LevelManager::PlayClip(SoundType type)
{
    if (AudioManager)
        AudioManager->PlayClip(type);
}

SoundAction LevelManager::ClipPlayer()
{
    return [this](SoundType type) { PlayClip(type); };
}

void LevelManager::UpdateWaitSlots(bool withAnim)
{
    const int n = settings.OpenWaitSlots;
    for (std::size_t i = 0; i < waitSlots.size(); ++i)
    {
        SlotView& slot = *waitSlots[i];
        platform::Node& node = slot.GetNode();
        if (static_cast<int>(i) < settings.OpenWaitSlots)
        {
            platform::Vec3 target = node.LocalPosition();
            target.x = static_cast<float>(i) * WaitSlotSpace - static_cast<float>(n - 1) * WaitSlotSpace * 0.5f;
            if (!withAnim)
            {
                node.SetLocalPosition(target);
                slot.SetActiveState(true);
                node.SetActive(true);
            }
            else
            {
                // A held screw rides along with its sliding slot, which stays busy: a screw
                // arriving meanwhile must not take a slot that holds one.
                if (slot.TempScrew) slot.TempScrew->GetNode().SetParent(&node, true);
                GetScene().Get<platform::Tweens>().MoveLocalTo(node, target, WaitSlotSlideTime);
            }
        }
        else
        {
            node.SetActive(false);
        }
    }
}

void LevelManager::DistributeColors()
{
    levelColors = SpreadColors(levelColors);
}

void LevelManager::UpdateScrewColors()
{
    if (!modelManager)
        return;
    std::vector<ScrewView*> screws;
    for (const BoltManager* bolt : ModelBolts(*modelManager))
    {
        if (bolt->IsHide)
            continue;
        for (ScrewView* screw : bolt->Screws)
            if (!screw->IsHide)
                screws.push_back(screw);
    }
    std::vector<ColorType> colors;
    colors.reserve(screws.size());
    for (const ScrewView* screw : screws)
        colors.push_back(screw->Color);
    Shuffle(colors, GetScene().Get<platform::Random>());
    for (std::size_t i = 0; i < screws.size(); ++i)
    {
        screws[i]->SetColor(colors[i]);
        if (auto* renderer = screws[i]->GetNode().GetComponent<platform::MeshRenderer>();
            renderer && colorController)
            colorController->GetScrewLook(colors[i]).ShowOn(*renderer);
    }
}

void LevelManager::RemapReferences(const platform::CloneMap& map)
{
    GarbageCollector = map.Map(GarbageCollector);
    AudioManager = map.Map(AudioManager);
    mainCamera = map.Map(mainCamera);
    wrenchEffect = map.Map(wrenchEffect);
    poofEffect = map.Map(poofEffect);
    sparksEffect = map.Map(sparksEffect);
    checkCollider = map.Map(checkCollider);
    canvasManager = map.Map(canvasManager);
    for (auto*& box : slotBoxes)
        box = map.Map(box);
    for (auto*& slot : waitSlots)
        slot = map.Map(slot);
    for (auto*& object : aspectObjects)
        object = map.Map(object);
}

} // namespace boltworks
