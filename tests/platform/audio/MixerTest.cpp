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
    auto opened = MixerAudioDevice::Open();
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
    auto opened = MixerAudioDevice::Open();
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
    EXPECT_NE(text.find("no-such-driver"), std::string::npos) << text;
    UseDriver("dummy");
}
