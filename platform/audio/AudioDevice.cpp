/*
 * Simulates playback with a list of end times against a clock that Advance moves. Ids count up
 * from 1, leaving 0 free to mean no voice.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>

namespace platform
{

VoiceId NullAudioDevice::Play(const AudioClipPtr& clip, float, bool loop)
{
    // Forget voices that have ended so the list stays short.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [this](const Voice& v) { return !v.loop && v.endsAt <= now_; }),
                  voices_.end());
    const VoiceId id = next_++;
    // A 2-second clip started at 10 ends at 12; a null clip ends at once unless it loops.
    voices_.push_back({id, now_ + (clip ? clip->seconds : 0.0), loop});
    return id;
}

void NullAudioDevice::Stop(VoiceId voice)
{
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; }),
                  voices_.end());
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const
{
    // Ended voices stay listed until the next Play, so the time still has to be checked.
    for (const Voice& v : voices_)
        if (v.id == voice)
            return v.loop || v.endsAt > now_;
    return false;
}

} // namespace platform
