// What the boosters do on the board: a further wait slot, a bought box, the
// revive's box in a colour a waiting screw needs, and the magnet.

#include <algorithm>

#include "anim/KinevoExtension.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "core/LevelHud.h"

namespace boltworks
{

namespace
{
// Where the wrench starts its flight to a new wait slot.
constexpr platform::Vec3 WrenchStart{0.0f, -1.0f, 0.0f};
// The wrench's work, after which the row slides to its new centre.
constexpr float WrenchTime = 1.5f;
// The slide and a short rest after it.
constexpr float WaitSlotSettleTime = 2.1f;
} // namespace

void LevelManager::LiftScrew(ScrewView& screw, BoltManager& bolt)
{
    liftingScrews.push_back(&screw);
    KinevoExtension::ScrewUpAnim(screw, bolt, *GarbageCollector,
                                 [this](ScrewView& freed)
                                 {
                                     std::erase(liftingScrews, &freed);
                                     SetScrewToSlot(freed);
                                 });
}

void LevelManager::EndBoosterHold()
{
    IsBlock.Unlock(LockHolder::Booster);
    if (canvasManager && !IsEnded()) canvasManager->SetAbilitiesState(true);
}

bool LevelManager::CanAddWaitSlot() const
{
    const int open = settings.OpenWaitSlots;
    return !IsEnded() && !isAddingWaitSlot && open >= 1 && open < static_cast<int>(waitSlots.size());
}

bool LevelManager::AddWaitSlot(int& count)
{
    if (!CanAddWaitSlot())
    {
        count = settings.OpenWaitSlots;
        EndBoosterHold();
        return false;
    }
    IsBlock.Lock(LockHolder::Booster);
    isAddingWaitSlot = true;
    count = ++settings.OpenWaitSlots;

    // The new slot stands right of the row, one spacing from the last open one.
    const float x = waitSlots[static_cast<std::size_t>(count - 2)]->GetNode().LocalPosition().x;
    SlotView& slot = *waitSlots[static_cast<std::size_t>(count - 1)];
    platform::Node& slotNode = slot.GetNode();
    slot.SetActiveState(true);
    // A screw parked in it (an overflow before a revive) moves with it.
    if (slot.TempScrew) slot.TempScrew->GetNode().SetParent(&slotNode, true);
    platform::Vec3 place = slotNode.LocalPosition();
    place.x = x + WaitSlotSpace;
    slotNode.SetLocalPosition(place);

    const bool withWrench = wrenchEffect && poofEffect;
    if (withWrench)
    {
        wrenchEffect->SetPosition(WrenchStart);
        wrenchEffect->SetLocalScale(platform::Vec3(0.0f));
        wrenchEffect->SetActive(true);
        poofEffect->SetActive(false);
    }
    else
    {
        slotNode.SetActive(true);
    }

    platform::Sequence sequence;
    sequence.target = GetNode().Ref();
    sequence.At(0.0f,
                [this, &slotNode, withWrench]
                {
                    if (withWrench)
                        KinevoExtension::WrenchAnim(*wrenchEffect, *poofEffect, slotNode, ClipPlayer());
                });
    sequence.At(WrenchTime,
                [this, withWrench]
                {
                    if (withWrench) wrenchEffect->SetActive(false);
                    UpdateWaitSlots(true);
                });
    sequence.At(WaitSlotSettleTime, [this] { EndWaitSlotSlide(); });
    GetScene().Get<platform::Tweens>().Play(std::move(sequence));
    return true;
}

void LevelManager::EndWaitSlotSlide()
{
    for (std::size_t i = 0; i < waitSlots.size(); ++i)
    {
        SlotView& slot = *waitSlots[i];
        if (!slot.TempScrew) continue;
        ScrewView& screw = *slot.TempScrew;
        slot.SetBusyState(true);
        platform::Node& node = screw.GetNode();
        if (node.Parent() == &slot.GetNode())
            node.SetParent(GarbageCollector, true);
        else if (static_cast<int>(i) < settings.OpenWaitSlots)
            // It took this slot during the slide and flew to where the slot was then.
            KinevoExtension::ScrewDownAnim(screw, slot, false, ClipPlayer());
    }
    isAddingWaitSlot = false;
    EndBoosterHold();
    CheckWaitSlots();
}

bool LevelManager::UnlockBuySlotBox()
{
    if (!buySlotBox || !buySlotBox->IsBlock || boxIndex >= static_cast<int>(levelColors.size())) return false;
    SlotBoxView& box = *buySlotBox;
    box.IsBlock = false;
    box.SetActiveState(true);
    const ColorType c = levelColors[static_cast<std::size_t>(boxIndex)];
    box.ColorType = c;
    ++boxIndex;
    const ColorLook boxLook = colorController ? colorController->GetContainerLook(c) : ColorLook{};
    const ColorLook lidLook = colorController ? colorController->GetLidLook(c) : ColorLook{};
    KinevoExtension::BoxUnlockAnim(
        box, boxLook, lidLook, [this] { CheckWaitSlots(); }, ClipPlayer());
    return true;
}

bool LevelManager::AddSlotBox()
{
    if (IsEnded() || !UnlockBuySlotBox())
    {
        EndBoosterHold();
        return false;
    }
    return true;
}

int LevelManager::ReviveColorIndex() const
{
    const auto size = static_cast<int>(levelColors.size());
    for (const SlotView* slot : waitSlots)
    {
        if (!slot->TempScrew) continue;
        for (int j = boxIndex; j < size; ++j)
            if (levelColors[static_cast<std::size_t>(j)] == slot->TempScrew->Color) return j;
    }
    return -1;
}

bool LevelManager::CanChangeNextColor() const
{
    if (IsWin || ReviveColorIndex() < 0) return false;
    return std::any_of(slotBoxes.begin(), slotBoxes.end(),
                       [](const SlotBoxView* box) { return box->IsBlock; });
}

bool LevelManager::ChangeNextColor()
{
    if (!CanChangeNextColor())
    {
        EndBoosterHold();
        return false;
    }
    if (!buySlotBox || !buySlotBox->IsBlock) HaveCloseBoxSlots();
    const int j = ReviveColorIndex();
    std::swap(levelColors[static_cast<std::size_t>(boxIndex)], levelColors[static_cast<std::size_t>(j)]);
    UnlockBuySlotBox();
    if (IsEnded())
    {
        // Play goes on, still held while the box comes in.
        IsBlock.Lock(LockHolder::Booster);
        IsBlock.ReleaseLevelEnd();
    }
    return true;
}

int LevelManager::FillSlotBoxes()
{
    if (IsEnded() || !modelManager) return 0;
    // One entry per free slot of a box in play.
    std::vector<ColorType> need;
    for (const SlotBoxView* box : slotBoxes)
        if (!box->IsHide)
            need.insert(need.end(), static_cast<std::size_t>(box->GetFreeSlots()), box->ColorType);
    // Screws still backing out of their bolts take their places first.
    for (const ScrewView* lifting : liftingScrews)
        if (auto it = std::find(need.begin(), need.end(), lifting->Color); it != need.end()) need.erase(it);

    std::vector<std::pair<ScrewView*, BoltManager*>> onModel;
    for (PartManager* part : modelManager->Parts)
        for (BoltManager* bolt : part->Bolts)
        {
            if (bolt->IsHide) continue;
            for (ScrewView* screw : bolt->Screws)
                if (!screw->IsHide) onModel.emplace_back(screw, bolt);
        }

    int pulled = 0;
    for (auto [screw, bolt] : onModel)
    {
        if (need.empty()) break;
        // A bolt that holds two parts is listed twice; its screws go once.
        if (screw->IsHide) continue;
        auto it = std::find(need.begin(), need.end(), screw->Color);
        if (it == need.end()) continue;
        screw->IsHide = true;
        if (ScrewView* top = bolt->GetLastScrew()) top->ResetColor();
        screw->ResetColor();
        LiftScrew(*screw, *bolt);
        need.erase(it);
        --screwsAmount;
        if (canvasManager) canvasManager->SetScrewText(screwsAmount, screwsMax);
        ++pulled;
    }
    return pulled;
}

} // namespace boltworks
