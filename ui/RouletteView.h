#pragma once
// The win screen's reward roulette: a cursor sweeps back and forth over a bar
// of sectors, the sector under it lights up and shows its multiplier, and one
// press stops it, pays the level's reward that many times over and leaves the
// level with the coin flight.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace boltworks
{

class CanvasManager;

/// One sector of the bar.
struct Numbers
{
    int Multiplier = 1;
    /// The sector's highlight, shown while the cursor is inside.
    platform::Node* Num = nullptr;
    /// The cursor's local x from `Min` to `Max`, both ends included, is inside.
    float Min = 0.0f;
    float Max = 0.0f;
};

class RouletteView : public platform::ComponentOf<RouletteView>
{
public:
    /// The sweep reaches local x = -MaxCursor.
    static constexpr float MaxCursor = 1050.0f;
    /// One way of the sweep.
    static constexpr float SweepTime = 1.0f;

    CanvasManager* canvasManager = nullptr;
    /// The win screen's reward label; it shows the multiplied reward after the press.
    platform::TextLabel* rewardText = nullptr;
    /// "X{n}" of the sector under the cursor.
    platform::TextLabel* multiplierText = nullptr;
    /// The sweeping cursor; only its local x counts.
    platform::Node* cursor = nullptr;
    /// Stops the roulette and pays.
    platform::Button* adButton = nullptr;
    /// The sectors, in the order their highlights are tried.
    std::vector<Numbers> nums;
    /// The multiplier under the cursor at the last update. It starts at 1, so a press before the
    /// cursor has reached any sector pays the plain reward (at 0 it took that reward back).
    int tempMultiplier = 1;
    /// True until the press.
    bool needUpdate = true;

    /// The cursor's local x: its place along the bar in canvas units (0 without a cursor).
    float CursorX() const;
    /// Moves the cursor along the bar.
    void SetCursorX(float x);

    /// The press: the roulette freezes where it is and pays.
    void ShowAd();
    /// Pays the reward times the multiplier in all and leaves the level with the coin flight.
    void GetReward();

    void FirstFrame() override;
    void Frame() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
