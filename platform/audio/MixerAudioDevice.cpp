#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "platform/audio/WavFile.h"

namespace platform
{

namespace
{
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 16;
// Beyond this many voices at once a new sound is dropped rather than mixed.
constexpr int kMostChannels = 256;

// Volumes as the output's mixing takes them: 0 to 128.
int MixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}
// The music is read from its file this many bytes at a time.
constexpr std::size_t kStreamBlock = 16384;

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void IgnoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

// The system sound library SDL opens on Linux prints its own lines on stderr when there is no
// sound card ("cannot find card '0'" and more); the game says so in one line of its own. The
// library is opened here only if it is installed, and SDL then opens the same copy.
void QuietenSoundLibrary()
{
    static const bool done = []
    {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (void* library = SDL_LoadObject("libasound.so.2"))
        {
            if (auto set = reinterpret_cast<int (*)(Handler)>(
                    SDL_LoadFunction(library, "snd_lib_error_set_handler")))
                set(IgnoreSoundLibraryError);
            // Kept open for the whole run, so the handler stays in place.
        }
        SDL_ClearError();
        return true;
    }();
    (void)done;
}
#else
void QuietenSoundLibrary() {}
#endif

// A channel plays converted samples from `at`; it is free when `pcm` is null.
struct Channel
{
    const std::vector<std::uint8_t>* pcm = nullptr;
    std::size_t at = 0;
    int volume = SDL_MIX_MAXVOLUME;
    bool loop = false;
    /// The voice it was last given to (0: none).
    VoiceId voice = 0;
};

// The one music stream: a WAV file read block by block, round and round, converted for the output.
struct Music
{
    std::FILE* file = nullptr;
    std::filesystem::path path;
    WavData data;
    /// Bytes of the samples read so far in this round.
    std::uint64_t at = 0;
    SDL_AudioStream* stream = nullptr;
    int volume = SDL_MIX_MAXVOLUME;
    /// The voice playing it (0: none).
    VoiceId voice = 0;

    void Close()
    {
        if (stream) SDL_FreeAudioStream(stream);
        if (file) std::fclose(file);
        stream = nullptr;
        file = nullptr;
        path.clear();
        voice = 0;
    }
};

// Holds the output locked (the output's thread mixes nothing meanwhile) for as long as it lives.
class Locked
{
public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID device_;
};
} // namespace

struct MixerAudioDevice::Output
{
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};
    std::vector<Channel> channels;
    Music music;
    std::vector<std::uint8_t> block, mixed;

    ~Output()
    {
        if (device) SDL_CloseAudioDevice(device);
        music.Close();
    }

    static void SDLCALL Fill(void* self, Uint8* out, int length)
    {
        static_cast<Output*>(self)->Mix(out, static_cast<std::size_t>(length));
    }

    // Runs on the output's thread with the device locked.
    void Mix(Uint8* out, std::size_t length)
    {
        std::memset(out, spec.silence, length);
        MixMusic(out, length);
        for (Channel& channel : channels)
        {
            std::size_t done = 0;
            while (channel.pcm && done < length)
            {
                const std::vector<std::uint8_t>& pcm = *channel.pcm;
                const std::size_t count = std::min(pcm.size() - channel.at, length - done);
                SDL_MixAudioFormat(out + done, pcm.data() + channel.at, AUDIO_S16SYS,
                                   static_cast<Uint32>(count), channel.volume);
                done += count;
                channel.at += count;
                if (channel.at < pcm.size()) continue;
                channel.at = 0;
                if (!channel.loop) channel.pcm = nullptr;
            }
        }
    }

    void MixMusic(Uint8* out, std::size_t length)
    {
        if (!music.voice) return;
        const int wanted = static_cast<int>(length);
        while (SDL_AudioStreamAvailable(music.stream) < wanted)
        {
            // The end of the samples runs straight into their start: the loop has no seam.
            if (music.at >= music.data.bytes)
            {
                music.at = 0;
                if (std::fseek(music.file, static_cast<long>(music.data.at), SEEK_SET) != 0) break;
            }
            const std::size_t count =
                static_cast<std::size_t>(std::min<std::uint64_t>(kStreamBlock, music.data.bytes - music.at));
            if (std::fread(block.data(), 1, count, music.file) != count ||
                SDL_AudioStreamPut(music.stream, block.data(), static_cast<int>(count)) != 0)
                break;
            music.at += count;
        }
        // The buffers are sized when the output opens; a longer request than it promised grows them.
        if (mixed.size() < length) mixed.resize(length);
        const int got = SDL_AudioStreamGet(music.stream, mixed.data(), wanted);
        // A file that can no longer be read ends the music where it stopped.
        if (got <= 0)
        {
            music.voice = 0;
            return;
        }
        SDL_MixAudioFormat(out, mixed.data(), AUDIO_S16SYS, static_cast<Uint32>(got), music.volume);
    }
};

Result<std::unique_ptr<MixerAudioDevice>> MixerAudioDevice::Open(std::ostream& log)
{
    QuietenSoundLibrary();
    using Opened = Result<std::unique_ptr<MixerAudioDevice>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Opened::Failure(SDL_GetError());
    auto output = std::make_unique<Output>();
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &Output::Fill;
    wanted.userdata = output.get();
    // The rate and the channel count may be the output's own; the samples are always 16-bit.
    output->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &output->spec,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (output->device == 0)
    {
        Opened failed = Opened::Failure(SDL_GetError());
        output.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed;
    }
    output->channels.resize(kFirstChannels);
    // Sized here, so the output's thread allocates nothing while it plays.
    output->block.resize(kStreamBlock);
    output->mixed.resize(output->spec.size);
    SDL_PauseAudioDevice(output->device, 0);
    return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(log, std::move(output)));
}

MixerAudioDevice::MixerAudioDevice(std::ostream& log, std::unique_ptr<Output> output)
    : log_(log), output_(std::move(output))
{
}

MixerAudioDevice::~MixerAudioDevice()
{
    // Closing the output waits for its thread: nothing reads the samples after this.
    output_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioDevice::ChannelCount() const
{
    const Locked locked(output_->device);
    return static_cast<int>(output_->channels.size());
}

bool MixerAudioDevice::Cached::Describes(const AudioClip& clip) const
{
    return samples == clip.samples.data() && count == clip.samples.size() && sampleRate == clip.sampleRate &&
           file == clip.file;
}

const std::vector<std::uint8_t>* MixerAudioDevice::SamplesFor(const AudioClip& clip)
{
    Cached& cached = chunks_[&clip];
    if (cached.converted && cached.Describes(clip)) return cached.playable ? &cached.pcm : nullptr;
    if (cached.converted)
    {
        // The samples are about to change: no channel may still be reading them.
        const Locked locked(output_->device);
        for (Channel& channel : output_->channels)
            if (channel.pcm == &cached.pcm) channel.pcm = nullptr;
    }
    cached = {clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.file, {}, false, true};
    if (!clip.samples.empty())
        cached.playable = Convert(clip, cached.pcm);
    else if (WavLoad decoded = DecodeClip(clip))
        cached.playable = Convert(*decoded.clip, cached.pcm);
    else
        log_ << "boltworks: " << decoded.error << '\n';
    return cached.playable ? &cached.pcm : nullptr;
}

bool MixerAudioDevice::Convert(const AudioClip& clip, std::vector<std::uint8_t>& pcm)
{
    // A clip without samples plays nothing, at once.
    if (clip.samples.empty()) return false;
    const int rate = output_->spec.freq;
    pcm = ConvertClip(clip, rate, output_->spec.channels);
    if (pcm.empty())
    {
        log_ << "boltworks: " << clip.name << ": samples: expected a rate the output can take, got "
             << clip.sampleRate << " Hz to " << rate << " Hz\n";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, int rate, int channels)
{
    if (clip.sampleRate <= 0 || rate <= 0 || channels <= 0 || channels > 8 || clip.samples.empty()) return {};
    // The clip's length to the sample at the output's rate: a loop stays seamless.
    const std::size_t frameBytes = sizeof(Sint16) * static_cast<std::size_t>(channels);
    const double frames = std::round(static_cast<double>(clip.samples.size()) * rate / clip.sampleRate);
    if (frames * static_cast<double>(frameBytes) > static_cast<double>(INT_MAX)) return {};
    const std::size_t size = static_cast<std::size_t>(frames) * frameBytes;
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sampleRate, AUDIO_S16SYS,
                                                 static_cast<Uint8>(channels), rate);
    if (!stream) return {};
    // Converted a block at a time into a buffer of the final size: a conversion done in place
    // sizes its buffer for the largest step (eight times the clip from mono 22 kHz to stereo
    // 44 kHz: ten megabytes for a long loop).
    std::vector<std::uint8_t> pcm;
    pcm.reserve(size);
    constexpr std::size_t Block = 4096;
    std::vector<std::uint8_t> out(Block * frameBytes * 4);
    const auto drain = [&]
    {
        int got = 0;
        while ((got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()))) > 0)
        {
            const std::size_t keep = std::min(static_cast<std::size_t>(got), size - pcm.size());
            pcm.insert(pcm.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(keep));
        }
    };
    for (std::size_t at = 0; at < clip.samples.size(); at += Block)
    {
        const std::size_t count = std::min(Block, clip.samples.size() - at);
        SDL_AudioStreamPut(stream, clip.samples.data() + at, static_cast<int>(count * sizeof(short)));
        drain();
    }
    // The resampler holds back the last few samples: silence after the clip pushes them out,
    // and what lies past the clip's length is left off.
    const std::vector<short> silence(Block, 0);
    SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size() * sizeof(short)));
    SDL_AudioStreamFlush(stream);
    drain();
    SDL_FreeAudioStream(stream);
    return pcm;
}

bool MixerAudioDevice::Stream(const AudioClip& clip, float volume, VoiceId voice)
{
    Music& music = output_->music;
    {
        const Locked locked(output_->device);
        if (music.voice) return false;
    }
    if (music.path != clip.file || !music.file)
    {
        const WavDataRead found = FindWavData(clip.file);
        std::FILE* file = found.data ? std::fopen(clip.file.c_str(), "rb") : nullptr;
        SDL_AudioStream* stream =
            file ? SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(found.data->channels),
                                      found.data->sampleRate, AUDIO_S16SYS, output_->spec.channels,
                                      output_->spec.freq)
                 : nullptr;
        const Locked locked(output_->device);
        music.Close();
        if (!stream)
        {
            if (file) std::fclose(file);
            return false;
        }
        music.file = file;
        music.stream = stream;
        music.path = clip.file;
        music.data = *found.data;
    }
    const Locked locked(output_->device);
    // From the start, with nothing of an earlier round left in the stream.
    SDL_AudioStreamClear(music.stream);
    music.at = 0;
    if (std::fseek(music.file, static_cast<long>(music.data.at), SEEK_SET) != 0) return false;
    music.volume = MixerVolume(volume);
    music.voice = voice;
    return true;
}

int MixerAudioDevice::FreeChannel()
{
    std::vector<Channel>& channels = output_->channels;
    for (std::size_t channel = 0; channel < channels.size(); ++channel)
        if (!channels[channel].pcm) return static_cast<int>(channel);
    const int had = static_cast<int>(channels.size());
    if (had >= kMostChannels) return -1;
    channels.resize(static_cast<std::size_t>(std::min(had * 2, kMostChannels)));
    return had;
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const
{
    const std::vector<Channel>& channels = output_->channels;
    for (std::size_t channel = 0; channel < channels.size(); ++channel)
        if (channels[channel].voice == voice) return static_cast<int>(channel);
    return -1;
}

VoiceId MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop)
{
    const VoiceId voice = next_++;
    if (clip.samples.empty() && clip.file.empty()) return voice;
    if (loop && clip.samples.empty() && Stream(clip, volume, voice)) return voice;
    const std::vector<std::uint8_t>* pcm = SamplesFor(clip);
    if (!pcm) return voice;
    const Locked locked(output_->device);
    const int free = FreeChannel();
    if (free < 0) return voice;
    output_->channels[static_cast<std::size_t>(free)] = {pcm, 0, MixerVolume(volume), loop, voice};
    return voice;
}

void MixerAudioDevice::Stop(VoiceId voice)
{
    const Locked locked(output_->device);
    if (voice == output_->music.voice)
    {
        output_->music.voice = 0;
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0)
        output_->channels[static_cast<std::size_t>(channel)] = {};
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume)
{
    const Locked locked(output_->device);
    if (voice == output_->music.voice)
    {
        output_->music.volume = MixerVolume(volume);
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0)
        output_->channels[static_cast<std::size_t>(channel)].volume = MixerVolume(volume);
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const
{
    if (voice == 0) return false;
    const Locked locked(output_->device);
    if (voice == output_->music.voice) return true;
    const int channel = ChannelOf(voice);
    return channel >= 0 && output_->channels[static_cast<std::size_t>(channel)].pcm != nullptr;
}

std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log)
{
    auto device = MixerAudioDevice::Open(log);
    if (device) return std::move(device).Value();
    log << "boltworks: no sound output (" << device.Error() << "); the game plays silently\n";
    return std::make_unique<NullAudioDevice>();
}

} // namespace platform
