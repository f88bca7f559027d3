/*
 * Runs a box's slots, lid and badge as one unit. Init has to come before SetLid, since the lid
 * falls to the position Init stored. SetVisualColor then hides the lid again and frees the slots
 * that hold screws, ready for the next colour. Lid, body and badge are each skipped when null.
 */
#include "board/SlotBoxView.h"

#include <cassert>

#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

void SlotBoxView::Init()
{
    if (lid) defaultPosition = lid->GetNode().Position();
}

void SlotBoxView::SetActiveState(bool state)
{
    IsActive = state;
    for (SlotView* slot : slots)
        slot->SetActiveState(state);
}

void SlotBoxView::SetBuyButton(bool state)
{
    if (buyButton) buyButton->SetActive(state);
}

SlotView* SlotBoxView::GetSlot() const
{
    for (SlotView* slot : slots)
        if (!slot->IsBusy) return slot;
    // Where asserts are compiled out, a full box returns nullptr, so callers must make sure there
    // is room first.
    assert(false && "GetSlot on a full box");
    return nullptr;
}

bool SlotBoxView::IsAllBusy(bool state) const
{
    for (const SlotView* slot : slots)
        if (slot->IsBusy != state) return false;
    // A box without slots passes for either state.
    return true;
}

int SlotBoxView::GetFreeSlots() const
{
    int free = 0;
    for (const SlotView* slot : slots)
        if (!slot->IsBusy) ++free;
    return free;
}

void SlotBoxView::SetLid(float duration)
{
    if (!lid) return;
    platform::Node& node = lid->GetNode();
    // The lift starts from the lid's current position, so the fall is one unit only when the lid
    // already rests at its closed place.
    node.SetPosition(node.Position() + platform::Vec3(0, 1, 0));
    node.SetActive(true);
    platform::TweenOptions options;
    options.ease = platform::Easing::Linear;
    GetScene().Get<platform::Tweens>().MoveTo(node, defaultPosition, duration, options);
}

void SlotBoxView::HideScrews()
{
    for (SlotView* slot : slots)
        if (slot->TempScrew) slot->TempScrew->GetNode().SetActive(false);
}

void SlotBoxView::SetVisualColor(const ColorLook& boxLook, const ColorLook& lidLook)
{
    if (lid)
    {
        lid->GetNode().SetActive(false);
        lidLook.ShowOn(*lid);
    }
    if (conteiner) boxLook.ShowOn(*conteiner);
    for (SlotView* slot : slots)
        slot->ClearScrew(false);
}

void SlotBoxView::RemapReferences(const platform::CloneMap& map)
{
    LidEffect = map.Map(LidEffect);
    lid = map.Map(lid);
    conteiner = map.Map(conteiner);
    buyButton = map.Map(buyButton);
    for (SlotView*& slot : slots)
        slot = map.Map(slot);
}

} // namespace boltworks
