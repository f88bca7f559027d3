// The end of a level: won when no box is left in play, lost when a screw
// takes the last open wait slot.

#include "core/LevelManager.h"

namespace boltworks
{

void LevelManager::TryWinGame()
{
    for (const SlotBoxView* box : slotBoxes)
        if (box->IsActive)
            return;
    SetGameEnd(true);
}

void LevelManager::TryLoseGame()
{
    for (const SlotView* slot : waitSlots)
        if (slot->IsActive && !slot->IsBusy)
            return;
    SetGameEnd(false);
}

void LevelManager::SetGameEnd(bool isWin)
{
    // The ended level holds the board for good; only a revive lets go.
    IsBlock.Lock(LockHolder::LevelEnd);
    // While an end screen is open a later end (a screw still in flight) changes
    // nothing: the player sees one result. Play going on again (a revive)
    // closes the screen and a new end can show.
    if (canvasManager && canvasManager->IsEndScreenOpen())
        return;
    IsWin = isWin;
    if (canvasManager)
        canvasManager->ShowEndScreen();
}

bool LevelManager::HaveCloseBoxSlots()
{
    for (SlotBoxView* box : slotBoxes)
        if (box->IsBlock)
        {
            buySlotBox = box;
            return true;
        }
    return false;
}

} // namespace boltworks
