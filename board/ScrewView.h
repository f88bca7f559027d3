#pragma once
// One coloured screw on a bolt. While on its bolt its node is a direct child
// of the bolt's node; the stack order lives in the bolt's Screws list.

#include "board/ColorType.h"
#include "board/LevelState.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

class ScrewView : public platform::ComponentOf<ScrewView>
{
public:
    ColorType Color = ColorType::None;
    bool isUnknown = false;
    /// Left its bolt (extracted or pulled).
    bool IsHide = false;
    /// Has sat in a wait slot at least once.
    bool IsWait = false;
    /// The blocked-screw shake is running.
    bool IsBlockAnim = false;
    /// Rest position on the bolt, taken when the first frame begins.
    platform::Vec3 LocalPos{0.0f};
    /// The running drop sequence, so a new one can stop it.
    platform::TweenHandle Sequence;
    /// The level it belongs to (set when the scene is built); none outside a level.
    const LevelState* level = nullptr;

    void SetColor(ColorType color) { Color = color; }
    void SetWaitState(bool state) { IsWait = state; }
    void SetBlockState(bool state) { IsBlockAnim = state; }
    void SetHide() { IsHide = true; }
    /// Shows the screw's colour: its renderer gets the level's shared screw material.
    void ResetColor();

    void FirstFrame() override;
};

} // namespace boltworks
