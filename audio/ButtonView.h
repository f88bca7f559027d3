#pragma once
// The press feel of an interface button: it shrinks while the pointer is down
// on it, grows back when the pointer goes up, and clicks when it goes down.
// It listens to the button's own press entries, beside its click listeners.
// In a level scene the click is the level's Tap effect; elsewhere (the menu)
// the button plays its own clip on a source of its own, while sound is on.
//
// Attaching it is one line: node.AddComponent<ButtonView>() on the button's
// node (set `clip` where no level sound player exists).

#include "audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widget.h"

namespace boltworks
{

class ButtonView : public platform::ComponentOf<ButtonView>
{
public:
    /// Volume of the button's own click.
    static constexpr float ClickVolume = 0.2f;
    static constexpr float DownTime = 0.1f;
    static constexpr float UpTime = 0.25f;

    /// The widget whose press entries get the two handlers; none: the widget on this node.
    platform::Widget* trigger = nullptr;
    /// Scale while pressed, and after release.
    float min = 0.8f;
    float max = 1.0f;
    /// The click used where the scene has no level sound player.
    platform::AudioClipPtr clip;
    /// The level scene's sound player; none in the menu.
    AudioManager* audioManager = nullptr;
    /// The button's own click source, made only when there is no audioManager.
    platform::AudioSource* audioSource = nullptr;

    /// Click, then shrink.
    void OnDown();
    /// Grow back.
    void OnUp();

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override;

private:
    void AddEventTrigger(platform::UiEvent<>& entries, void (ButtonView::*action)());
};

} // namespace boltworks
