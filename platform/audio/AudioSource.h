#pragma once
// A sound player on a node: a clip, a volume, looping, and whether it starts
// by itself when its node becomes active. It plays through the scene's AudioDevice.

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace platform
{

class AudioSource : public ComponentOf<AudioSource>
{
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    /// Start playing when the source first runs (music sources).
    bool playOnStart = false;

    /// Starts the clip from the beginning (stopping what this source played before).
    void Play();
    void Stop();
    /// True from Play until the clip ends or the source stops.
    bool IsPlaying() const;
    /// Switches the source on (starting it when it plays on start) or off (silencing it).
    void SetOn(bool on);
    bool IsOn() const { return enabled; }
    /// Changes the volume, also of a clip that is playing.
    void SetVolume(float v);

    void FirstFrame() override;
    void Destroyed() override { Stop(); }
    /// A copy does not inherit the original's voice.
    void RemapReferences(const CloneMap&) override { voice_ = 0; }

private:
    AudioDevice* Device() const;
    VoiceId voice_ = 0;
};

} // namespace platform
