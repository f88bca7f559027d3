#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/WavFile.h"

using namespace platform;

namespace
{
// Any machine can open the dummy output, sound card or not.
void UseDriver(const char* name)
{
    ::setenv("SDL_AUDIODRIVER", name, 1);
}

// Sends the output to a file in a folder of this process's own (SDL's disk driver; the suites of
// two builds may run at once) and returns the file; the folder is `dir`.
std::filesystem::path OutputToFile(const std::string& name, std::filesystem::path& dir)
{
    dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path output = dir / "output.raw";
    UseDriver("disk");
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "1", 1);
    return output;
}

// What the process writes to its stderr (file descriptor 2) while `run` runs.
template <class Run> std::string StderrOf(Run&& run)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "stderr-XXXXXX").string();
    const int capture = ::mkstemp(pattern.data());
    const int saved = ::dup(2);
    std::fflush(stderr);
    ::dup2(capture, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(capture);
    std::ifstream in(pattern);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(pattern);
    return text;
}

AudioClip Clip(float seconds)
{
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples.assign(static_cast<std::size_t>(seconds * clip.sampleRate), 1000);
    clip.seconds = seconds;
    return clip;
}
} // namespace

TEST(MixerAudioDevice, APlayedClipPlaysUntilStopped)
{
    UseDriver("dummy");
    auto opened = MixerAudioDevice::Open(std::cerr);
    ASSERT_TRUE(opened) << opened.Error();
    const auto device = std::move(opened).Value();
    const AudioClip clip = Clip(20.0f);
    const VoiceId voice = device->Play(clip, 0.5f, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->SetVolume(voice, 0.2f);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));

    const AudioClip empty;
    EXPECT_FALSE(device->IsPlaying(device->Play(empty, 1.0f, false)))
        << "a clip without samples ends at once";
}

TEST(MixerAudioDevice, ChannelsGrowWhenAllAreBusy)
{
    UseDriver("dummy");
    auto opened = MixerAudioDevice::Open(std::cerr);
    ASSERT_TRUE(opened) << opened.Error();
    const auto device = std::move(opened).Value();
    const AudioClip clip = Clip(0.5f);
    const int channels = device->ChannelCount();
    std::vector<VoiceId> voices;
    for (int i = 0; i < channels + 3; ++i)
        voices.push_back(device->Play(clip, 1.0f, true));
    EXPECT_GT(device->ChannelCount(), channels);
    for (VoiceId voice : voices)
        EXPECT_TRUE(device->IsPlaying(voice)) << "voice " << voice;
    device->Stop(voices[1]);
    EXPECT_FALSE(device->IsPlaying(voices[1]));
    EXPECT_TRUE(device->IsPlaying(voices[0]));
    EXPECT_TRUE(device->IsPlaying(voices[2]));
}

TEST(OpenAudioDevice, OpensTheMixerWhenThereIsAnOutput)
{
    UseDriver("dummy");
    std::ostringstream log;
    auto device = OpenAudioDevice(log);
    EXPECT_NE(dynamic_cast<MixerAudioDevice*>(device.get()), nullptr);
    EXPECT_EQ(log.str(), "");
}

TEST(OpenAudioDevice, FallsBackToTheSilentDeviceWithOneLine)
{
    UseDriver("no-such-driver");
    std::ostringstream log;
    auto device = OpenAudioDevice(log);
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    const std::string text = log.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("boltworks: no sound output (", 0), 0u) << text;
    EXPECT_NE(text.find("no-such-driver"), std::string::npos) << text;
    UseDriver("dummy");
}

TEST(MixerAudioDevice, AClipLeftInItsFileIsReadOnItsFirstPlayOnly)
{
    UseDriver("dummy");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mixer-test-clips";
    std::filesystem::create_directories(dir);
    AudioClip tone = Clip(0.5f);
    ASSERT_EQ(SaveWav(dir / "tone.wav", tone), "");
    ASSERT_EQ(SaveWav(dir / "gone.wav", tone), "");
    const WavLoad opened = OpenWav(dir / "tone.wav");
    const WavLoad vanishing = OpenWav(dir / "gone.wav");
    ASSERT_TRUE(opened && vanishing);
    std::filesystem::remove(dir / "gone.wav");

    std::ostringstream log;
    auto mixer = MixerAudioDevice::Open(log);
    ASSERT_TRUE(mixer) << mixer.Error();
    auto device = std::move(mixer).Value();
    const std::size_t decodes = ClipDecodes();
    EXPECT_TRUE(device->IsPlaying(device->Play(*opened.clip, 1.0f, true)));
    EXPECT_TRUE(device->IsPlaying(device->Play(*opened.clip, 1.0f, true)));
    EXPECT_EQ(ClipDecodes(), decodes + 1) << "the chunk made on the first play serves the second";

    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(device->IsPlaying(device->Play(*vanishing.clip, 1.0f, false)));
    const std::string text = log.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("boltworks: " + (dir / "gone.wav").string() + ": file: ", 0), 0u) << text;
    std::filesystem::remove_all(dir);
}

TEST(MixerAudioDevice, ALoopingClipInItsFileStreamsWithoutBeingDecoded)
{
    UseDriver("dummy");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mixer-test-music";
    std::filesystem::create_directories(dir);
    for (const char* name : {"music.wav", "other.wav"})
        ASSERT_EQ(SaveWav(dir / name, Clip(2.0f)), "");
    const WavLoad music = OpenWav(dir / "music.wav");
    const WavLoad other = OpenWav(dir / "other.wav");
    ASSERT_TRUE(music && other);

    std::ostringstream log;
    auto mixer = MixerAudioDevice::Open(log);
    ASSERT_TRUE(mixer) << mixer.Error();
    auto device = std::move(mixer).Value();
    const std::size_t decodes = ClipDecodes();
    const VoiceId streamed = device->Play(*music.clip, 0.5f, true);
    EXPECT_TRUE(device->IsPlaying(streamed));
    EXPECT_EQ(ClipDecodes(), decodes);

    // The one stream is taken: a second loop plays from a chunk, decoded.
    const VoiceId chunked = device->Play(*other.clip, 0.5f, true);
    EXPECT_TRUE(device->IsPlaying(chunked));
    EXPECT_EQ(ClipDecodes(), decodes + 1);

    device->SetVolume(streamed, 0.2f);
    device->Stop(streamed);
    EXPECT_FALSE(device->IsPlaying(streamed));
    EXPECT_TRUE(device->IsPlaying(chunked));
    const VoiceId again = device->Play(*music.clip, 0.5f, true);
    EXPECT_TRUE(device->IsPlaying(again)) << "a stopped stream starts again";
    EXPECT_FALSE(device->IsPlaying(streamed));
    EXPECT_EQ(ClipDecodes(), decodes + 1);
    EXPECT_EQ(log.str(), "");
    device.reset();
    std::filesystem::remove_all(dir);
}

TEST(MixerAudioDevice, AStreamedLoopRunsFromItsEndIntoItsStartWithoutAGap)
{
    // The output goes to a file, which is then compared with the clip round and round.
    std::filesystem::path dir;
    const std::filesystem::path output = OutputToFile("mixer-test-seam", dir);
    AudioClip clip;
    clip.sampleRate = 44100;
    for (int i = 0; i < 10007; ++i) // not a whole number of output buffers
        clip.samples.push_back(static_cast<short>(1 + (i * 37) % 7000));
    ASSERT_EQ(SaveWav(dir / "loop.wav", clip), "");
    const WavLoad loop = OpenWav(dir / "loop.wav");
    ASSERT_TRUE(loop);

    std::ostringstream log;
    auto mixer = MixerAudioDevice::Open(log);
    ASSERT_TRUE(mixer) << mixer.Error();
    auto device = std::move(mixer).Value();
    const VoiceId voice = device->Play(*loop.clip, 1.0f, true);
    const std::size_t n = clip.samples.size();
    // The output runs from the moment the mixer opens, so silence comes first, as long as the
    // machine took to reach Play (on a busy one, many buffers): the file must hold four rounds
    // after wherever the clip begins.
    std::vector<short> frames;
    std::size_t start = 0;
    std::uintmax_t needed = 4 * (4 * n + 4096); // stereo 16-bit: four rounds and some at first
    bool enough = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!enough && std::chrono::steady_clock::now() < deadline)
    {
        std::error_code ec;
        if (std::filesystem::file_size(output, ec) < needed)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::ifstream in(output, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        frames.assign(bytes.size() / 4 * 2, 0);
        std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(short));
        start = 0;
        while (2 * start < frames.size() && frames[2 * start] == 0)
            ++start;
        needed = 4 * (start + 4 * n + 1);
        enough = 2 * start < frames.size() && frames.size() >= 2 * (start + 4 * n);
    }
    device->Stop(voice);
    device.reset();
    UseDriver("dummy");
    ASSERT_TRUE(enough) << "the output did not hold four rounds of the loop within 30 seconds";

    std::size_t wrong = 0;
    for (std::size_t i = 0; i < 4 * n; ++i)
        for (int channel = 0; channel < 2; ++channel)
            wrong += std::abs(frames[2 * (start + i) + channel] - clip.samples[i % n]) > 1;
    // The mixer's format conversion may round a sample down by one step; a gap or a jump would not match at
    // all.
    EXPECT_EQ(wrong, 0u) << "the looped output differs from the clip played round and round";
    std::filesystem::remove_all(dir);
}

TEST(OpenAudioDevice, TheSystemSoundLibraryPrintsNothingWithoutASoundCard)
{
    // On a machine without a sound card the system library would print its own lines here;
    // with one, the mixer opens. Either way the game's line is the only one.
    UseDriver("alsa");
    std::ostringstream log;
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(StderrOf([&] { device = OpenAudioDevice(log); }), "");
    device.reset();
    const std::string text = log.str();
    if (!text.empty())
    {
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("boltworks: no sound output (", 0), 0u) << text;
    }
    UseDriver("dummy");
}

// What a chunk plays: the clip at the output's rate on every channel, its length kept.
TEST(MixerAudioDevice, ClipsAreConvertedToTheOutputsRateAndChannels)
{
    struct Case
    {
        int clipRate, rate, channels;
    };
    for (const Case c : {Case{22050, 44100, 2}, Case{44100, 44100, 2}, Case{22050, 48000, 1}})
    {
        SCOPED_TRACE(std::to_string(c.clipRate) + " Hz to " + std::to_string(c.rate) + " Hz, " +
                     std::to_string(c.channels) + " channels");
        AudioClip clip;
        clip.sampleRate = c.clipRate;
        clip.samples.assign(static_cast<std::size_t>(c.clipRate), 1000); // one second
        const std::vector<std::uint8_t> pcm = ConvertClip(clip, c.rate, c.channels);
        const std::size_t frames = pcm.size() / (2 * static_cast<std::size_t>(c.channels));
        EXPECT_EQ(pcm.size() % (2 * static_cast<std::size_t>(c.channels)), 0u);
        EXPECT_EQ(frames, static_cast<std::size_t>(c.rate)) << "the clip's length, to the sample";
        EXPECT_EQ(pcm.capacity(), pcm.size()) << "no room held beyond the sound";
        // The level is the clip's on every channel, up to its last samples.
        const auto* samples = reinterpret_cast<const std::int16_t*>(pcm.data());
        for (std::size_t i = frames / 4 * c.channels; i < (frames - 16) * c.channels; i += 7)
            ASSERT_NEAR(samples[i], 1000, 3) << "sample " << i;
    }
    EXPECT_TRUE(ConvertClip(AudioClip{}, 44100, 2).empty());
}

// The output starts silent, takes the music and then each channel at its own volume, and
// clips the sum to 16 bits; a channel that ends leaves the music alone. Heard through SDL's
// disk driver.
TEST(MixerAudioDevice, ChannelsAreMixedOverTheMusicAtTheirVolumesAndClipped)
{
    struct Case
    {
        short music;
        float musicVolume;
        short effect;
        float effectVolume;
        int both;       // while the effect plays
        int musicAlone; // after it ends
    };
    const Case cases[] = {
        {1000, 0.5f, 2000, 0.25f, 1000, 500},     // each scaled by its volume, then added
        {30000, 1.0f, 30000, 1.0f, 32767, 30000}, // the sum clipped
        {-30000, 1.0f, -9000, 1.0f, -32768, -30000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("music " + std::to_string(c.music) + ", effect " + std::to_string(c.effect));
        std::filesystem::path dir;
        const std::filesystem::path output = OutputToFile("mixer-test-levels", dir);
        AudioClip music;
        music.sampleRate = 44100;
        music.samples.assign(44100, c.music);
        ASSERT_EQ(SaveWav(dir / "music.wav", music), "");
        const WavLoad streamed = OpenWav(dir / "music.wav");
        ASSERT_TRUE(streamed);
        AudioClip effect;
        effect.sampleRate = 44100;
        effect.samples.assign(4410, c.effect); // a tenth of a second
        effect.seconds = 0.1f;

        std::ostringstream log;
        auto mixer = MixerAudioDevice::Open(log);
        ASSERT_TRUE(mixer) << mixer.Error();
        auto device = std::move(mixer).Value();
        device->Play(*streamed.clip, c.musicVolume, true);
        const VoiceId voice = device->Play(effect, c.effectVolume, false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (device->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(device->IsPlaying(voice)) << "an effect ends when its length has passed";
        // A few buffers more of the music alone.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        device.reset();
        UseDriver("dummy");

        std::ifstream in(output, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<short> frames(bytes.size() / sizeof(short));
        std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(short));
        std::size_t both = 0, alone = 0, other = 0;
        bool musicBegun = false;
        for (std::size_t i = 0; i < frames.size(); ++i)
        {
            musicBegun = musicBegun || frames[i] != 0;
            if (!musicBegun) continue;
            // Converting a clip for the output may round a sample by one step.
            if (std::abs(frames[i] - c.both) <= 1)
                ++both;
            else if (std::abs(frames[i] - c.musicAlone) <= 1)
                ++alone;
            else
                ++other;
        }
        EXPECT_EQ(both, 2u * effect.samples.size()) << "the effect over the music, on both channels";
        EXPECT_GT(alone, 0u) << "the music alone after the effect";
        EXPECT_EQ(other, 0u);
        EXPECT_EQ(log.str(), "");
        std::filesystem::remove_all(dir);
    }
}
