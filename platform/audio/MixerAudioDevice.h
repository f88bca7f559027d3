#pragma once
// The audio device that plays through the system's sound output: the game's own
// mixer on SDL's audio output, which calls it for every buffer it plays. Each
// clip is converted once, on its first play (a clip whose samples are still in
// its file is read then), to the output's rate and channels in a buffer of
// exactly its size; voices take free channels, and the channel count grows when
// all of them are busy. A looping clip that lies in its file (the music) streams
// from it instead, on the one music stream, so it is never decoded whole. Each
// buffer starts silent, takes the music and then every channel in turn, each at
// its own volume, clipped to 16 bits.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/base/Result.h"

namespace platform
{

class MixerAudioDevice final : public AudioDevice
{
public:
    /// Opens the sound output, or says why there is none. Clips that cannot be played later are
    /// reported on `log`, once each.
    static Result<std::unique_ptr<MixerAudioDevice>> Open(std::ostream& log);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    /// A clip without samples (or whose file cannot be read) gives a voice that has already ended.
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    /// The output keeps its own time.
    void Advance(float) override {}

    /// How many channels are allocated.
    int ChannelCount() const;

private:
    struct Output;
    MixerAudioDevice(std::ostream& log, std::unique_ptr<Output> output);
    /// The clip's converted samples, made on its first play; null when it cannot be played.
    const std::vector<std::uint8_t>* SamplesFor(const AudioClip& clip);
    /// The clip's samples converted for the output into `pcm` (exactly their size); false (said
    /// on the log) when they cannot be.
    bool Convert(const AudioClip& clip, std::vector<std::uint8_t>& pcm);
    /// Starts a looping clip that lies in its file on the music stream; false when the stream is
    /// taken or the file cannot be streamed.
    bool Stream(const AudioClip& clip, float volume, VoiceId voice);
    /// A channel playing nothing (growing the channel count if need be), or -1. The output must be locked.
    int FreeChannel();
    /// The channel still given to `voice`, or -1. The output must be locked.
    int ChannelOf(VoiceId voice) const;

    // A clip's converted samples, with what the clip looked like when they were made:
    // a different clip at the same address is converted afresh.
    struct Cached
    {
        const short* samples = nullptr;
        std::size_t count = 0;
        int sampleRate = 0;
        std::filesystem::path file;
        /// The converted samples the channels play from.
        std::vector<std::uint8_t> pcm;
        /// False when the clip could not be played (said once on the log).
        bool playable = false;
        bool converted = false;

        bool Describes(const AudioClip& clip) const;
    };
    std::ostream& log_;
    std::unordered_map<const AudioClip*, Cached> chunks_;
    /// What the output's thread reads: the channels and the music stream.
    std::unique_ptr<Output> output_;
    VoiceId next_ = 1;
};

/// The clip's samples as a channel plays them: 16-bit native samples at `rate` Hz,
/// interleaved over `channels` channels (each the clip's one), exactly the clip's length;
/// empty when they cannot be made.
std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, int rate, int channels);

/// The sound output, or, when it cannot open (no sound card), a silent device that
/// keeps time, after one line on `log`.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log);

} // namespace platform
