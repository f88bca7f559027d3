/*
 * Plays the booster tutorial in three stages: set-up on the first frame, a timed sequence once the
 * offer is taken, and the use of the booster. The board is held from the first stage to the last.
 * One button is carried through all of them: placed and disabled at first, moved to the upper
 * layer after the offer fades, and given its action only when the use screen shows.
 */
#include "ui/TutorialBooster.h"

#include "meta/KeyConstants.h"
#include "meta/SaveExtension.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace boltworks
{

void TutorialBooster::FirstFrame()
{
    // Leaving here before the lock matters: a tutorial that does not run would never reach
    // `UseBooster`, which releases the board.
    if (!Begin(KeyConstants::Tutorial2)) return;
    if (levelManger) levelManger->IsBlock.Lock(LockHolder::Tutorial);
    if (button)
    {
        button->enabled = false;
        // The tutorial's own button lies exactly over the HUD's.
        if (ability)
            if (const auto at = platform::OffsetInCanvas(ability->GetNode(), *button->GetNode().Parent()))
                if (auto* rect = button->GetNode().GetComponent<platform::UiRect>())
                {
                    // The offset is applied from the parent's centre, so both anchors are moved
                    // there first.
                    rect->anchorMin = rect->anchorMax = platform::Vec2(0.5f);
                    rect->position = *at;
                }
    }
    if (counterText)
        counterText->text = std::to_string(SaveExtension::GetSave(Store(), AbilityKey(AbilityType::AddSlot)));
    if (buttonBuy) buttonBuy->onClick.Add([this] { AnimStart(); });
    if (backCounter) backCounter->SetActive(false);
}

void TutorialBooster::AnimStart()
{
    // A second press would play the sequence again and add `UseBooster` to the button twice.
    if (buttonBuy) buttonBuy->enabled = false;
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    platform::Sequence show;
    show.target = GetNode().Ref();
    // The steps follow one clock in seconds: the offer fades from 0 to 0.3, the icon pops from 0.3
    // to 0.8, it flies from 0.8 to 1.4, and the use screen comes at 1.5. Changing one duration
    // means checking the start times after it.
    show.At(0.0f,
            [this, &tweens]
            {
                if (!buyScreen) return;
                platform::UiGroup* screen = buyScreen;
                platform::TweenOptions fade;
                fade.target = screen->GetNode().Ref();
                fade.onComplete = [this, screen]
                {
                    screen->GetNode().SetActive(false);
                    // The button changes layers without moving on screen, so it still covers the
                    // HUD's button.
                    if (button && upper) platform::ReparentKeepingPlace(button->GetNode(), *upper);
                };
                tweens.Value(
                    1.0f, 0.0f, OfferFadeTime, [screen](float a) { screen->alpha = a; }, fade);
            });
    show.At(PopAt,
            [this, &tweens]
            {
                if (!abilityAnim) return;
                abilityAnim->SetLocalPosition(platform::Vec3(0.0f));
                if (auto* rect = abilityAnim->GetComponent<platform::UiRect>())
                    rect->position = platform::Vec2(0.0f);
                // The scale is zeroed before the node is shown, so the icon never appears at its
                // full size before the pop.
                abilityAnim->SetLocalScale(platform::Vec3(0.0f));
                abilityAnim->SetActive(true);
                platform::TweenOptions pop;
                pop.ease = platform::Easing::OutBack;
                tweens.ScaleTo(*abilityAnim, platform::Vec3(PopScale), PopTime, pop);
            });
    show.At(FlyAt,
            [this, &tweens]
            {
                if (!abilityAnim) return;
                platform::TweenOptions fly;
                fly.ease = platform::Easing::InSine;
                // The icon shrinks from the pop's 2.0 to 1.25 during the flight; this still
                // happens when the checks below find no place to fly to.
                tweens.ScaleTo(*abilityAnim, platform::Vec3(LandScale), FlyTime, fly);
                auto* rect = abilityAnim->GetComponent<platform::UiRect>();
                if (!rect || !ability || !ability->Image || !abilityAnim->Parent()) return;
                // The icon and the HUD image can have different parents, so the goal is worked out
                // in the space of the icon's own parent.
                const auto to = platform::OffsetInCanvas(ability->Image->GetNode(), *abilityAnim->Parent());
                if (!to) return;
                const platform::Vec2 from = rect->position;
                const platform::Vec2 end = *to;
                fly.target = abilityAnim->Ref();
                // Both ends are fixed at take-off and blended by the eased t: from (0, 0) to (200,
                // -400), t = 0.5 puts the icon at (100, -200).
                tweens.Value(
                    0.0f, 1.0f, FlyTime,
                    [rect, from, end](float t) { rect->position = from + (end - from) * t; }, fly);
            });
    show.At(UseAt,
            [this]
            {
                if (abilityAnim) abilityAnim->SetActive(false);
                if (counter) counter->SetActive(true);
                if (useScreen)
                {
                    useScreen->alpha = 1.0f;
                    useScreen->SetTakesInput(true);
                }
                if (button)
                {
                    // The action is attached only now, just before the button is enabled, so the
                    // booster cannot be used while the icon is still on its way.
                    button->onClick.Add([this] { UseBooster(); });
                    button->enabled = true;
                }
                if (Circles) Pulse(*Circles, CirclesPulseScale, CirclesPulseTime);
            });
    tweens.Play(std::move(show));
}

void TutorialBooster::UseBooster()
{
    if (Circles) GetScene().Get<platform::Tweens>().KillTweensOf(*Circles);
    // The booster is started before the tutorial lets go of the board, so that the board is not
    // free in between.
    if (canvasManager) canvasManager->TryUseAbility(AbilityType::AddSlot, "", "", 0, ability);
    // Only the tutorial's own hold goes: the wait slot's sequence keeps the board until it has settled.
    if (levelManger) levelManger->IsBlock.Unlock(LockHolder::Tutorial);
    GetNode().SetActive(false);
    if (backCounter) backCounter->SetActive(true);
    Finish();
}

void TutorialBooster::RemapReferences(const platform::CloneMap& map)
{
    // Each pointer the class declares is listed here; a new one has to be added, or a cloned
    // tutorial would act on the source's objects.
    levelManger = map.Map(levelManger);
    canvasManager = map.Map(canvasManager);
    Circles = map.Map(Circles);
    ability = map.Map(ability);
    button = map.Map(button);
    buttonBuy = map.Map(buttonBuy);
    abilityAnim = map.Map(abilityAnim);
    buyScreen = map.Map(buyScreen);
    useScreen = map.Map(useScreen);
    upper = map.Map(upper);
    counter = map.Map(counter);
    counterText = map.Map(counterText);
    backCounter = map.Map(backCounter);
}

} // namespace boltworks
