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
    // The samples in the output's rate, format and channels, held here for the chunk's whole life.
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    SDL_AudioCVT convert;
    const std::size_t bytes = clip.samples.size() * sizeof(short);
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 ||
        SDL_BuildAudioCVT(&convert, AUDIO_S16SYS, 1, clip.sampleRate, format, static_cast<Uint8>(channels),
                          rate) < 0 ||
        bytes > static_cast<std::size_t>(INT_MAX / std::max(1, convert.len_mult)))
    {
        log_ << "boltworks: " << clip.name << ": samples: expected a rate the output can take, got "
             << SDL_GetError() << '\n';
        return nullptr;
    }
    pcm.resize(bytes * static_cast<std::size_t>(convert.len_mult));
    std::memcpy(pcm.data(), clip.samples.data(), bytes);
    convert.buf = pcm.data();
    convert.len = static_cast<int>(bytes);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0)
    {
        log_ << "boltworks: " << clip.name << ": samples: expected to convert, got " << SDL_GetError()
             << '\n';
        return nullptr;
    }
    pcm.resize(convert.needed ? static_cast<std::size_t>(convert.len_cvt) : bytes);
    return Mix_QuickLoad_RAW(pcm.data(), static_cast<Uint32>(pcm.size()));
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
