/*
 * Hands the player one booster from a presenting screen, then lets the board go. FirstFrame picks
 * the stored key, locks the board and hooks the button; the press runs StartAnim, which grants at
 * once and starts two independent timelines, one fading the screen and one unlocking the board and
 * finishing the tutorial.
 */
#include "ui/TutorialNextBooster.h"

#include "meta/KeyConstants.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

std::string TutorialNextBooster::KeyOf(AbilityType type)
{
    return type == AbilityType::Recolor ? KeyConstants::Tutorial3 : KeyConstants::Tutorial4;
}

void TutorialNextBooster::FirstFrame()
{
    // Must be set before Begin, which takes it. If Begin refuses, the board is not locked and the
    // button gets no handler.
    key = KeyOf(ability);
    if (!Begin(key)) return;
    if (levelManger) levelManger->IsBlock.Lock(LockHolder::Tutorial);
    if (button) button->onClick.Add([this] { StartAnim(); });
}

void TutorialNextBooster::StartAnim()
{
    // One grant per tutorial: a second press while the screen fades out gives nothing more.
    if (granted) return;
    granted = true;
    if (button) button->enabled = false;
    if (canvasManager)
    {
        // GetAdAbility takes no argument, so the ability has to be set first.
        canvasManager->SetAdAbility(ability);
        canvasManager->GetAdAbility();
    }
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    if (buyScreen)
    {
        platform::UiGroup* screen = buyScreen;
        // Input goes off at once, while the screen stays visible for the 0.3 s fade.
        screen->SetTakesInput(false);
        platform::TweenOptions fade;
        fade.target = screen->GetNode().Ref();
        fade.onComplete = [screen] { screen->GetNode().SetActive(false); };
        tweens.Value(
            1.0f, 0.0f, ScreenFadeTime, [screen](float a) { screen->alpha = a; }, fade);
    }
    // The board goes free when the level's buy screen would have let go of it.
    platform::Sequence release;
    // Tied to this node rather than the screen's, which the fade deactivates when it completes. It
    // also plays when no buyScreen is set, so the board is still released.
    release.target = GetNode().Ref();
    release.At(CanvasManager::ReleaseDelay,
               [this]
               {
                   if (levelManger) levelManger->IsBlock.Unlock(LockHolder::Tutorial);
                   Finish();
               });
    tweens.Play(std::move(release));
}

void TutorialNextBooster::RemapReferences(const platform::CloneMap& map)
{
    canvasManager = map.Map(canvasManager);
    levelManger = map.Map(levelManger);
    buyScreen = map.Map(buyScreen);
    button = map.Map(button);
}

} // namespace boltworks
