#pragma once
// Where audio sources play. The null device plays nothing and keeps time.

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace platform
{

/// One playing voice, identified by a number the device hands out.
using VoiceId = std::uint64_t;

class AudioDevice
{
public:
    virtual ~AudioDevice() = default;
    /// Starts `clip` from the beginning; returns a voice id (never 0). The device may
    /// hold on to the clip while the voice plays.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// True from Play until the clip has ended (always, for a loop) or it is stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Advances the device's clock by one frame of real time.
    virtual void Advance(float seconds) = 0;
};

/// Plays nothing; voices end when their clip's length has passed.
class NullAudioDevice final : public AudioDevice
{
public:
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId voice) const override;
    void Advance(float seconds) override { now_ += seconds; }

private:
    struct Voice
    {
        VoiceId id;
        double endsAt;
        bool loop;
    };
    std::vector<Voice> voices_;
    double now_ = 0.0;
    VoiceId next_ = 1;
};

} // namespace platform
