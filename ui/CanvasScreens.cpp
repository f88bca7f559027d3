// The screens over the level: the pop every screen opens with, the pause,
// and leaving for another scene.

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

void CanvasManager::PopIn(platform::UiGroup& screen, platform::Node* popupNode, std::function<void()> then,
                          float seconds)
{
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    if (popupNode)
    {
        popupNode->SetLocalScale(platform::Vec3(PopScale));
        platform::TweenOptions pop;
        pop.ease = platform::Easing::OutBack;
        tweens.ScaleTo(*popupNode, platform::Vec3(1.0f), seconds, pop);
    }
    platform::UiGroup* group = &screen;
    platform::TweenOptions fade;
    fade.target = screen.GetNode().Ref();
    fade.onComplete = std::move(then);
    tweens.Value(
        0.0f, 1.0f, seconds, [group](float a) { group->alpha = a; }, fade);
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

void CanvasManager::LoadScene(const std::string& name)
{
    GetScene().Get<platform::SceneManager>().LoadScene(name);
}

} // namespace boltworks
