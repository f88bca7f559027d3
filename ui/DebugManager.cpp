/*
 * Wires the debug panel's buttons and text field to their actions on the first frame and runs the
 * two gates before the cheats. Tap counts open the password panel, and a match by the finder opens
 * the cheat panel. The actions work on the scene's own settings, scene manager and canvas, so they
 * hold no state here beyond the tap counts and the shown flag.
 */
#include "ui/DebugManager.h"

#include <algorithm>
#include <limits>

#include "meta/LevelControllerSO.h"
#include "meta/SaveExtension.h"
#include "meta/StoredKeys.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"

namespace boltworks
{

namespace
{
void OnClick(platform::Button* button, std::function<void()> action)
{
    // An unset button is skipped, so a scene can leave out any of them and the rest still work.
    if (button) button->onClick.Add(std::move(action));
}
} // namespace

void DebugManager::FirstFrame()
{
    // The finder is built once, so `Password` has to be set before the first frame; both gates
    // test the finder and stay shut without it.
    if (Password) finder.emplace(*Password);
    OnClick(backButton, [this] { ClosePanels(); });
    OnClick(skipButton, [this] { LoadNextScene(); });
    OnClick(clearButton, [this] { ClearAllPrefs(); });
    OnClick(moneyButton, [this] { AddMoney(); });
    OnClick(leftCheatUnlock, [this] { OnCheatClick(true); });
    OnClick(rightCheatUnlock, [this] { OnCheatClick(false); });
    OnClick(hideButton, [this] { HideCanvas(); });
    if (passwordText)
    {
        passwordText->maxLength = platform::PasswordFinder::MaxTextLength;
        passwordText->onChanged.Add([this](const std::string& text) { OnChangePassword(text); });
    }
}

void DebugManager::OnCheatClick(bool isLeft)
{
    // Extra taps on one side do no harm, since each count only has to reach the limit: with
    // `unlockCount` 5, seven left taps and then five right ones open the panel on the twelfth tap.
    ++(isLeft ? leftClickCount : rightClickCount);
    // Without a password there is nothing the panel could be opened with.
    if (!finder || leftClickCount < unlockCount || rightClickCount < unlockCount) return;
    if (passwordPanel) passwordPanel->SetActive(true);
    leftClickCount = rightClickCount = 0;
}

void DebugManager::OnChangePassword(const std::string& text)
{
    // This only ever opens the panel; text typed after a match leaves it open until `ClosePanels`.
    if (finder && finder->Check(text) && cheatPanel) cheatPanel->SetActive(true);
}

void DebugManager::ClosePanels()
{
    if (passwordText) passwordText->SetText("");
    if (cheatPanel) cheatPanel->SetActive(false);
    if (passwordPanel) passwordPanel->SetActive(false);
}

void DebugManager::LoadNextScene()
{
    LevelManager* level = LevelManager::Instance;
    // `Instance` is shared by the whole program, so a level that belongs to another scene is
    // turned away here.
    if (!level || &level->GetScene() != &GetScene() || !level->LevelController) return;
    const std::string next = level->LevelController->GetNextLevel(GetScene().Get<platform::Settings>(),
                                                                  GetScene().Get<platform::Random>());
    GetScene().Get<platform::SceneManager>().LoadScene(next);
}

void DebugManager::AddMoney()
{
    platform::Settings& settings = GetScene().Get<platform::Settings>();
    // Never past the most coins the store keeps: a balance beyond it would read back as bad, and as 0.
    const StoredKey* money = FindStoredKey(KeyConstants::Money);
    const long long most = money ? money->Max : std::numeric_limits<int>::max();
    // The cast makes the sum 64-bit, so it cannot overflow before it is capped: with a limit of
    // 2147483647, a balance of 2147483000 plus 999 gives 2147483999 and is stored as 2147483647.
    const long long coins =
        SaveExtension::GetSave(settings, KeyConstants::Money) + static_cast<long long>(MoneyStep);
    SaveExtension::SetSave(settings, KeyConstants::Money, static_cast<int>(std::min(coins, most)));
    if (canvasManager) canvasManager->SetMoneyText();
}

void DebugManager::ClearAllPrefs()
{
    GetScene().Get<platform::Settings>().DeleteAll();
    GetScene().Get<platform::SceneManager>().Quit();
}

void DebugManager::HideCanvas()
{
    isShow = !isShow;
    // The interface's node is switched off as a whole, while the groups below only change their
    // alpha and their nodes stay active.
    if (canvasManager) canvasManager->GetNode().SetActive(isShow);
    const float alpha = isShow ? 1.0f : 0.0f;
    for (platform::UiGroup* group : {debugCanvas, startAnim, icon})
        if (group) group->alpha = alpha;
}

void DebugManager::RemapReferences(const platform::CloneMap& map)
{
    canvasManager = map.Map(canvasManager);
    debugCanvas = map.Map(debugCanvas);
    startAnim = map.Map(startAnim);
    icon = map.Map(icon);
    cheatPanel = map.Map(cheatPanel);
    passwordPanel = map.Map(passwordPanel);
    // The loop walks the addresses of the fields so that the fields themselves are rewritten; a
    // button added to the class needs an entry here, or a clone keeps pointing at the source's
    // button.
    for (platform::Button** button : {&skipButton, &backButton, &clearButton, &moneyButton, &leftCheatUnlock,
                                      &rightCheatUnlock, &hideButton})
        *button = map.Map(*button);
    passwordText = map.Map(passwordText);
}

} // namespace boltworks
