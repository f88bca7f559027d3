/*
 * Plays the opening of a level, or skips straight to its end when playIntro is off. FirstFrame
 * records the finished look of the scene (camera, icon, box places, input flags), then hides or
 * displaces those parts. StartAnim schedules the steps that bring them back to the recorded
 * values, and HandOver gives the level to the player. Both paths end in HandOver, so whatever play
 * needs in either case belongs there.
 */
#include "anim/StartAnimManager.h"

#include <cmath>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiPlacement.h"

namespace boltworks
{

using platform::Vec3;

namespace
{
// The boxes that slide in first and second, by their place in the row.
constexpr std::size_t InnerBoxes[] = {1, 2};
constexpr std::size_t OuterBoxes[] = {0, 3};
} // namespace

void StartAnimManager::FirstFrame()
{
    if (!playIntro)
    {
        // Without the opening nothing is hidden or moved. The box places are still recorded after
        // Init, as on the other path.
        for (SlotBoxView* box : boxes)
        {
            box->Init();
            boxPoses.push_back(box->GetNode().LocalPosition());
        }
        HandOver();
        return;
    }
    running = true;
    if (mainCamera)
    {
        // The camera's final pose has to be read before the opening pose is set further down,
        // since StartAnim moves back to these values.
        pos = mainCamera->Position();
        rot = mainCamera->Euler();
    }
    if (icon)
    {
        // Done before the position is read, so posIcon is relative to this node. The counter later
        // flies to that position and takes on the icon's scale.
        platform::ReparentKeepingPlace(*icon, GetNode());
        icon->SetActive(false);
        if (const auto* rect = icon->GetComponent<platform::UiRect>()) posIcon = Vec3(rect->position, 0.0f);
        scaleIcon = icon->LocalScale();
    }
    // Held under the Intro name, so that HandOver can release just this hold and leave those of
    // others in place.
    if (manager) manager->IsBlock.Lock(LockHolder::Intro);
    if (slots) slots->SetActive(false);
    if (mainCanvas)
    {
        // Saved before input is turned off, so that HandOver can restore the canvas's own settings
        // rather than simply switch both flags on.
        displayBlocks = mainCanvas->blocksInput;
        displayInteractable = mainCanvas->interactable;
        mainCanvas->alpha = 0.0f;
        mainCanvas->SetTakesInput(false);
    }
    for (SlotBoxView* box : boxes)
    {
        box->Init();
        box->GetNode().SetActive(false);
        boxPoses.push_back(box->GetNode().LocalPosition());
    }
    // Only the width is collapsed. The height is left alone because the widening step reads it
    // back from the panel.
    if (screwGroup) screwGroup->size.x = 0.0f;
    if (screwGroupContent) screwGroupContent->alpha = 0.0f;
    if (mainCamera)
    {
        mainCamera->SetPosition(OpeningPosition);
        mainCamera->SetEuler(OpeningRotation);
    }
    StartAnim();
}

void StartAnimManager::StartAnim()
{
    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    platform::Sequence intro;
    // The steps capture `this`, so the sequence is bound to this node. If the node goes, the
    // remaining steps, HandOver among them, don't run.
    intro.target = GetNode().Ref();

    intro.At(CameraAt,
             [this, &tweens]
             {
                 if (!mainCamera) return;
                 tweens.MoveTo(*mainCamera, pos, CameraTime);
                 tweens.TurnTo(*mainCamera, rot, CameraTime);
             });
    intro.At(OverlayInAt, [this] { Fade(startCanvas, 0.0f, 1.0f, OverlayFadeTime); });
    intro.At(BoxesShownAt,
             [this, &tweens]
             {
                 for (SlotBoxView* box : boxes)
                     box->GetNode().SetActive(true);
                 if (effect) effect->SetActive(true);
                 if (counter) tweens.ScaleTo(*counter, Vec3(CounterScale), CounterPopTime);
                 PlayClip(SoundType::Counter);
                 if (boxes.empty()) return;
                 // The left pair waits off the left edge, the right pair off the right, at the first box's
                 // height and depth.
                 const Vec3 first = boxes.front()->GetNode().LocalPosition();
                 for (std::size_t i = 0; i < boxes.size(); ++i)
                     boxes[i]->GetNode().SetLocalPosition(
                         Vec3(i < 2 ? -BoxSideX : BoxSideX, first.y, first.z));
             });
    intro.At(CountAt,
             [this, &tweens]
             {
                 const int total = screwsMax ? screwsMax() : 0;
                 platform::TextLabel* label = counterText;
                 platform::TweenOptions count;
                 count.target = GetNode().Ref();
                 tweens.Value(
                     0.0f, static_cast<float>(total), CountTime,
                     [label](float value)
                     {
                         // The value is cut, not rounded: 11.9 still shows 11, so the full total
                         // appears only when the count reaches it. Without screwsMax the label
                         // shows 0.
                         if (label) label->text = std::to_string(static_cast<long long>(std::trunc(value)));
                     },
                     count);
             });
    intro.At(FlyAt,
             [this, &tweens]
             {
                 Fade(startCanvas, 1.0f, 0.0f, OverlayFadeTime);
                 if (!counter) return;
                 platform::TweenOptions inCubic;
                 inCubic.ease = platform::Easing::InCubic;
                 // Scale, x and y all run for FlyTime, so the counter reaches the icon's size and
                 // place together, ready for the swap in the next step.
                 tweens.ScaleTo(*counter, scaleIcon, FlyTime, inCubic);
                 auto* rect = counter->GetComponent<platform::UiRect>();
                 if (!rect) return;
                 // Across in-cubic, up with the default curve: the counter swings up before it shoots over.
                 inCubic.target = counter->Ref();
                 tweens.Value(
                     rect->position.x, posIcon.x, FlyTime, [rect](float x) { rect->position.x = x; },
                     inCubic);
                 platform::TweenOptions rise;
                 rise.target = counter->Ref();
                 tweens.Value(
                     rect->position.y, posIcon.y, FlyTime, [rect](float y) { rect->position.y = y; }, rise);
             });
    intro.At(IconAt,
             [this, &tweens]
             {
                 PlayClip(SoundType::Pap);
                 if (icon) icon->SetActive(true);
                 if (counter) counter->SetActive(false);
                 if (!screwGroup) return;
                 platform::UiRect* panel = screwGroup;
                 platform::UiGroup* content = screwGroupContent;
                 const float height = panel->size.y;
                 const float width = screwGroupWidth;
                 platform::TweenOptions widen;
                 widen.target = panel->GetNode().Ref();
                 tweens.Value(
                     0.0f, width, WidenTime,
                     [panel, content, height, width](float w)
                     {
                         panel->size = platform::Vec2(w, height);
                         // Opacity follows the width, so a quarter of the width gives 0.25. The
                         // test on width avoids a division by zero; with a width of 0 the content
                         // keeps the alpha of 0 set in FirstFrame.
                         if (content && width > 0.0f) content->alpha = w / width;
                     },
                     widen);
             });
    const auto slideIn = [this, &tweens](const auto& which)
    {
        PlayClip(SoundType::BoxFly);
        platform::TweenOptions linear;
        linear.ease = platform::Easing::Linear;
        for (std::size_t i : which)
            if (i < boxes.size() && i < boxPoses.size())
                tweens.MoveLocalTo(boxes[i]->GetNode(), boxPoses[i], BoxSlideTime, linear);
    };
    // The steps copy slideIn, because the local is gone by the time they run.
    intro.At(InnerBoxesAt, [slideIn] { slideIn(InnerBoxes); });
    intro.At(OuterBoxesAt, [slideIn] { slideIn(OuterBoxes); });
    // This only makes the main canvas visible. It takes input again when HandOver restores its
    // flags.
    intro.At(DisplayAt, [this] { Fade(mainCanvas, 0.0f, 1.0f, DisplayFadeTime); });
    intro.At(LiveAt, [this] { HandOver(); });
    tweens.Play(std::move(intro));
}

void StartAnimManager::HandOver()
{
    running = false;
    // The saved flags are filled only when the opening plays. Without that test, the skipped path
    // would overwrite the canvas's settings with values never read from it.
    if (mainCanvas && playIntro)
    {
        mainCanvas->blocksInput = displayBlocks;
        mainCanvas->interactable = displayInteractable;
    }
    if (slots) slots->SetActive(true);
    if (!manager) return;
    // Only the opening's own hold goes: a level that has already ended stays held, and gets no tutorial.
    manager->IsBlock.Unlock(LockHolder::Intro);
    // Tested after the opening's hold is released, and by holder name, so only a level that has
    // ended suppresses the tutorial.
    if (!tutorial || manager->IsBlock.IsHeldBy(LockHolder::LevelEnd)) return;
    tutorial->SetActive(true);
    if (playIntro)
        Fade(tutorialCanvas, 0.0f, 1.0f, TutorialFadeTime);
    else if (tutorialCanvas)
        tutorialCanvas->alpha = 1.0f;
}

void StartAnimManager::Fade(platform::UiGroup* group, float from, float to, float seconds)
{
    if (!group) return;
    // Set at once, so the group doesn't show its old opacity before the first tween update. The
    // tween is bound to the group's node because its setter keeps a raw pointer to the group.
    group->alpha = from;
    platform::TweenOptions fade;
    fade.target = group->GetNode().Ref();
    GetScene().Get<platform::Tweens>().Value(
        from, to, seconds, [group](float a) { group->alpha = a; }, fade);
}

void StartAnimManager::PlayClip(SoundType type)
{
    if (playClip) playClip(type);
}

void StartAnimManager::RemapReferences(const platform::CloneMap& map)
{
    // After cloning, the pointers must lead to the clone's own nodes, so a new pointer field into
    // the cloned tree needs a line here as well. The box list is walked by reference, so its
    // entries are replaced in place.
    mainCamera = map.Map(mainCamera);
    screwGroup = map.Map(screwGroup);
    screwGroupContent = map.Map(screwGroupContent);
    counter = map.Map(counter);
    icon = map.Map(icon);
    slots = map.Map(slots);
    effect = map.Map(effect);
    mainCanvas = map.Map(mainCanvas);
    startCanvas = map.Map(startCanvas);
    counterText = map.Map(counterText);
    tutorial = map.Map(tutorial);
    tutorialCanvas = map.Map(tutorialCanvas);
    for (SlotBoxView*& box : boxes)
        box = map.Map(box);
}

} // namespace boltworks
