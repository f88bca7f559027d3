#pragma once
// The audio device that plays through the system's sound output (SDL2_mixer).
// Each clip becomes a mixer chunk once, on its first play, converted to the
// output's rate and channels; voices take free mixer channels, and the channel
// count grows when all of them are busy. A long loop (the music) is streamed
// instead, one at a time, converted as it plays.
// One device at a time: the mixer is one per process.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace platform
{

class MixerAudioDevice final : public AudioDevice
{
public:
    /// Opens the sound output; null, with the reason in `error`, when there is none.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    /// A clip without samples gives a voice that has already ended.
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    /// The mixer keeps its own time.
    void Advance(float) override {}

    /// How many mixer channels are allocated.
    int ChannelCount() const { return static_cast<int>(channelVoice_.size()); }
    /// The voice streamed as music (0: none).
    VoiceId StreamedVoice() const { return streamedVoice_; }

    /// Loops at least this long are streamed when no other one is.
    static constexpr float StreamedLoopSeconds = 4.0f;

private:
    MixerAudioDevice() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// A channel playing nothing (growing the channel count if need be), or -1.
    int FreeChannel();
    /// The channel still playing `voice`, or -1.
    int ChannelOf(VoiceId voice) const;

    // A clip's chunk, with what the clip looked like when it was converted:
    // a different clip at the same address is converted afresh.
    struct Cached
    {
        const short* samples = nullptr;
        std::size_t count = 0;
        int sampleRate = 0;
        /// What the chunk plays; it stays put while the chunk lives.
        std::vector<std::uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Cached> chunks_;
    /// The voice each channel was last given to (0: none).
    std::vector<VoiceId> channelVoice_;
    VoiceId next_ = 1;
    /// Starts streaming `clip` in a loop; false when it cannot.
    bool Stream(const AudioClipPtr& clip, float volume);
    void StopStream();
    _Mix_Music* streamed_ = nullptr;
    VoiceId streamedVoice_ = 0;
    /// What the stream reads: a WAV header, then the samples of the clip it holds.
    std::vector<std::uint8_t> streamHeader_;
    AudioClipPtr streamedClip_;
};

/// The clip's samples as a mixer chunk plays them: 16-bit native samples at `rate` Hz,
/// interleaved over `channels` channels (each the clip's one); empty when they cannot be made.
std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, int rate, int channels);

/// The sound output, or, when it cannot open (no sound card), a silent device that
/// keeps time, after one line on `log`.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log);

} // namespace platform
