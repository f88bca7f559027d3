#pragma once
// The hidden debug panel of a level scene, for testing on a device. Two
// unlock buttons hidden in corners of the screen, each tapped the set number
// of times (in any order, at any pace), open a password panel; the password,
// found anywhere in its field's text, opens the cheat panel: skip to the next
// level as a win would, add coins, clear every stored value and quit, or hide
// the level's interface. The password is known only by its salted hash.
// Nothing of the panel is stored: every level scene starts locked.

#include <optional>
#include <string>

#include "core/LevelManager.h"
#include "platform/password/PasswordFinder.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiGroup.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

class DebugManager : public platform::ComponentOf<DebugManager>
{
public:
    /// Coins the coin button adds.
    static constexpr int MoneyStep = 999;

    /// The level's interface.
    CanvasManager* canvasManager = nullptr;
    /// The debug canvas with the unlock buttons and the panels.
    platform::UiGroup* debugCanvas = nullptr;
    /// Further groups hidden and shown with the interface: the opening's overlay and the screw icon.
    platform::UiGroup* startAnim = nullptr;
    platform::UiGroup* icon = nullptr;
    /// The panel with the debug actions, and the one with the password field; hidden at first.
    platform::Node* cheatPanel = nullptr;
    platform::Node* passwordPanel = nullptr;
    platform::Button* skipButton = nullptr;
    /// Closes both panels.
    platform::Button* backButton = nullptr;
    platform::Button* clearButton = nullptr;
    platform::Button* moneyButton = nullptr;
    platform::Button* leftCheatUnlock = nullptr;
    platform::Button* rightCheatUnlock = nullptr;
    /// Hides the level's interface and shows it again.
    platform::Button* hideButton = nullptr;
    platform::TextInput* passwordText = nullptr;
    /// The password that opens the cheat panel, as its hash; none: the panel never unlocks.
    std::optional<platform::HashedPassword> Password;
    /// Taps needed on each unlock button.
    int unlockCount = 5;
    /// Taps on each unlock button since the password panel last opened.
    int leftClickCount = 0;
    int rightClickCount = 0;
    /// The level's interface is shown.
    bool isShow = true;

    /// A tap on the left (true) or right unlock button.
    void OnCheatClick(bool isLeft);
    /// The field's text changed: the cheat panel opens when the text holds the password.
    void OnChangePassword(const std::string& text);
    /// Empties the field and closes both panels.
    void ClosePanels();
    /// Skips to the next level of the sequence, advanced as a win advances it (no reward).
    void LoadNextScene();
    /// Adds MoneyStep coins (up to the most the store keeps) and shows the new balance.
    void AddMoney();
    /// Deletes every stored value and quits; the next start is a first start.
    void ClearAllPrefs();
    /// Hides the level's interface, or shows it again.
    void HideCanvas();

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    std::optional<platform::PasswordFinder> finder;
};

} // namespace boltworks
