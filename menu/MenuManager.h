#pragma once
// The main menu: on a first start it stores the first-start values and goes
// straight from its loading screen into the first level; later it shows the
// coin balance, the strip of coming levels (hard ones marked), the settings
// popup with the sound, vibration and colour-blind toggles, and a start button that plays
// the current level. Its music is a source of its own.

#include <vector>

#include "meta/LevelControllerSO.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Image.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"

namespace boltworks
{

/// One cell of the level strip.
struct Preview
{
    /// Shows the cell's level number.
    platform::TextLabel* Text = nullptr;
    /// The cell's background; a hard picture when the cell's level is hard.
    platform::UiImage* Back = nullptr;
};

class MenuManager : public platform::ComponentOf<MenuManager>
{
public:
    /// Coins of a fresh install.
    static constexpr int FirstStartMoney = 1000;
    /// From the start button to the level.
    static constexpr float StartDelay = 0.25f;
    /// The settings popup's pop and fade.
    static constexpr float SettingsPopTime = 0.3f;
    static constexpr float SettingsPopScale = 0.8f;
    /// The loading screen's fade once the menu is usable.
    static constexpr float LoadFadeTime = 0.3f;
    /// One full turn of the rays.
    static constexpr float RaysTurnTime = 15.0f;
    /// The wait after each loading screw appears, drawn from this closed range.
    static constexpr float ScrewWaitMin = 0.03f;
    static constexpr float ScrewWaitMax = 0.3f;
    /// Where the first cell's number sits when it shows 1 (the digit is narrow).
    static constexpr platform::Vec2 FirstNumberOffset{-5.0f, 0.0f};

    LevelControllerSO* levelController = nullptr;
    platform::Button* startButton = nullptr;
    platform::Button* settingsButton = nullptr;
    platform::Button* backButton = nullptr;
    platform::Button* audioButton = nullptr;
    platform::Button* vibrationButton = nullptr;
    /// The colour-blind toggle: symbols on screws and boxes.
    platform::Button* colorBlindButton = nullptr;
    /// The menu itself: takes input only once loading is over.
    platform::UiGroup* menuScreen = nullptr;
    /// The loading screen over the menu.
    platform::UiGroup* loadScreen = nullptr;
    platform::UiGroup* settingsScreen = nullptr;
    /// The settings panel that pops in.
    platform::Node* popup = nullptr;
    /// "On" marks of the toggles.
    platform::Node* audioOn = nullptr;
    platform::Node* vibrationOn = nullptr;
    platform::Node* colorBlindOn = nullptr;
    /// Shown when the current level is hard.
    platform::Node* hardPlate = nullptr;
    /// The menu music; its node starts hidden.
    platform::AudioSource* audioSource = nullptr;
    platform::TextLabel* moneyText = nullptr;
    /// The start button's picture.
    platform::UiImage* playButton = nullptr;
    /// Light rays turning behind the current level.
    platform::UiImage* rays = nullptr;
    /// The start button's caption, "LEVEL {0}".
    platform::TextLabel* playText = nullptr;
    platform::ImagePtr hardLevel;
    platform::ImagePtr hardCurrentLevel;
    platform::ImagePtr hardRays;
    platform::ImagePtr hardPlay;
    /// Screws that appear one by one on the loading screen; they start hidden.
    std::vector<platform::Node*> loadScrews;
    /// The level strip; the first cell is the current level.
    std::vector<Preview> previews;

    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    void SetLevels();
    void SetAudio(bool isForce);
    void SetVibration(bool isForce);
    void SetColorBlind(bool isForce);
    platform::Routine LoadAnimation();
    void SettingsAnimation();
    void CloseSettings();
    void StartAnimation();
    void LoadScene();
};

} // namespace boltworks
