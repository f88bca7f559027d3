/*
 * Drives one voice on the scene's device, with voice_ as the only link to it and 0 meaning none.
 * Without a device, calls still update the source's own fields but make no sound.
 */
#include "platform/audio/AudioSource.h"

#include "platform/scene/Scene.h"

namespace platform
{

AudioDevice* AudioSource::Device() const { return GetScene().Find<AudioDevice>(); }

void AudioSource::Play()
{
    AudioDevice* device = Device();
    if (!device || !clip)
        return;
    // The old voice is stopped first, because its id is about to be overwritten and could no
    // longer be reached.
    if (voice_)
        device->Stop(voice_);
    voice_ = device->Play(clip, volume, loop);
}

void AudioSource::Stop()
{
    if (AudioDevice* device = Device(); device && voice_)
        device->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::IsPlaying() const
{
    const AudioDevice* device = Device();
    return device && voice_ && device->IsPlaying(voice_);
}

void AudioSource::SetVolume(float v)
{
    volume = v;
    if (AudioDevice* device = Device(); device && voice_)
        device->SetVolume(voice_, v);
}

void AudioSource::SetOn(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    // Before the first frame nothing is started here, as FirstFrame will do it; starting in both
    // places would play the clip twice.
    if (!on)
        Stop();
    else if (playOnStart && HasStarted())
        Play();
}

void AudioSource::FirstFrame()
{
    if (playOnStart)
        Play();
}

} // namespace platform
