/*
 * Plays clips through scene audio sources on a device with no real output, whose clock moves only
 * when a test calls Advance. The fixture registers that device as the scene's audio service, so
 * advancing it decides when a source stops playing.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace
{
struct AudioTest : ::testing::Test
{
    // Declared before the scene, so it is destroyed after it: members go in reverse order.
    NullAudioDevice device;
    Services services;
    std::unique_ptr<Scene> scene;
    AudioTest()
    {
        services.Add<AudioDevice>(device);
        scene = std::make_unique<Scene>("Test", services);
    }
    AudioSource& MakeSource(float seconds, bool loop = false)
    {
        auto& source = scene->CreateNode("source").AddComponent<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->seconds = seconds;
        source.clip = clip;
        source.loop = loop;
        return source;
    }
};
} // namespace

TEST_F(AudioTest, PlayingLastsAsLongAsTheClip)
{
    AudioSource& source = MakeSource(0.5f);
    scene->Start();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    device.Advance(0.49f);
    EXPECT_TRUE(source.IsPlaying());
    // 0.49 + 0.02 = 0.51 s, just past the clip's 0.5 s.
    device.Advance(0.02f);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "playing again starts from the beginning";
}

TEST_F(AudioTest, SwitchingAMusicSourceOffAndOnRestartsIt)
{
    AudioSource& music = MakeSource(2.0f, true);
    music.playOnStart = true;
    scene->Start();
    scene->RunFirstFrames();
    EXPECT_TRUE(music.IsPlaying());
    // Five times the clip's 2 s length, so only looping can keep it playing.
    device.Advance(10.0f);
    EXPECT_TRUE(music.IsPlaying()) << "a loop never ends by itself";
    music.SetOn(false);
    EXPECT_FALSE(music.IsPlaying());
    music.SetOn(true);
    EXPECT_TRUE(music.IsPlaying());
}
