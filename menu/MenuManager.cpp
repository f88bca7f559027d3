/*
 * Drives the menu scene from its loading screen to the start of a level. Created must run before
 * FirstFrame: it stores the defaults and has the level controller build the played order, and
 * FirstFrame then reads both for the labels and the strip. FirstFrame also wires the buttons and
 * starts LoadAnimation, which ends by opening the menu to input or, on a first start, by calling
 * LoadScene itself. The stored settings are the state shared by all these steps.
 */
#include "menu/MenuManager.h"

#include <limits>
#include <string>

#include "meta/SaveExtension.h"
#include "platform/random/Random.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiRect.h"

namespace boltworks
{

namespace
{
// The number of a strip cell; the stored number may be near the top of the int range.
std::string Number(long long value)
{
    return std::to_string(value);
}

} // namespace

void MenuManager::Created()
{
    platform::Settings& settings = GetScene().Get<platform::Settings>();
    // The flag is only read here and is set at the end of LoadAnimation, so quitting during
    // loading makes the next start store these values again.
    if (SaveExtension::GetSave(settings, KeyConstants::FirstStart) == 0)
    {
        SaveExtension::SetSave(settings, KeyConstants::Vibration, 1);
        SaveExtension::SetSave(settings, KeyConstants::Audio, 1);
        SaveExtension::SetSave(settings, std::string(KeyConstants::Ability) + "AddSlot", 1);
        SaveExtension::SetSave(settings, KeyConstants::Money, FirstStartMoney);
        SaveExtension::SetSave(settings, KeyConstants::FakeLevel, 1);
    }
    // SetLevels later asks IsHardLevel, which answers false for every place while the played order
    // is empty, so the order has to be built here first.
    if (levelController) levelController->InitLevels(settings, GetScene().Get<platform::Random>());
}

void MenuManager::FirstFrame()
{
    platform::Settings& settings = GetScene().Get<platform::Settings>();
    if (moneyText) moneyText->text = Number(SaveExtension::GetSave(settings, KeyConstants::Money));

    if (backButton) backButton->onClick.Add([this] { CloseSettings(); });
    if (startButton) startButton->onClick.Add([this] { StartAnimation(); });
    if (audioButton) audioButton->onClick.Add([this] { SetAudio(false); });
    if (vibrationButton) vibrationButton->onClick.Add([this] { SetVibration(false); });
    if (colorBlindButton) colorBlindButton->onClick.Add([this] { SetColorBlind(false); });
    if (settingsButton) settingsButton->onClick.Add([this] { SettingsAnimation(); });

    SetLevels();
    SetAudio(true);
    SetVibration(true);
    SetColorBlind(true);
    // Started last, so that the labels, the strip and the toggle marks are filled in before the
    // routine can open the menu.
    GetScene().Get<platform::Routines>().Start(LoadAnimation(), GetNode().Ref());
}

// Two numbers run side by side: f is the number shown, l the place in the played order that
// decides whether a cell is hard. With f = 12 and l = 1, the first cell shows 12 and tests place
// 1, the next shows 13 and tests place 2.
void MenuManager::SetLevels()
{
    platform::Settings& settings = GetScene().Get<platform::Settings>();
    const int f = SaveExtension::GetSave(settings, KeyConstants::FakeLevel);
    const int l = SaveExtension::GetSave(settings, KeyConstants::Level);

    if (rays)
    {
        platform::TweenOptions spin;
        // A linear ease keeps the turning speed even across the seam between loops; a curved one
        // would change speed in every turn.
        spin.ease = platform::Easing::Linear;
        spin.loops = platform::Endless;
        GetScene().Get<platform::Tweens>().SpinBy(rays->GetNode(), 360.0f, platform::Vec3(0.0f, 0.0f, 1.0f),
                                                  RaysTurnTime, spin);
    }
    if (playText) playText->text = "LEVEL " + Number(f);
    // front() needs a cell, so an empty strip also skips the hard look of the start button, the
    // rays and the plate.
    if (previews.empty()) return;
    const Preview& first = previews.front();
    if (first.Text)
    {
        if (f == 1)
        {
            first.Text->GetNode().SetLocalPosition(platform::Vec3(FirstNumberOffset, 0.0f));
            if (auto* rect = first.Text->GetNode().GetComponent<platform::UiRect>())
                rect->position = FirstNumberOffset;
        }
        first.Text->text = Number(f);
    }
    // Only the hard look is ever set and nothing here restores the plain one, so this relies on
    // running once, from FirstFrame, on the plain pictures.
    if (levelController && levelController->IsHardLevel(l))
    {
        if (playButton) playButton->image = hardPlay;
        if (first.Back) first.Back->image = hardCurrentLevel;
        if (rays) rays->image = hardRays;
        if (hardPlate) hardPlate->SetActive(true);
    }
    for (std::size_t i = 1; i < previews.size(); ++i)
    {
        const Preview& cell = previews[i];
        // Adding as long long keeps a stored number at the top of the int range from overflowing:
        // f = 2147483647 shows 2147483648 in the next cell.
        if (cell.Text) cell.Text->text = Number(static_cast<long long>(f) + static_cast<long long>(i));
        const long long level = static_cast<long long>(l) + static_cast<long long>(i);
        // IsHardLevel takes an int, so a larger place is skipped before the cast. Places past the
        // end of the order answer false and keep their plain picture.
        if (cell.Back && levelController && level <= std::numeric_limits<int>::max() &&
            levelController->IsHardLevel(static_cast<int>(level)))
            cell.Back->image = hardLevel;
    }
}

// The one state returned by ToggleSave drives both the music and the mark, so the two agree.
// Clicks pass false; FirstFrame passes true when it first sets up the view.
void MenuManager::SetAudio(bool isForce)
{
    const bool on =
        SaveExtension::ToggleSave(GetScene().Get<platform::Settings>(), KeyConstants::Audio, isForce);
    if (audioSource) audioSource->SetOn(on);
    if (audioOn) audioOn->SetActive(on);
}

void MenuManager::SetVibration(bool isForce)
{
    const bool on =
        SaveExtension::ToggleSave(GetScene().Get<platform::Settings>(), KeyConstants::Vibration, isForce);
    if (vibrationOn) vibrationOn->SetActive(on);
}

void MenuManager::SetColorBlind(bool isForce)
{
    const bool on =
        SaveExtension::ToggleSave(GetScene().Get<platform::Settings>(), KeyConstants::ColorBlind, isForce);
    if (colorBlindOn) colorBlindOn->SetActive(on);
}

platform::Routine MenuManager::LoadAnimation()
{
    platform::Random& random = GetScene().Get<platform::Random>();
    for (platform::Node* screw : loadScrews)
    {
        // The wait is drawn before the null check, so an empty entry still uses up one draw and
        // one pause. Ten entries ask for between 0.3 and 3 seconds in total.
        const float wait = random.Range(ScrewWaitMin, ScrewWaitMax);
        if (screw) screw->SetActive(true);
        co_await platform::Wait(wait);
    }
    platform::Settings& settings = GetScene().Get<platform::Settings>();
    if (SaveExtension::GetSave(settings, KeyConstants::FirstStart) != 0)
    {
        if (audioSource) audioSource->GetNode().SetActive(true);
        if (loadScreen)
        {
            platform::UiGroup* screen = loadScreen;
            platform::TweenOptions fade;
            fade.target = screen->GetNode().Ref();
            GetScene().Get<platform::Tweens>().Value(
                1.0f, 0.0f, LoadFadeTime, [screen](float a) { screen->alpha = a; }, fade);
            // Input is released at once rather than after the fade, so the loading screen does not
            // hold back presses on the menu while it is still fading.
            screen->SetTakesInput(false);
        }
        if (menuScreen) menuScreen->SetTakesInput(true);
    }
    else
    {
        // Stored before the scene change, so that the next visit to the menu takes the other
        // branch.
        SaveExtension::SetSave(settings, KeyConstants::FirstStart, 1);
        LoadScene();
    }
}

void MenuManager::SettingsAnimation()
{
    // The back button stays disabled until the fade completes; otherwise closing halfway would set
    // alpha to 0 while the running tween went on raising it.
    if (backButton) backButton->interactable = false;
    if (!settingsScreen) return;
    settingsScreen->SetTakesInput(true);
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    if (popup)
    {
        // The panel starts at 0.8 of its size, and OutBack carries it slightly past full size
        // before it settles at 1.
        popup->SetLocalScale(platform::Vec3(SettingsPopScale));
        platform::TweenOptions pop;
        pop.ease = platform::Easing::OutBack;
        tweens.ScaleTo(*popup, platform::Vec3(1.0f), SettingsPopTime, pop);
    }
    platform::UiGroup* screen = settingsScreen;
    platform::Button* back = backButton;
    platform::TweenOptions fade;
    fade.target = screen->GetNode().Ref();
    fade.onComplete = [back]
    {
        if (back) back->interactable = true;
    };
    tweens.Value(
        0.0f, 1.0f, SettingsPopTime, [screen](float a) { screen->alpha = a; }, fade);
}

void MenuManager::CloseSettings()
{
    if (!settingsScreen) return;
    settingsScreen->alpha = 0.0f;
    // Alpha 0 only makes the group invisible; input has to be switched off separately.
    settingsScreen->SetTakesInput(false);
}

void MenuManager::StartAnimation()
{
    // Input goes off before the delay, so a second press on the menu cannot queue another load.
    // LoadScene turns it on again if the load fails.
    if (menuScreen) menuScreen->SetTakesInput(false);
    platform::Sequence start;
    start.target = GetNode().Ref();
    start.At(StartDelay, [this] { LoadScene(); });
    GetScene().Get<platform::Tweens>().Play(std::move(start));
}

void MenuManager::LoadScene()
{
    if (!levelController) return;
    const LevelData level = levelController->GetCurrentLevel(GetScene().Get<platform::Settings>(),
                                                             GetScene().Get<platform::Random>());
    // A level that cannot be loaded leaves the menu usable rather than stuck.
    if (!GetScene().Get<platform::SceneManager>().LoadScene(level.SceneName) && menuScreen)
        menuScreen->SetTakesInput(true);
}

void MenuManager::Destroyed()
{
    // This stops every tween of the scene's Tweens, not just those started here. The menu's
    // callbacks hold this and raw pointers to its parts, so they must not run after it is gone.
    GetScene().Get<platform::Tweens>().KillAll();
}

// Each pointer to a node or component needs a line here, or a cloned menu would go on driving the
// parts of its source. The level controller is shared by design and keeps its pointer.
void MenuManager::RemapReferences(const platform::CloneMap& map)
{
    startButton = map.Map(startButton);
    settingsButton = map.Map(settingsButton);
    backButton = map.Map(backButton);
    audioButton = map.Map(audioButton);
    vibrationButton = map.Map(vibrationButton);
    colorBlindButton = map.Map(colorBlindButton);
    menuScreen = map.Map(menuScreen);
    loadScreen = map.Map(loadScreen);
    settingsScreen = map.Map(settingsScreen);
    popup = map.Map(popup);
    audioOn = map.Map(audioOn);
    vibrationOn = map.Map(vibrationOn);
    colorBlindOn = map.Map(colorBlindOn);
    hardPlate = map.Map(hardPlate);
    audioSource = map.Map(audioSource);
    moneyText = map.Map(moneyText);
    playButton = map.Map(playButton);
    rays = map.Map(rays);
    playText = map.Map(playText);
    for (platform::Node*& screw : loadScrews)
        screw = map.Map(screw);
    for (Preview& cell : previews)
    {
        cell.Text = map.Map(cell.Text);
        cell.Back = map.Map(cell.Back);
    }
}

} // namespace boltworks
