/*
 * Turns presses on a widget into scale tweens and a click. FirstFrame does the wiring once: it
 * finds the widget, registers both handlers and picks who plays the click, which OnDown then looks
 * up.
 */
#include "audio/ButtonView.h"

#include "meta/SaveExtension.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

void ButtonView::FirstFrame()
{
    if (!trigger) trigger = GetNode().GetComponent<platform::Widget>();
    if (trigger)
    {
        AddEventTrigger(trigger->onPointerDown, &ButtonView::OnDown);
        AddEventTrigger(trigger->onPointerUp, &ButtonView::OnUp);
    }
    // Only a level scene has a sound player, the level controller's own.
    audioManager = GetScene().FindFirst<AudioManager>(true);
    if (audioManager) return;
    audioSource = &GetNode().AddComponent<platform::AudioSource>();
    audioSource->playOnStart = false;
    audioSource->loop = false;
    audioSource->volume = ClickVolume;
    // The clip is handed over once, here, so it has to be set before the first frame.
    audioSource->clip = clip;
}

void ButtonView::AddEventTrigger(platform::UiEvent<>& entries, void (ButtonView::*action)())
{
    // The widget may sit on another node: the entry ends with this one.
    entries.Add(
        [this, self = GetNode().Ref(), action]
        {
            // The liveness test must come first, since `this` dangles once the node is gone.
            if (self.IsAlive() && action) (this->*action)();
        });
}

void ButtonView::OnDown()
{
    // PlayClip checks the sound setting itself, so only the button's own source needs the check
    // here.
    if (audioManager)
        audioManager->PlayClip(SoundType::Tap);
    else if (audioSource &&
             SaveExtension::GetSave(GetScene().Get<platform::Settings>(), KeyConstants::Audio) != 0)
        audioSource->Play();
    GetScene().Get<platform::Tweens>().ScaleTo(GetNode(), platform::Vec3(min), DownTime);
}

void ButtonView::OnUp()
{
    GetScene().Get<platform::Tweens>().ScaleTo(GetNode(), platform::Vec3(max), UpTime);
}

void ButtonView::RemapReferences(const platform::CloneMap& map)
{
    trigger = map.Map(trigger);
    audioManager = map.Map(audioManager);
    audioSource = map.Map(audioSource);
}

} // namespace boltworks
