#pragma once
// The in-level interface. So far: the screw counter, the offer of a locked
// box, and the end of the level (its report, and which end screen is open).

#include "core/LevelHud.h"
#include "core/LevelManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"

namespace boltworks
{

class CanvasManager : public platform::ComponentOf<CanvasManager, LevelHud>
{
public:
    enum class EndScreen
    {
        None,
        Win,
        Loss
    };

    /// Time the end banner takes to fade in.
    static constexpr float BannerFadeTime = 0.5f;

    /// The label that shows "current/max".
    platform::TextLabel* screwText = nullptr;
    /// The banner shown when the level ends, and its text.
    platform::UiGroup* endBanner = nullptr;
    platform::TextLabel* endText = nullptr;
    /// The level's controller, set when the scene is built.
    LevelManager* levelManager = nullptr;

    /// Shows the screw counter as "{current}/{max}".
    void SetScrewText(int current, int max) override;
    /// Shows or hides the booster row and the zoom slider.
    void SetAbilitiesState(bool state) override { abilitiesState = state; }
    bool AbilitiesState() const { return abilitiesState; }
    /// A press hit a locked box: offer it for sale (the offer screen shows it).
    void HitContainer() override { ++containerOffers; }
    /// Reports the finished game (won or lost, and the score, from levelManager) and opens the
    /// win or loss screen.
    void ShowEndScreen() override;
    /// Closes the end screen (play goes on after a revive).
    void CloseEndScreen();

    bool IsEndScreenOpen() const override { return endScreen != EndScreen::None; }
    EndScreen OpenEndScreen() const { return endScreen; }
    /// How many times a locked box was offered.
    int ContainerOffers() const { return containerOffers; }

    void RemapReferences(const platform::CloneMap& map) override
    {
        screwText = map.Map(screwText);
        endBanner = map.Map(endBanner);
        endText = map.Map(endText);
        levelManager = map.Map(levelManager);
    }

private:
    EndScreen endScreen = EndScreen::None;
    int containerOffers = 0;
    bool abilitiesState = true;
};

} // namespace boltworks
