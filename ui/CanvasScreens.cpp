// The screens over the level: the pause, the end of the level, and the ways
// out of it.

#include <cmath>

#include "meta/LevelControllerSO.h"
#include "meta/SaveExtension.h"
#include "platform/feedback/Analytics.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/tween/Tweens.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

void CanvasManager::PopIn(platform::UiGroup& screen, platform::Node* popupNode, std::function<void()> then)
{
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    if (popupNode)
    {
        popupNode->SetLocalScale(platform::Vec3(PopScale));
        platform::TweenOptions pop;
        pop.ease = platform::Easing::OutBack;
        tweens.ScaleTo(*popupNode, platform::Vec3(1.0f), PopTime, pop);
    }
    platform::UiGroup* group = &screen;
    platform::TweenOptions fade;
    fade.target = screen.GetNode().Ref();
    fade.onComplete = std::move(then);
    tweens.Value(
        0.0f, 1.0f, PopTime, [group](float a) { group->alpha = a; }, fade);
}

void CanvasManager::ReleaseLater(LockHolder holder, platform::UiGroup* screen)
{
    platform::Sequence release;
    release.target = GetNode().Ref();
    release.At(ReleaseDelay,
               [this, holder, screen]
               {
                   // Opened again meanwhile: the new opening holds the board now.
                   if (screen && screen->blocksInput) return;
                   if (levelManager) levelManager->IsBlock.Unlock(holder);
               });
    GetScene().Get<platform::Tweens>().Play(std::move(release));
}

void CanvasManager::ShowPauseScreen()
{
    if (!pauseScreen) return;
    platform::Button* resume = pauseContinueButton;
    if (resume) resume->enabled = false;
    pauseScreen->SetTakesInput(true);
    if (levelManager) levelManager->IsBlock.Lock(LockHolder::Pause);
    PopIn(*pauseScreen, pausePopup,
          [resume]
          {
              if (resume) resume->enabled = true;
          });
}

void CanvasManager::ClosePauseScreen()
{
    if (!pauseScreen) return;
    GetScene().Get<platform::Tweens>().KillTweensOf(pauseScreen->GetNode());
    pauseScreen->alpha = 0.0f;
    // Only the pause's own hold goes: a booster at work or an ended level keeps the board.
    ReleaseLater(LockHolder::Pause, pauseScreen);
    pauseScreen->SetTakesInput(false);
}

void CanvasManager::ShowEndScreen()
{
    const LevelManager* level = levelManager;
    const bool won = level && level->IsWin;
    if (auto* analytics = GetScene().Find<platform::Analytics>())
    {
        const int levelNumber = SaveExtension::GetSave(Store(), KeyConstants::FakeLevel);
        const int score = level ? static_cast<int>(level->GetScore()) : 0;
        analytics->Report({"game_finished", {{"won", won}, {"score", score}, {"level", levelNumber}}});
    }
    endScreen = won ? EndScreen::Win : EndScreen::Loss;

    if (endText) endText->text = won ? "LEVEL COMPLETE" : "OUT OF SPACE";
    if (endBanner)
    {
        platform::UiGroup* banner = endBanner;
        platform::TweenOptions options;
        options.target = banner->GetNode().Ref();
        GetScene().Get<platform::Tweens>().Value(
            0.0f, 1.0f, BannerFadeTime, [banner](float a) { banner->alpha = a; }, options);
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

std::string CanvasManager::NextSceneName()
{
    if (levelManager && levelManager->IsWin && levelManager->LevelController)
        return levelManager->LevelController->GetNextLevel(Store(), GetScene().Get<platform::Random>());
    return GetScene().Get<platform::SceneManager>().ActiveSceneName();
}

void CanvasManager::LoadScene(const std::string& name)
{
    GetScene().Get<platform::SceneManager>().LoadScene(name);
}

void CanvasManager::LoadNextScene(bool isForce, bool isAd)
{
    if (isForce)
    {
        LoadScene(NextSceneName());
        return;
    }
    if (isAd && moneyParticles) moneyParticles->SetMaxParticles(AdExitParticles);
    if (adEndButton) adEndButton->enabled = false;
    if (continueButton) continueButton->enabled = false;

    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    platform::Sequence exit;
    exit.target = GetNode().Ref();
    exit.At(ExitMoneySound, [this] { PlayClip(SoundType::Money); });
    exit.At(ExitCountStart,
            [this, &tweens]
            {
                platform::TextLabel* label = endMoneyText;
                platform::TweenOptions count;
                count.target = GetNode().Ref();
                tweens.Value(
                    static_cast<float>(oldMoney), static_cast<float>(Money()), ExitCountTime,
                    [label](float value)
                    {
                        if (label) label->text = std::to_string(static_cast<long long>(std::floor(value)));
                    },
                    count);
            });
    exit.At(ExitLoad, [this] { LoadScene(NextSceneName()); });
    tweens.Play(std::move(exit));
}

} // namespace boltworks
