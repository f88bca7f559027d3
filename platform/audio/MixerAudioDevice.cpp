#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
} // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0)
    {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
    device->channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return device;
}

MixerAudioDevice::~MixerAudioDevice()
{
    StopStream();
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks_)
        Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const AudioClip& clip)
{
    Cached& cached = chunks_[&clip];
    if (cached.chunk && cached.samples == clip.samples.data() && cached.count == clip.samples.size() &&
        cached.sampleRate == clip.sampleRate)
        return cached.chunk;
    if (cached.chunk) Mix_FreeChunk(cached.chunk);
    cached.chunk = nullptr;
    cached.samples = clip.samples.data();
    cached.count = clip.samples.size();
    cached.sampleRate = clip.sampleRate;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The mixer opens its output in this format (only the rate and channels may differ).
    if (!Mix_QuerySpec(&rate, &format, &channels) || format != AUDIO_S16SYS) return nullptr;
    cached.pcm = ConvertClip(clip, rate, channels);
    if (!cached.pcm.empty())
        cached.chunk = Mix_QuickLoad_RAW(cached.pcm.data(), static_cast<Uint32>(cached.pcm.size()));
    return cached.chunk;
}

std::vector<std::uint8_t> ConvertClip(const AudioClip& clip, int rate, int channels)
{
    if (clip.sampleRate <= 0 || rate <= 0 || channels <= 0 || channels > 8 || clip.samples.empty()) return {};
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sampleRate, AUDIO_S16SYS,
                                                 static_cast<Uint8>(channels), rate);
    if (!stream) return {};
    // Converted a block at a time into a buffer of the final size: the mixer's own loader
    // sizes its buffer for the largest step of the conversion (eight times the clip from
    // mono 22 kHz to stereo 44 kHz: ten megabytes for the music).
    const std::size_t frameBytes = sizeof(Sint16) * static_cast<std::size_t>(channels);
    const auto frames = static_cast<std::size_t>(
        std::llround(static_cast<double>(clip.samples.size()) * rate / clip.sampleRate));
    std::vector<std::uint8_t> pcm;
    pcm.reserve(frames * frameBytes);
    constexpr std::size_t Block = 4096;
    std::vector<std::uint8_t> out(Block * frameBytes * 4);
    const auto drain = [&]
    {
        int got = 0;
        while ((got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()))) > 0)
        {
            const std::size_t keep = std::min(static_cast<std::size_t>(got), pcm.capacity() - pcm.size());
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
    // and the chunk keeps the clip's own length (a loop stays seamless).
    const std::vector<short> silence(Block, 0);
    SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size() * sizeof(short)));
    SDL_AudioStreamFlush(stream);
    drain();
    SDL_FreeAudioStream(stream);
    return pcm;
}

namespace
{
// Reads a WAV header and then a clip's samples, both held by the device.
struct StreamSource
{
    const std::uint8_t* header;
    Sint64 headerSize;
    const std::uint8_t* samples;
    Sint64 size;
    Sint64 at = 0;
};

StreamSource& SourceOf(SDL_RWops* rw)
{
    return *static_cast<StreamSource*>(rw->hidden.unknown.data1);
}

SDL_RWops* OpenStreamSource(const std::vector<std::uint8_t>& header, const std::vector<short>& samples)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    const auto sampleBytes = static_cast<Sint64>(samples.size() * sizeof(short));
    rw->hidden.unknown.data1 = new StreamSource{header.data(), static_cast<Sint64>(header.size()),
                                                reinterpret_cast<const std::uint8_t*>(samples.data()),
                                                static_cast<Sint64>(header.size()) + sampleBytes};
    rw->size = [](SDL_RWops* r) { return SourceOf(r).size; };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64
    {
        StreamSource& s = SourceOf(r);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.at : s.size;
        if (base + offset < 0 || base + offset > s.size) return -1;
        return s.at = base + offset;
    };
    rw->read = [](SDL_RWops* r, void* out, size_t size, size_t count) -> size_t
    {
        StreamSource& s = SourceOf(r);
        if (size == 0) return 0;
        const Sint64 wanted = std::min(static_cast<Sint64>(size * count), s.size - s.at);
        auto* to = static_cast<std::uint8_t*>(out);
        for (Sint64 done = 0; done < wanted;)
        {
            const Sint64 from = s.at + done;
            const Sint64 n =
                from < s.headerSize ? std::min(wanted - done, s.headerSize - from) : wanted - done;
            const std::uint8_t* source =
                from < s.headerSize ? s.header + from : s.samples + (from - s.headerSize);
            std::memcpy(to + done, source, static_cast<std::size_t>(n));
            done += n;
        }
        s.at += wanted;
        return static_cast<size_t>(wanted) / size;
    };
    rw->write = [](SDL_RWops*, const void*, size_t, size_t) -> size_t { return 0; };
    rw->close = [](SDL_RWops* r)
    {
        delete &SourceOf(r);
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}
} // namespace

bool MixerAudioDevice::Stream(const AudioClipPtr& clip, float volume)
{
    // The samples are read as they lie in memory, which is the file's byte order only here.
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || clip->sampleRate <= 0) return false;
    StopStream();
    // Held while it streams, so the samples stay however the game's sources change.
    streamedClip_ = clip;
    streamHeader_ = EncodeWavHeader(*clip);
    SDL_RWops* source = OpenStreamSource(streamHeader_, clip->samples);
    if (!source) return false;
    streamed_ = Mix_LoadMUS_RW(source, 1);
    if (!streamed_)
    {
        streamedClip_.reset();
        return false;
    }
    Mix_VolumeMusic(MixerVolume(volume));
    if (Mix_PlayMusic(streamed_, -1) != 0)
    {
        StopStream();
        return false;
    }
    return true;
}

void MixerAudioDevice::StopStream()
{
    if (!streamed_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(streamed_);
    streamed_ = nullptr;
    streamedVoice_ = 0;
    streamedClip_.reset();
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

VoiceId MixerAudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop)
{
    const VoiceId voice = next_++;
    if (!clip || clip->samples.empty()) return voice;
    const bool streamFree = !streamed_ || !Mix_PlayingMusic();
    if (loop && clip->seconds >= StreamedLoopSeconds && streamFree && Stream(clip, volume))
    {
        streamedVoice_ = voice;
        return voice;
    }
    Mix_Chunk* chunk = ChunkFor(*clip);
    const int channel = chunk ? FreeChannel() : -1;
    if (channel < 0) return voice;
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel)
        channelVoice_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

void MixerAudioDevice::Stop(VoiceId voice)
{
    if (voice != 0 && voice == streamedVoice_) StopStream();
    if (const int channel = ChannelOf(voice); channel >= 0)
    {
        Mix_HaltChannel(channel);
        channelVoice_[static_cast<std::size_t>(channel)] = 0;
    }
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume)
{
    if (voice != 0 && voice == streamedVoice_) Mix_VolumeMusic(MixerVolume(volume));
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const
{
    if (voice != 0 && voice == streamedVoice_) return Mix_PlayingMusic() != 0;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log)
{
    std::string error;
    if (auto device = MixerAudioDevice::Open(error)) return device;
    log << "audio: no sound output (" << error << "); the game plays silently\n";
    return std::make_unique<NullAudioDevice>();
}

} // namespace platform
