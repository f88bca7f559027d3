// The heads-up display: the first frame's set-up, the counters, the level
// strip, the two toggles and the zoom with its pinch.

#include "ui/CanvasManager.h"

#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "meta/LevelControllerSO.h"
#include "meta/SaveExtension.h"
#include "platform/input/Input.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiRect.h"

namespace boltworks
{

namespace
{
// Scenes may leave a button unassigned: the action is then dropped, so FirstFrame can wire the
// whole set without a check for each one.
void OnClick(platform::Button* button, std::function<void()> action)
{
    if (button) button->onClick.Add(std::move(action));
}
} // namespace

platform::Settings& CanvasManager::Store() const
{
    return GetScene().Get<platform::Settings>();
}

// Read from the settings on every call and never cached, so a balance just written by a purchase
// or a reward is what the next caller gets.
int CanvasManager::Money() const
{
    return SaveExtension::GetSave(Store(), KeyConstants::Money);
}

// The level manager is settled first because the title, the level strip and the music all go
// through it. The stored values are shown last, once the controls are wired.
void CanvasManager::FirstFrame()
{
    // The instance is shared by the whole program and may belong to another scene. Comparing the
    // scenes keeps this display from steering a foreign level; on a mismatch the reference it
    // already holds stays.
    if (LevelManager::Instance && &LevelManager::Instance->GetScene() == &GetScene())
        levelManager = LevelManager::Instance;
    const std::string title = LevelTitle();
    for (platform::TextLabel* label : levelTexts)
        if (label) label->text = title;

    for (AbilityView* view : abilities)
        if (view)
            view->SubscribeButton([this](boltworks::AbilityType type, const std::string& itemTitle,
                                         const std::string& info, int price, AbilityView* button)
                                  { TryUseAbility(type, itemTitle, info, price, button); });

    // levelManager is looked up when the value changes, not when the handler is added. A pinch
    // arrives here too, since Frame moves the slider and not the model.
    if (zoomSlider)
        zoomSlider->onValueChanged.Add(
            [this](float value)
            {
                if (levelManager) levelManager->MoveModel(value);
            });

    OnClick(adButton, [this] { ShowAd(); });
    OnClick(buyButton, [this] { BuyAbility(); });
    OnClick(reviveButton, [this] { BuyRevive(); });
    OnClick(continueButton, [this] { LoadNextScene(false, false); });
    // The forced exit loads at once, without the coin flight. NextSceneName gives the running
    // scene as long as the level is not won, which is what makes this a retry.
    OnClick(retryButton, [this] { LoadNextScene(true, false); });
    OnClick(pauseButton, [this] { ShowPauseScreen(); });
    OnClick(pauseRetryButton, [this] { LoadNextScene(true, false); });
    OnClick(buyBackButton, [this] { CloseBuyScreen(); });
    OnClick(pauseContinueButton, [this] { ClosePauseScreen(); });
    OnClick(audioButton, [this] { SetAudio(false); });
    OnClick(vibrationButton, [this] { SetVibration(false); });
    OnClick(colorBlindButton, [this] { SetColorBlind(false); });
    OnClick(menuButton, [this] { LoadScene(MenuScene); });
    OnClick(pauseMenuButton, [this] { LoadScene(MenuScene); });

    SetIcons();
    SetAbility();
    SetMoneyText();
    // The toggles are forced here so that they only display what is stored; passing false would
    // flip the player's settings at every level start.
    SetAudio(true);
    SetVibration(true);
    SetColorBlind(true);
}

void CanvasManager::Frame()
{
    // The stored mode may change under a running level (a script's write, another screen): the marks and
    // the toggle follow it on the next frame.
    if (colorMarks &&
        (SaveExtension::GetSave(Store(), KeyConstants::ColorBlind) == 1) != colorMarks->SymbolsOn())
        SetColorBlind(true);
    if (!zoomSlider) return;
    const auto& input = GetScene().Get<platform::Input>();
    // Only exactly two touches make a pinch. With one finger, or three, the slider is handed back,
    // so it recovers on the first frame after a finger lifts.
    if (input.TouchCount() != 2)
    {
        zoomSlider->interactable = true;
        return;
    }
    // Held off during the pinch, so that a finger resting on the slider does not drag the value as
    // well.
    zoomSlider->interactable = false;
    const platform::Touch& a = input.GetTouch(0);
    const platform::Touch& b = input.GetTouch(1);
    const float now = glm::length(a.position - b.position);
    // The earlier distance is rebuilt from each touch's own movement, so nothing has to be
    // remembered between frames. Fingers now 300 pixels apart that were 260 apart give 40 *
    // 0.0025, a rise of 0.1.
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    // Spreading the fingers raises the value; the slider keeps it in its range and tells MoveModel.
    zoomSlider->SetValue(zoomSlider->Value() + (now - before) * ZoomSpeed);
}

void CanvasManager::Destroyed()
{
    // Leaving the level ends every sequence the interface started, without their remaining steps.
    GetScene().Get<platform::Tweens>().KillAll();
}

// The loss screen copies this label's text as it stands, so the last count set here is the one it
// reports.
void CanvasManager::SetScrewText(int current, int max)
{
    if (screwText) screwText->text = std::to_string(current) + "/" + std::to_string(max);
}

// The label does not follow the settings by itself: code that changes the stored balance calls
// this afterwards, as BuyRevive does.
void CanvasManager::SetMoneyText()
{
    if (moneyText) moneyText->text = std::to_string(Money());
}

void CanvasManager::SetAbilitiesState(bool state)
{
    if (zoomSlider) zoomSlider->GetNode().SetActive(state);
    for (AbilityView* view : abilities)
        if (view) view->GetNode().SetActive(state);
}

// One control answers for the whole row: the slider, or without it the first booster. That holds
// because SetAbilitiesState switches them together; hiding one of them alone would make this
// answer wrong. With neither present the row counts as shown.
bool CanvasManager::AbilitiesState() const
{
    if (zoomSlider) return zoomSlider->GetNode().ActiveSelf();
    return abilities.empty() || !abilities.front() || abilities.front()->GetNode().ActiveSelf();
}

// Levels are compared by scene name, so a list entry that shares its scene with the current level
// also counts as the current one.
bool CanvasManager::PlaysCurrentLevel() const
{
    if (!levelManager || !levelManager->LevelController) return true;
    return levelManager->LevelController->GetCurrentLevel(Store(), GetScene().Get<platform::Random>())
               .SceneName == GetScene().Name();
}

std::string CanvasManager::LevelTitle() const
{
    // The level the stored progress points at shows the number the player has reached.
    const int reached = SaveExtension::GetSave(Store(), KeyConstants::FakeLevel);
    // A stored number below 1 is not shown and falls through to the list. With 7 reached, the
    // current level reads "LEVEL 7", while another level at index 2 of the list reads "LEVEL 3".
    if (reached >= 1 && PlaysCurrentLevel()) return "LEVEL " + std::to_string(reached);
    // Any other level (one chosen on the command line or loaded by a script) shows its own place in the
    // authored list, or, outside the list, its own name.
    if (levelManager && levelManager->LevelController)
    {
        const std::vector<LevelData>& authored = levelManager->LevelController->levels;
        // The first entry with this scene name wins, so a scene listed twice shows its earlier
        // place.
        for (std::size_t i = 0; i < authored.size(); ++i)
            if (authored[i].SceneName == GetScene().Name()) return "LEVEL " + std::to_string(i + 1);
    }
    std::string name = GetScene().Name();
    // Only the letters a to z are raised; digits, spaces and other bytes stay as they are,
    // whatever the locale.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

void CanvasManager::SetIcons()
{
    if (!levelManager || !levelManager->LevelController) return;
    LevelControllerSO& sequence = *levelManager->LevelController;
    platform::Random& random = GetScene().Get<platform::Random>();
    // The place within the group that gets the highlight. It is handed to the calls that fetch the
    // group and compared with each icon's position below.
    int index = 0;
    std::vector<LevelData> group;
    if (PlaysCurrentLevel())
        group = sequence.GetLevelIcons(Store(), random, index);
    else if (const int place = sequence.PlaceOf(GetScene().Name(), Store(), random); place >= 0)
        group = sequence.GroupAround(place, index);
    else
    {
        // A level outside the list: the strip shows where the progress stands, with no level marked.
        group = sequence.GetLevelIcons(Store(), random, index);
        // No position equals -1, so the loop below never moves the highlight, which is hidden as
        // well.
        index = -1;
        if (backIcon) backIcon->SetActive(false);
    }
    // Bounded by both lists: a short group leaves the remaining icons as the scene has them, and
    // surplus levels are not shown.
    for (std::size_t i = 0; i < group.size() && i < levelsIcon.size(); ++i)
    {
        platform::UiImage* icon = levelsIcon[i];
        if (!icon) continue;
        // A level whose picture could not be read keeps the scene's placeholder.
        if (group[i].Icon) icon->image = group[i].Icon;
        if (static_cast<int>(i) != index || !backIcon) continue;
        backIcon->SetLocalPosition(icon->GetNode().LocalPosition());
        const auto* from = icon->GetNode().GetComponent<platform::UiRect>();
        // A laid-out position is relative to its anchors, so the anchors are copied along with it;
        // the position alone would land elsewhere if the two nodes were anchored differently. The
        // highlight's other layout values stay its own.
        if (auto* to = backIcon->GetComponent<platform::UiRect>(); from && to)
        {
            to->anchorMin = from->anchorMin;
            to->anchorMax = from->anchorMax;
            to->position = from->position;
        }
    }
}

void CanvasManager::SetAudio(bool isForce)
{
    const bool on = SaveExtension::ToggleSave(Store(), KeyConstants::Audio, isForce);
    if (audioOn) audioOn->SetActive(on);
    // SetMusicState is given no value, so the setting has to be toggled before this call.
    if (levelManager && levelManager->AudioManager) levelManager->AudioManager->SetMusicState();
}

void CanvasManager::SetVibration(bool isForce)
{
    const bool on = SaveExtension::ToggleSave(Store(), KeyConstants::Vibration, isForce);
    if (vibrationOn) vibrationOn->SetActive(on);
}

void CanvasManager::SetColorBlind(bool isForce)
{
    const bool on = SaveExtension::ToggleSave(Store(), KeyConstants::ColorBlind, isForce);
    if (colorBlindOn) colorBlindOn->SetActive(on);
    // Handing the stored value to the marks also ends the mismatch Frame tests for; without it
    // Frame would come back here on every frame.
    if (colorMarks) colorMarks->SetSymbols(on);
}

// Without a level manager or its audio the clip is skipped, so callers need no check of their own.
void CanvasManager::PlayClip(SoundType type)
{
    if (levelManager && levelManager->AudioManager) levelManager->AudioManager->PlayClip(type);
}

// After a clone each scene reference has to be exchanged through the map. A pointer field added to
// the class needs an entry here too, or the copy goes on using the original's object.
void CanvasManager::RemapReferences(const platform::CloneMap& map)
{
    zoomSlider = map.Map(zoomSlider);
    moneyPoint = map.Map(moneyPoint);
    abilityAnim = map.Map(abilityAnim);
    // The list holds the addresses of the fields, so writing through them changes the fields
    // themselves; a list of plain pointers would only change copies.
    for (platform::UiGroup** group : {&winScreen, &loseScreen, &pauseScreen, &buyScreen, &abilityGroup})
        *group = map.Map(*group);
    for (platform::Button** button :
         {&continueButton, &retryButton, &pauseButton, &pauseContinueButton, &pauseRetryButton,
          &pauseMenuButton, &menuButton, &buyButton, &adButton, &adEndButton, &buyBackButton, &audioButton,
          &vibrationButton, &colorBlindButton, &reviveButton})
        *button = map.Map(*button);
    for (platform::Node** node : {&audioOn, &vibrationOn, &colorBlindOn, &rays, &scaleRay, &scaleRay2, &popup,
                                  &pausePopup, &buyPopup, &backIcon, &blockBuy, &blockRevive, &confettiEffect,
                                  &confettiEffect1, &moneyEffect, &withRevive, &onlyReload})
        *node = map.Map(*node);
    for (platform::TextLabel** label :
         {&screwText, &priceText, &priceBlockText, &titleText, &infoText, &moneyText, &endMoneyText,
          &rewardText, &reviveText, &reviveBlockText, &loseInfoText})
        *label = map.Map(*label);
    moneyParticles = map.Map(moneyParticles);
    colorMarks = map.Map(colorMarks);
    // Taken by reference for the same reason: the mapped pointer has to land in the vector's own
    // element.
    for (auto*& label : levelTexts)
        label = map.Map(label);
    for (auto*& icon : levelsIcon)
        icon = map.Map(icon);
    for (auto*& view : abilities)
        view = map.Map(view);
    // Only the picture's pointer is exchanged; the rest of each entry is left untouched.
    for (BuyPreview& preview : previews)
        preview.Preview = map.Map(preview.Preview);
    levelManager = map.Map(levelManager);
}

} // namespace boltworks
