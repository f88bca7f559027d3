#pragma once
// The audio device that plays through the system's sound output (SDL2_mixer).
// Each clip becomes a mixer chunk once, on its first play (a clip whose samples
// are still in its file is read then), converted to the output's rate and
// channels in a buffer of exactly its size; voices take free mixer channels, and the
// channel count grows when all of them are busy. A looping clip that lies in its
// file (the music) streams from it instead, on the mixer's one music stream, so
// it is never decoded whole. One device at a time: the mixer is one per process.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/base/Result.h"

struct Mix_Chunk;
struct _Mix_Music;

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
    /// The mixer keeps its own time.
    void Advance(float) override {}

    /// How many mixer channels are allocated.
    int ChannelCount() const { return static_cast<int>(channelVoice_.size()); }

private:
    explicit MixerAudioDevice(std::ostream& log) : log_(log) {}
    /// The clip's chunk, made on its first play; null when it cannot be played.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// A chunk of the clip's samples converted for the output into `pcm` (exactly their size),
    /// which must outlive it.
    Mix_Chunk* Convert(const AudioClip& clip, std::vector<std::uint8_t>& pcm);
    /// Starts a looping clip that lies in its file on the music stream; false when the stream is
    /// taken or the file cannot be streamed.
    bool Stream(const AudioClip& clip, float volume, VoiceId voice);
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
        std::filesystem::path file;
        /// The converted samples the chunk plays from.
        std::vector<std::uint8_t> pcm;
        /// Null when the clip could not be played (said once on the log).
        Mix_Chunk* chunk = nullptr;
        bool converted = false;

        bool Describes(const AudioClip& clip) const;
    };
    std::ostream& log_;
    std::unordered_map<const AudioClip*, Cached> chunks_;
    // The music stream: the file it was opened on and the voice playing it (0: none).
    _Mix_Music* music_ = nullptr;
    std::filesystem::path musicFile_;
    VoiceId streamVoice_ = 0;
    /// The voice each channel was last given to (0: none).
    std::vector<VoiceId> channelVoice_;
    VoiceId next_ = 1;
};

/// The clip's samples as a mixer chunk plays them: 16-bit native samples at `rate` Hz,
/// interleaved over `channels` channels (each the clip's one), exactly the clip's length;
/// empty when they cannot be made.
std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, int rate, int channels);

/// The sound output, or, when it cannot open (no sound card), a silent device that
/// keeps time, after one line on `log`.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log);

} // namespace platform
