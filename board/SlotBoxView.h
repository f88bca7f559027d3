#pragma once
// A box of three slots below the model: one colour at a time, a body and a
// lid whose meshes show that colour, and a badge while it is locked.

#include <vector>

#include "board/ColorControllerSO.h"
#include "board/ColorType.h"
#include "board/SlotView.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace boltworks
{

class SlotBoxView : public platform::ComponentOf<SlotBoxView>
{
public:
    /// Time of the lid's fall onto a full box.
    static constexpr float LidCloseTime = 0.5f;

    /// In play with a colour.
    bool IsActive = false;
    /// Locked (not bought yet).
    bool IsBlock = false;
    /// Takes no screws now: locked, full and being replaced, or finished.
    bool IsHide = false;
    boltworks::ColorType ColorType = boltworks::ColorType::None;
    /// Shown while the lid closes.
    platform::Node* LidEffect = nullptr;
    platform::MeshRenderer* lid = nullptr;
    platform::MeshRenderer* conteiner = nullptr;
    /// The badge on a locked box.
    platform::Node* buyButton = nullptr;
    std::vector<SlotView*> slots;
    /// The lid's closed world position, taken by Init.
    platform::Vec3 defaultPosition{0.0f};

    /// Remembers where the closed lid sits; the level's opening calls it for every box.
    void Init();
    /// Sets IsActive here and on every slot.
    void SetActiveState(bool state);
    void SetBlockState(bool state) { IsBlock = state; }
    void SetHideState(bool state) { IsHide = state; }
    void SetColorType(boltworks::ColorType colorType) { ColorType = colorType; }
    /// Shows or hides the locked badge.
    void SetBuyButton(bool state);
    /// The first free slot; the box must not be full.
    SlotView* GetSlot() const;
    /// True when every slot's IsBusy equals `state` (full with true, empty with false).
    bool IsAllBusy(bool state) const;
    int GetFreeSlots() const;
    /// Drops the lid from one unit above onto the box over `duration`.
    void SetLid(float duration);
    /// Switches off every screw the slots hold.
    void HideScrews();
    /// Repaints the box (open, new looks) and empties its slots.
    void SetVisualColor(const ColorLook& boxLook, const ColorLook& lidLook);

    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
