#include "ui/CanvasManager.h"

#include <string>

#include "core/LevelManager.h"
#include "meta/SaveExtension.h"
#include "platform/feedback/Analytics.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

void CanvasManager::SetScrewText(int current, int max)
{
    if (screwText)
        screwText->text = std::to_string(current) + "/" + std::to_string(max);
}

void CanvasManager::ShowEndScreen()
{
    const LevelManager* level = levelManager;
    const bool won = level && level->IsWin;
    if (auto* analytics = GetScene().Find<platform::Analytics>())
    {
        const int levelNumber = SaveExtension::GetSave(GetScene().Get<platform::Settings>(), KeyConstants::FakeLevel);
        const int score = level ? static_cast<int>(level->GetScore()) : 0;
        analytics->Report({"game_finished", {{"won", won}, {"score", score}, {"level", levelNumber}}});
    }
    endScreen = won ? EndScreen::Win : EndScreen::Loss;

    if (endText)
        endText->text = won ? "LEVEL COMPLETE" : "OUT OF SPACE";
    if (endBanner)
    {
        platform::UiGroup* banner = endBanner;
        platform::TweenOptions options;
        options.target = banner->GetNode().Ref();
        GetScene().Get<platform::Tweens>().Value(0.0f, 1.0f, BannerFadeTime,
                                                 [banner](float a) { banner->alpha = a; }, options);
    }
}

void CanvasManager::CloseEndScreen()
{
    endScreen = EndScreen::None;
    if (endBanner)
    {
        GetScene().Get<platform::Tweens>().KillTweensOf(endBanner->GetNode());
        endBanner->alpha = 0.0f;
    }
}

} // namespace boltworks
