#pragma once
// A bolt holding a stack of screws, innermost first. Its box collider is what
// a tap must hit; it stays a trigger until the emptied bolt drops away.

#include <vector>

#include "board/Action.h"
#include "board/BoardRules.h"
#include "board/LevelState.h"
#include "board/ScrewView.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace boltworks
{

class BoltManager : public platform::ComponentOf<BoltManager>
{
public:
    /// Default spacing of screws along the bolt.
    static constexpr float DefaultOffsetZ = DefaultScrewSpacing;
    /// Delay between the last screw leaving and the bolt dropping.
    static constexpr float HideDelay = 0.4f;

    bool IsShort = false;
    /// The screws, innermost first; never shrinks (a screw that leaves is marked IsHide).
    std::vector<ScrewView*> Screws;
    /// Released: every screw is gone.
    bool IsHide = false;
    /// Called once when the released bolt drops off.
    Action OnHideAction;
    float offsetZ = DefaultOffsetZ;
    bool isBlocked = false;
    bool isClear = false;
    /// The level it belongs to (set when the scene is built); none outside a level.
    const LevelState* level = nullptr;

    void SetShortState(bool state) { IsShort = state; }
    /// The outermost screw still on the bolt, or nullptr.
    ScrewView* GetLastScrew() const;
    /// Local stack position for the next (needCount false) or last (true) screw.
    platform::Vec3 GetPosition(bool needCount) const;
    /// Copies `screwTemplate` onto the top of the stack.
    ScrewView& AddScrew(const ScrewView& screwTemplate);
    /// Releases the bolt once its screws are all gone: 0.4 s later it drops as a free body.
    void TryHideBolt();

    void RemapReferences(const platform::CloneMap& map) override;

private:
    void Drop();
};

} // namespace boltworks
