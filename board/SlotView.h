#pragma once
// A slot that holds at most one screw: in a box, or in the wait row.

#include "board/ScrewView.h"
#include "platform/scene/Component.h"

namespace boltworks
{

class SlotView : public platform::ComponentOf<SlotView>
{
public:
    /// In play (an open wait slot, or a slot of a box in play).
    bool IsActive = false;
    /// Counts as occupied.
    bool IsBusy = false;
    /// The screw held, or nullptr.
    ScrewView* TempScrew = nullptr;

    void SetActiveState(bool state) { IsActive = state; }
    void SetBusyState(bool state) { IsBusy = state; }
    /// Holds `screw` and becomes busy.
    void SetScrew(ScrewView* screw)
    {
        TempScrew = screw;
        IsBusy = true;
    }
    /// Lets go of the screw; without `isForce` the screw is switched off, and an
    /// empty slot is left exactly as it is.
    void ClearScrew(bool isForce);

    void RemapReferences(const platform::CloneMap& map) override { TempScrew = map.Map(TempScrew); }
};

} // namespace boltworks
