#pragma once
// The second tutorial: a screen offers the first booster (an extra wait slot),
// its icon flies to the booster's button, and a second screen asks the player
// to use it through the tutorial's own button laid over the booster's. Only the
// tutorial's buttons react meanwhile.

#include <string_view>

#include "core/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "ui/AbilityView.h"
#include "ui/CanvasManager.h"
#include "ui/Tutorial.h"

namespace boltworks
{

class TutorialBooster : public platform::ComponentOf<TutorialBooster, Tutorial>
{
public:
    /// The offer screen fades out; then the icon pops up and flies; the use screen comes at the end.
    static constexpr float OfferFadeTime = 0.3f;
    static constexpr float PopAt = 0.3f;
    static constexpr float PopTime = 0.5f;
    static constexpr float PopScale = 2.0f;
    static constexpr float FlyAt = 0.8f;
    static constexpr float FlyTime = 0.6f;
    static constexpr float LandScale = 1.25f;
    static constexpr float UseAt = 1.5f;
    /// The circles around the use button: to this scale and back, each way this long.
    static constexpr float CirclesPulseScale = 1.2f;
    static constexpr float CirclesPulseTime = 0.5f;

    LevelManager* levelManger = nullptr;
    CanvasManager* canvasManager = nullptr;
    /// Pulsing circles that mark the use button.
    platform::Node* Circles = nullptr;
    /// The HUD button of the extra wait slot.
    AbilityView* ability = nullptr;
    /// The button that uses the booster during the tutorial (laid over the HUD's at the start).
    platform::Button* button = nullptr;
    /// The offer screen's button that takes the booster.
    platform::Button* buttonBuy = nullptr;
    /// The booster icon that pops up at its parent's centre and flies to the HUD button.
    platform::Node* abilityAnim = nullptr;
    /// The offer screen and the use screen.
    platform::UiGroup* buyScreen = nullptr;
    platform::UiGroup* useScreen = nullptr;
    /// The layer over the use screen that `button` moves into.
    platform::Node* upper = nullptr;
    /// The stock count shown on `button` with the use screen, and its text.
    platform::Node* counter = nullptr;
    platform::TextLabel* counterText = nullptr;
    /// The HUD button's own count, hidden while the tutorial runs.
    platform::Node* backCounter = nullptr;

    std::string_view Name() const override { return "TutorialBooster"; }
    /// The offer is taken: the icon flies, then the use screen shows.
    void AnimStart();
    /// The booster is used.
    void UseBooster();

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
