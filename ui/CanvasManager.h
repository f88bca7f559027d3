#pragma once
// The level's one interface controller: the heads-up display (title, screw
// counter, coin balance, level strip, booster row, zoom slider with its
// two-finger pinch, pause, sound and vibration toggles), the booster buy
// screen, the pause screen (with the colour-blind toggle) and the end of the level (the win screen with its
// reward and coin flight, the loss screen with its revive). Coins, stocks, the
// level number and the settings live in the stored settings and are read again
// each time they are shown.

#include <span>
#include <string>
#include <vector>

#include "board/ColorMarks.h"
#include "core/LevelHud.h"
#include "core/LevelManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Component.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "ui/AbilityType.h"
#include "ui/AbilityView.h"

namespace boltworks
{

class CanvasManager : public platform::ComponentOf<CanvasManager, LevelHud>
{
public:
    /// Which end of the level is shown.
    enum class EndScreen
    {
        None,
        Win,
        Loss
    };

    /// Slider change per screen pixel of pinch.
    static constexpr float ZoomSpeed = 0.0025f;
    /// Coins for a won level.
    static constexpr int Reward = 200;
    /// Price of a revive.
    static constexpr int ReviveCost = 800;
    /// Price of an extra box, and what the buy screen says of it.
    static constexpr int ContainerCost = 600;
    static constexpr const char* ContainerTitle = "CONTAINER";
    static constexpr const char* ContainerInfo = "Adds an extra box";
    /// The scene the menu buttons go to.
    static constexpr const char* MenuScene = "Main Menu";

    /// The pop of the buy and pause screens: from this scale, over this time.
    static constexpr float PopScale = 0.8f;
    static constexpr float PopTime = 0.3f;
    /// A closed screen lets go of the board this long after it went.
    static constexpr float ReleaseDelay = 0.1f;
    /// The recolouring: this many passes, this far apart.
    static constexpr int RecolorPasses = 4;
    static constexpr float RecolorInterval = 0.2f;
    /// The revive's box comes in, then the row comes back.
    static constexpr float ReviveHold = 1.5f;
    /// The icon flight that credits a booster: it grows, then flies to its button, then lands.
    static constexpr float FlightGrowTime = 0.5f;
    static constexpr float FlightGrowScale = 2.0f;
    static constexpr float FlightMoveTime = 0.6f;
    static constexpr float FlightLandScale = 1.25f;
    static constexpr float FlightEnd = 1.2f;
    /// The win screen: it fades in after a pause, the rays turn once in RaysTurnTime, the two ray
    /// layers pulse to their scales, and the shine follows.
    static constexpr float WinShowAt = 1.2f;
    static constexpr float WinFadeTime = 1.0f;
    static constexpr float ShineAt = 1.4f;
    static constexpr float RaysTurnTime = 15.0f;
    static constexpr float RayPulseTime = 1.0f;
    static constexpr float ScaleRayTo = 1.0f;
    static constexpr float ScaleRay2To = 0.8f;
    /// The loss popup's pop.
    static constexpr float LossPopTime = 0.5f;
    /// Leaving with the coin flight: the sound, the count-up of the balance and the load.
    static constexpr float ExitMoneySound = 1.0f;
    static constexpr float ExitCountStart = 1.2f;
    static constexpr float ExitCountTime = 0.5f;
    static constexpr float ExitLoad = 2.7f;
    /// The coins of the roulette's exit.
    static constexpr int AdExitParticles = 20;
    /// The coin flight: the burst settles until the snapshot; then a step every frame, in which the
    /// leaving coins are pulled a growing share (elapsed / FlightPullTime) of the way to moneyPoint,
    /// and one more coin leaves whenever the delay, FlightDelayStep a step, reaches
    /// FlightReleaseDelay (every third step).
    static constexpr float FlightSnapshotAt = 0.7f;
    static constexpr float FlightStepWait = 0.01f;
    static constexpr float FlightPullTime = 5.0f;
    static constexpr float FlightDelayStep = 0.1f;
    static constexpr float FlightReleaseDelay = 0.3f;

    // The scene's references, in the order of the screen they belong to.
    platform::Slider* zoomSlider = nullptr;
    platform::Node* moneyPoint = nullptr;
    platform::UiImage* abilityAnim = nullptr;
    platform::UiGroup* winScreen = nullptr;
    platform::UiGroup* loseScreen = nullptr;
    platform::UiGroup* pauseScreen = nullptr;
    platform::UiGroup* buyScreen = nullptr;
    /// The booster row; it stops taking presses during an icon flight.
    platform::UiGroup* abilityGroup = nullptr;
    platform::Button* continueButton = nullptr;
    platform::Button* retryButton = nullptr;
    platform::Button* pauseButton = nullptr;
    platform::Button* pauseContinueButton = nullptr;
    platform::Button* pauseRetryButton = nullptr;
    platform::Button* pauseMenuButton = nullptr;
    platform::Button* menuButton = nullptr;
    platform::Button* buyButton = nullptr;
    /// The buy screen's free grant.
    platform::Button* adButton = nullptr;
    /// Switched off when the win screen's coin flight starts.
    platform::Button* adEndButton = nullptr;
    platform::Button* buyBackButton = nullptr;
    platform::Button* audioButton = nullptr;
    platform::Button* vibrationButton = nullptr;
    platform::Button* reviveButton = nullptr;
    platform::Node* audioOn = nullptr;
    platform::Node* vibrationOn = nullptr;
    /// The pause screen's colour-blind toggle and its "on" mark.
    platform::Button* colorBlindButton = nullptr;
    platform::Node* colorBlindOn = nullptr;
    /// The level's screw and box marks, which show the colour-blind symbols.
    ColorMarks* colorMarks = nullptr;
    platform::Node* rays = nullptr;
    platform::Node* scaleRay = nullptr;
    platform::Node* scaleRay2 = nullptr;
    /// The loss popup.
    platform::Node* popup = nullptr;
    platform::Node* pausePopup = nullptr;
    platform::Node* buyPopup = nullptr;
    /// The highlight behind the current level's icon in the level strip.
    platform::Node* backIcon = nullptr;
    /// Covers the buy button when the coins are short.
    platform::Node* blockBuy = nullptr;
    /// Covers the revive button when the coins are short.
    platform::Node* blockRevive = nullptr;
    platform::Node* confettiEffect = nullptr;
    platform::Node* confettiEffect1 = nullptr;
    platform::Node* moneyEffect = nullptr;
    platform::Node* withRevive = nullptr;
    platform::Node* onlyReload = nullptr;
    /// The screw counter, "current/max".
    platform::TextLabel* screwText = nullptr;
    /// The buy screen's price, on the buy button and on its cover.
    platform::TextLabel* priceText = nullptr;
    platform::TextLabel* priceBlockText = nullptr;
    /// The buy screen's title and description.
    platform::TextLabel* titleText = nullptr;
    platform::TextLabel* infoText = nullptr;
    /// The HUD coin balance.
    platform::TextLabel* moneyText = nullptr;
    platform::TextLabel* endMoneyText = nullptr;
    platform::TextLabel* rewardText = nullptr;
    platform::TextLabel* reviveText = nullptr;
    platform::TextLabel* reviveBlockText = nullptr;
    platform::TextLabel* loseInfoText = nullptr;
    /// The coins that fly to moneyPoint.
    platform::ParticleSystem* moneyParticles = nullptr;
    /// Every label that shows the level title.
    std::vector<platform::TextLabel*> levelTexts;
    /// The level strip: five icons in a row.
    std::vector<platform::UiImage*> levelsIcon;
    /// The booster buttons.
    std::vector<AbilityView*> abilities;
    /// The buy screen's pictures, one per booster it can offer.
    std::vector<BuyPreview> previews;
    /// The level's controller; the running level's own once the first frame has begun.
    LevelManager* levelManager = nullptr;
    /// The booster the buy screen offers, or that the next free grant gives.
    boltworks::AbilityType buyAbility = boltworks::AbilityType::AddSlot;
    int buyPrice = 0;
    /// The balance before the win reward.
    int oldMoney = 0;
    /// What this end of the level paid: Reward at a win, the roulette's multiple of it after its
    /// press; 0 until the level is won.
    int endReward = 0;

    // The display.
    /// Shows the screw counter as "{current}/{max}".
    void SetScrewText(int current, int max) override;
    /// Shows the stored coin balance.
    void SetMoneyText();
    /// Shows (true) or hides (false) the zoom slider and every booster button.
    void SetAbilitiesState(bool state) override;
    /// Whether the booster row and the slider are shown.
    bool AbilitiesState() const;
    /// Fills the level strip with the icons of the group holding the level in play (the current
    /// level's group, with no level marked, for a level outside the list).
    void SetIcons();
    /// The title of the level in play: "LEVEL {#fake_level}" on the level the stored progress points
    /// at; on any other level of the list "LEVEL {its place in the list}"; outside the list its name.
    std::string LevelTitle() const;
    /// The running scene is the level the stored progress points at (true without a level sequence).
    bool PlaysCurrentLevel() const;
    /// Shows the stored sound setting and lets the music follow it; a press (not forced) flips it first.
    void SetAudio(bool isForce);
    /// Shows the stored vibration setting; a press (not forced) flips it first.
    void SetVibration(bool isForce);
    /// Shows the stored colour-blind setting and lets the marks follow it; a press (not forced) flips it
    /// first.
    void SetColorBlind(bool isForce);

    // The boosters.
    /// Offers the boosters the level's entry (or "#all_open") enables, each with its stock.
    void SetAbility();
    /// The button of `abilityType`, or nullptr.
    AbilityView* GetAbility(boltworks::AbilityType abilityType) const;
    /// A press on a booster (or a locked box): uses one from stock, else opens the buy screen.
    void TryUseAbility(boltworks::AbilityType abilityType, const std::string& title, const std::string& info,
                       int price, AbilityView* view);
    /// A press hit a locked box: the buy screen offers it.
    void HitContainer() override;
    /// The buy button: buys the offer when the coins cover it.
    void BuyAbility();
    /// The free-grant button.
    void ShowAd();
    /// Grants the booster in buyAbility without charge.
    void GetAdAbility();
    /// Sets the booster the next free grant gives.
    void SetAdAbility(boltworks::AbilityType ability) { buyAbility = ability; }
    /// Closes the buy screen; the board is free again 0.1 s later.
    void CloseBuyScreen();
    /// Runs a booster's effect; false when it had nothing to give (then nothing is charged).
    bool UseAbility(boltworks::AbilityType abilityType);
    /// The icon flies to the button of `ability` and its count rises by one (stored at once).
    void SetAbilityAnim(AbilityView& ability);

    // Pause, the end of the level and leaving it.
    void ShowPauseScreen();
    void ClosePauseScreen();

    // The end of the level (CanvasEnd.cpp).
    /// Reports the finished game and opens the win screen (paying the reward, once per level) or
    /// the loss screen (with the revive when a box can still be opened for a waiting screw).
    void ShowEndScreen() override;
    /// Closes the end screen at once (play goes on after a revive).
    void CloseEndScreen();
    bool IsEndScreenOpen() const override { return endScreen != EndScreen::None; }
    EndScreen OpenEndScreen() const { return endScreen; }
    /// The exit with the coin flight has begun; both ways out are off.
    bool IsLeaving() const { return leaving; }
    /// The coins of a won level.
    int GetReward() const { return Reward; }
    /// The revive button: charges ReviveCost only when a box opens, and closes the loss screen.
    void BuyRevive();
    /// Leaves the level: at once with `isForce`, else after the coin flight and the count-up
    /// (with AdExitParticles coins for the roulette, `isAd`). A won level goes on to the next
    /// level's scene, any other reloads its own.
    void LoadNextScene(bool isForce, bool isAd);
    /// The coin flight: the burst, then the coins pulled one after another to moneyPoint; it runs
    /// until the level is left.
    platform::Routine MoneyAnim();
    /// Fisher-Yates from the end with the scene's shared generator.
    template <class T> void Shuffle(std::span<T> list) { LevelManager::Shuffle(list, SharedRandom()); }

    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    platform::Settings& Store() const;
    int Money() const;
    /// Pops a screen in over `seconds`: its popup grows from PopScale, its alpha rises; `then` runs
    /// when it has.
    void PopIn(platform::UiGroup& screen, platform::Node* popupNode, std::function<void()> then,
               float seconds = PopTime);
    /// Lets go of the board for `holder` ReleaseDelay from now, unless `screen` is open again by then.
    void ReleaseLater(LockHolder holder, platform::UiGroup* screen);
    /// A booster's effect is over: its hold goes and the row returns, unless the level has ended.
    void EndBooster();
    void SetBuyButtons(bool enabled);
    void PlayClip(SoundType type);
    void LoadScene(const std::string& name);
    std::string NextSceneName();
    platform::Random& SharedRandom() const;
    void ShowWinScreen();
    void ShowLoseScreen();
    /// Whether a revive would open a box now.
    bool CanRevive() const;

    EndScreen endScreen = EndScreen::None;
    /// The win reward has been stored: it is paid once, whatever calls come after.
    bool rewardPaid = false;
    /// The exit with the coin flight has begun.
    bool leaving = false;
    platform::RoutineHandle moneyFlight;
};

} // namespace boltworks
