#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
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

int MixerVolume(float volume)
{
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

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
} // namespace

Result<std::unique_ptr<MixerAudioDevice>> MixerAudioDevice::Open(std::ostream& log)
{
    QuietenSoundLibrary();
    using Opened = Result<std::unique_ptr<MixerAudioDevice>>;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Opened::Failure(SDL_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0)
    {
        Opened failed = Opened::Failure(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed;
    }
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(log));
    device->channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return device;
}

MixerAudioDevice::~MixerAudioDevice()
{
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks_)
        Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::Cached::Describes(const AudioClip& clip) const
{
    return samples == clip.samples.data() && count == clip.samples.size() && sampleRate == clip.sampleRate &&
           file == clip.file;
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip)
{
    Cached& cached = chunks_[&clip];
    if (cached.converted && cached.Describes(clip)) return cached.chunk;
    if (cached.chunk) Mix_FreeChunk(cached.chunk);
    cached = {clip.samples.data(), clip.samples.size(), clip.sampleRate, clip.file, {}, nullptr, true};
    if (!clip.samples.empty())
        cached.chunk = Convert(clip, cached.pcm);
    else if (WavLoad decoded = DecodeClip(clip))
        cached.chunk = Convert(*decoded.clip, cached.pcm);
    else
        log_ << "boltworks: " << decoded.error << '\n';
    return cached.chunk;
}

Mix_Chunk* MixerAudioDevice::Convert(const AudioClip& clip, std::vector<std::uint8_t>& pcm)
{
    // A clip without samples plays nothing, at once.
    if (clip.samples.empty()) return nullptr;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer opens its output in 16-bit samples (only the rate and channels may differ).
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS)
    {
        log_ << "boltworks: " << clip.name << ": samples: expected 16-bit output, got " << SDL_GetError()
             << '\n';
        return nullptr;
    }
    pcm = ConvertClip(clip, rate, channels);
    if (pcm.empty())
    {
        log_ << "boltworks: " << clip.name << ": samples: expected a rate the output can take, got "
             << clip.sampleRate << " Hz to " << rate << " Hz\n";
        return nullptr;
    }
    return Mix_QuickLoad_RAW(pcm.data(), static_cast<Uint32>(pcm.size()));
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
    if (streamVoice_ && Mix_PlayingMusic()) return false;
    if (musicFile_ != clip.file || !music_)
    {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS(clip.file.string().c_str());
        musicFile_ = clip.file;
    }
    if (!music_) return false;
    Mix_VolumeMusic(MixerVolume(volume));
    if (Mix_PlayMusic(music_, -1) != 0) return false;
    streamVoice_ = voice;
    return true;
}

int MixerAudioDevice::FreeChannel()
{
    for (std::size_t channel = 0; channel < channelVoice_.size(); ++channel)
        if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    const int had = ChannelCount();
    if (had >= kMostChannels) return -1;
    const int now = Mix_AllocateChannels(std::min(had * 2, kMostChannels));
    channelVoice_.resize(static_cast<std::size_t>(now), 0);
    return now > had ? had : -1;
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const
{
    for (std::size_t channel = 0; channel < channelVoice_.size(); ++channel)
        if (channelVoice_[channel] == voice) return static_cast<int>(channel);
    return -1;
}

VoiceId MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop)
{
    const VoiceId voice = next_++;
    if (clip.samples.empty() && clip.file.empty()) return voice;
    if (loop && clip.samples.empty() && Stream(clip, volume, voice)) return voice;
    Mix_Chunk* chunk = ChunkFor(clip);
    const int channel = chunk ? FreeChannel() : -1;
    if (channel < 0) return voice;
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel)
        channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudioDevice::Stop(VoiceId voice)
{
    if (voice == streamVoice_)
    {
        Mix_HaltMusic();
        streamVoice_ = 0;
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0)
    {
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<std::size_t>(channel)] = 0;
    }
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume)
{
    if (voice == streamVoice_)
    {
        Mix_VolumeMusic(MixerVolume(volume));
        return;
    }
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const
{
    if (voice == streamVoice_) return Mix_PlayingMusic() != 0;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log)
{
    auto device = MixerAudioDevice::Open(log);
    if (device) return std::move(device).Value();
    log << "boltworks: no sound output (" << device.Error() << "); the game plays silently\n";
    return std::make_unique<NullAudioDevice>();
}

} // namespace platform
