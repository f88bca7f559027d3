#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "platform/audio/MixerAudioDevice.h"

using namespace platform;

namespace
{
// Any machine can open the dummy output, sound card or not.
void UseDriver(const char* name)
{
    ::setenv("SDL_AUDIODRIVER", name, 1);
}

AudioClipPtr Clip(float seconds)
{
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 1000);
    clip->seconds = seconds;
    return clip;
}
} // namespace

TEST(MixerAudioDevice, APlayedClipPlaysUntilStopped)
{
    UseDriver("dummy");
    std::string error;
    auto device = MixerAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    const AudioClipPtr clip = Clip(20.0f);
    const VoiceId voice = device->Play(clip, 0.5f, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->SetVolume(voice, 0.2f);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));

    EXPECT_FALSE(device->IsPlaying(device->Play(std::make_shared<AudioClip>(), 1.0f, false)))
        << "a clip without samples ends at once";
}

TEST(MixerAudioDevice, ChannelsGrowWhenAllAreBusy)
{
    UseDriver("dummy");
    std::string error;
    auto device = MixerAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    const AudioClipPtr clip = Clip(0.5f);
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
    EXPECT_NE(text.find("no-such-driver"), std::string::npos) << text;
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

// The music streams (one loop at a time); other sounds, and a second long loop, take channels.
TEST(MixerAudioDevice, ALongLoopStreamsAndStopsLikeAnyVoice)
{
    UseDriver("dummy");
    std::string error;
    auto device = MixerAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    AudioClipPtr music = Clip(MixerAudioDevice::StreamedLoopSeconds + 1.0f);
    const VoiceId first = device->Play(music, 0.5f, true);
    EXPECT_EQ(device->StreamedVoice(), first);
    EXPECT_TRUE(device->IsPlaying(first));
    const VoiceId second = device->Play(music, 0.5f, true);
    const VoiceId once = device->Play(music, 0.5f, false);
    EXPECT_EQ(device->StreamedVoice(), first) << "one stream at a time";
    EXPECT_TRUE(device->IsPlaying(second));
    EXPECT_TRUE(device->IsPlaying(once));
    // The stream reads the clip's own samples, so the device holds it while it plays.
    const std::weak_ptr<const AudioClip> held = music;
    music.reset();
    EXPECT_FALSE(held.expired());
    device->SetVolume(first, 0.1f);
    device->Stop(first);
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_EQ(device->StreamedVoice(), 0u);
    EXPECT_TRUE(held.expired());
    EXPECT_TRUE(device->IsPlaying(second));
    const VoiceId again = device->Play(Clip(MixerAudioDevice::StreamedLoopSeconds), 0.5f, true);
    EXPECT_EQ(device->StreamedVoice(), again) << "the stream is free again";
}
