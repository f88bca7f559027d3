/*
 * Empties a slot, either by forgetting its screw or by switching that off too.
 */
#include "board/SlotView.h"

#include "platform/scene/Node.h"

namespace boltworks
{

void SlotView::ClearScrew(bool isForce)
{
    if (!isForce)
    {
        if (!TempScrew) return;
        TempScrew->GetNode().SetActive(false);
    }
    TempScrew = nullptr;
    IsBusy = false;
}

} // namespace boltworks
