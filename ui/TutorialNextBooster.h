#pragma once
// The tutorial of a booster the game gives: a screen presents it, and its
// button grants it (the icon flies to the booster's button and the stock rises
// by one). The Recolor grant has a flag of its own; every other booster shares
// one, so whichever grant runs first hides the others.

#include <string>
#include <string_view>

#include "core/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "ui/AbilityType.h"
#include "ui/CanvasManager.h"
#include "ui/Tutorial.h"

namespace boltworks
{

class TutorialNextBooster : public platform::ComponentOf<TutorialNextBooster, Tutorial>
{
public:
    /// The screen fades out this long after the press.
    static constexpr float ScreenFadeTime = 0.3f;

    CanvasManager* canvasManager = nullptr;
    LevelManager* levelManger = nullptr;
    /// The screen that presents the booster.
    platform::UiGroup* buyScreen = nullptr;
    /// The screen's accept button.
    platform::Button* button = nullptr;
    /// The booster it grants.
    AbilityType ability = AbilityType::Recolor;
    /// Its stored flag's key, chosen when its first frame begins.
    std::string key;

    std::string_view Name() const override { return "TutorialNextBooster"; }
    /// The stored flag of a grant of `type`.
    static std::string KeyOf(AbilityType type);
    /// The player accepts: the booster is granted once, and the screen fades out.
    void StartAnim();

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    bool granted = false;
};

} // namespace boltworks
