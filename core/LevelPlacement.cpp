// Where a freed screw goes: a box of its colour, else the first free wait
// slot; and how waiting screws move on when a box of their colour opens.

#include <algorithm>
#include <utility>

#include "anim/KinevoExtension.h"
#include "board/BoardRules.h"
#include "core/LevelManager.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void LevelManager::SetScrewToSlot(ScrewView& screw)
{
    const int index = ChooseBox(
        static_cast<int>(slotBoxes.size()),
        [&](int i)
        {
            const SlotBoxView& box = *slotBoxes[static_cast<std::size_t>(i)];
            return !box.IsHide && box.ColorType == screw.Color;
        },
        [&](int i) { return !slotBoxes[static_cast<std::size_t>(i)]->IsAllBusy(false); });
    if (index >= 0)
    {
        SlotBoxView* chosen = slotBoxes[static_cast<std::size_t>(index)];
        SlotView* slot = chosen->GetSlot();
        slot->SetScrew(&screw);
        if (chosen->IsAllBusy(true))
        {
            chosen->IsHide = true;
            UpdateBoxColor(*chosen, false);
        }
        KinevoExtension::ScrewDownAnim(screw, *slot, screw.IsWait, ClipPlayer());
        return;
    }

    // The wait row: the first free slot, open or not.
    bool placed = false;
    for (SlotView* slot : waitSlots)
    {
        if (slot->IsBusy) continue;
        slot->SetScrew(&screw);
        screw.IsWait = true;
        KinevoExtension::ScrewDownAnim(screw, *slot, false, ClipPlayer());
        placed = true;
        break;
    }
    if (!placed) strandedScrews.push_back(&screw);
    TryLoseGame();
}

void LevelManager::CheckWaitSlots()
{
    for (SlotView* slot : waitSlots)
    {
        if (!slot->IsBusy || !slot->TempScrew) continue;
        ScrewView& screw = *slot->TempScrew;
        for (SlotBoxView* box : slotBoxes)
            if (!box->IsHide && box->ColorType == screw.Color)
            {
                // A screw riding a sliding wait slot must not keep following it.
                if (GarbageCollector && screw.GetNode().Parent() != GarbageCollector)
                    screw.GetNode().SetParent(GarbageCollector, true);
                SetScrewToSlot(screw);
                slot->ClearScrew(true);
                break;
            }
    }
    // A screw that found no place at all waits in the air for a box of its colour or a freed wait slot.
    const bool slotFree =
        std::any_of(waitSlots.begin(), waitSlots.end(), [](const SlotView* s) { return !s->IsBusy; });
    for (ScrewView* screw : std::exchange(strandedScrews, {}))
    {
        const bool boxOpen = std::any_of(slotBoxes.begin(), slotBoxes.end(),
                                         [&](const SlotBoxView* box)
                                         { return !box->IsHide && box->ColorType == screw->Color; });
        // SetScrewToSlot strands it again when the freed slots have been taken meanwhile.
        if (boxOpen || slotFree)
            SetScrewToSlot(*screw);
        else
            strandedScrews.push_back(screw);
    }
}

} // namespace boltworks
