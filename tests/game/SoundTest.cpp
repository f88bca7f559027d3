// The level's sound effects on their growing pool of sources, and the music.

#include <cstdlib>
#include <iostream>
#include <memory>

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "meta/KeyConstants.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/WavFile.h"
#include "scenes/GameScenes.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{

// Drives AudioManager through stepped frames of a game runtime and reads back its pool of sources,
// their clips and volumes, and the music source. SoundFixture builds a small hand-made scene,
// while ShippedLevel loads the real content on an audio device chosen by the test. In both, the
// stored sound setting is written before the scene loads, so that the manager starts with it; a
// later change of the setting is followed by SetMusicState. Time passes only when a test steps the
// game, which makes it predictable when a source falls idle. The ShippedSounds tests also compare
// the running count of clip decodes before and after.
platform::AudioClipPtr Clip(const char* name, float seconds = 1.0f)
{
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->seconds = seconds;
    return clip;
}

// A sound manager with a table that lists Tap twice and has no Magnet, an
// inactive template source and a looping music source that starts by itself.
struct SoundFixture : ::testing::Test
{
    GameRuntime game;
    AudioManager* audio = nullptr;
    platform::AudioSource* music = nullptr;
    // The tests compare these clips by pointer, so two clips of equal length can still be told
    // apart.
    const platform::AudioClipPtr screwUp = Clip("screw-up");
    const platform::AudioClipPtr tap = Clip("tap");
    const platform::AudioClipPtr tapAgain = Clip("tap-again");
    const platform::AudioClipPtr lid = Clip("lid");

    // Call this first in a test: audio and music are null until the scene callback has run. The
    // setting goes in before the load so that the music's own start already meets it.
    void Build(int soundSetting)
    {
        game.SetSave(KeyConstants::Audio, soundSetting);
        game.Load(
            [&](platform::Scene& scene)
            {
                platform::Node& node = scene.CreateNode("Audio");
                audio = &node.AddComponent<AudioManager>();
                // The order of the rows matters. ScrewUp stands first because a type without a row
                // falls back to the first one, and the two Tap rows differ in clip and volume so
                // that picking the later one would show.
                audio->ausios = {{SoundType::ScrewUp, screwUp, 0.3f},
                                 {SoundType::Tap, tap, 0.6f},
                                 {SoundType::Tap, tapAgain, 0.9f},
                                 {SoundType::Lid, lid, 1.0f}};
                platform::Node& source = scene.CreateNode("Source Template", &node);
                audio->sourceTemplate = &source.AddComponent<platform::AudioSource>();
                // With the template inactive, a pooled source that is active must have been
                // switched on for itself, which the pool test checks through ActiveSelf.
                source.SetActive(false);
                platform::Node& musicNode = scene.CreateNode("Music", &node);
                music = &musicNode.AddComponent<platform::AudioSource>();
                // A minute of looping music outlasts the few seconds the tests step, so music that
                // has stopped was stopped by the sound setting and not by its end.
                music->clip = Clip("music", 60.0f);
                music->loop = true;
                music->playOnStart = true;
                audio->mainMusic = music;
            });
        // One frame lets playOnStart take effect before a test looks at the music.
        game.Step();
    }
    // Storing the value is not enough for the music: SetMusicState makes the manager take it up.
    // Switching off is checked at once, whereas switching on is checked after one more frame.
    void SetSound(int value)
    {
        game.SetSave(KeyConstants::Audio, value);
        audio->SetMusicState();
    }
};

TEST_F(SoundFixture, SoundOffPlaysNothingAndMakesNoSource)
{
    Build(0);
    // Counted after Build, so the template and the music node are already in it and a further
    // child could only come from PlayClip.
    const std::size_t children = audio->GetNode().ChildCount();
    audio->PlayClip(SoundType::Tap);
    EXPECT_TRUE(audio->sources.empty());
    EXPECT_EQ(audio->GetNode().ChildCount(), children);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundFixture, EachEffectTakesAnIdleSourceOrANewOne)
{
    Build(1);
    audio->PlayClip(SoundType::Lid);
    audio->PlayClip(SoundType::Tap);
    ASSERT_EQ(audio->sources.size(), 2u);
    // Two effects in the same frame need two sources, otherwise the second would cut off the
    // first.
    EXPECT_NE(audio->sources[0], audio->sources[1]);
    for (const platform::AudioSource* source : audio->sources)
    {
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(source->GetNode().Parent(), &audio->GetNode());
        EXPECT_TRUE(source->GetNode().ActiveSelf());
    }

    // The clips last one second, so half a second in both sources are still busy and the next
    // effect needs a third.
    game.StepSeconds(0.5f);
    audio->PlayClip(SoundType::Lid); // both still busy
    ASSERT_EQ(audio->sources.size(), 3u);

    // The first two have now run 0.5 + 0.6 = 1.1 s of their one second, the third only 0.6 s.
    game.StepSeconds(0.6f); // the first two have ended, the third plays on
    EXPECT_FALSE(audio->sources[0]->IsPlaying());
    EXPECT_TRUE(audio->sources[2]->IsPlaying());
    // Of these three effects, two take the idle sources 0 and 1. The third finds source 2 still
    // playing and adds one, so the pool goes from 3 to 4 and not to 6.
    audio->PlayClip(SoundType::Tap);
    audio->PlayClip(SoundType::Tap);
    audio->PlayClip(SoundType::Tap);
    EXPECT_EQ(audio->sources.size(), 4u) << "two idle sources are reused before a new one is made";
    for (const platform::AudioSource* source : audio->sources)
        EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundFixture, TheFirstEntryOfATypePlaysAndAMissingTypePlaysTheFirstEntry)
{
    Build(1);
    struct Case
    {
        SoundType type;
        platform::AudioClipPtr clip;
        float volume;
    };
    // Tap must give 0.6 from its first row, not 0.9 from its second. Magnet has no row and must
    // give the first row of the table, screw-up at 0.3.
    const Case cases[] = {
        {SoundType::Tap, tap, 0.6f},
        {SoundType::Magnet, screwUp, 0.3f},
        {SoundType::Lid, lid, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(SoundTypeName(c.type)));
        // Waiting longer than the one-second clips keeps the pool at a single source. The same
        // source then serves each case, so its clip and volume must be set anew: after Tap it
        // holds 0.6 and has to change to 0.3 for Magnet.
        game.StepSeconds(1.5f); // every source idle again
        audio->PlayClip(c.type);
        ASSERT_EQ(audio->sources.size(), 1u);
        EXPECT_EQ(audio->sources[0]->clip, c.clip);
        EXPECT_FLOAT_EQ(audio->sources[0]->volume, c.volume);
        EXPECT_TRUE(audio->sources[0]->IsPlaying());
    }
}

TEST_F(SoundFixture, MusicFollowsTheSoundSetting)
{
    Build(1);
    EXPECT_TRUE(music->IsPlaying());
    // Puts one source into the pool before the switching starts, so the count at the end can show
    // both a lost source and an added one.
    audio->PlayClip(SoundType::Tap);
    ASSERT_EQ(audio->sources.size(), 1u);

    SetSound(0);
    EXPECT_FALSE(music->IsPlaying());
    audio->PlayClip(SoundType::Lid);
    // A frame passes with the sound off to show that the looping music does not start again by
    // itself.
    game.Step();
    EXPECT_FALSE(music->IsPlaying());

    SetSound(1);
    game.Step();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(audio->sources.size(), 1u) << "switching the sound leaves the pool as it was";
}

TEST_F(SoundFixture, AStoredSoundSettingThatIsNotANumberLeavesTheSoundOn)
{
    Build(1);
    // Stores a text where a number belongs. Such a value reads as the key's fallback, which is 1
    // for the sound, so both the music and the effects go on.
    game.runtime.GetSettings().SetString(KeyConstants::Audio, "loud");
    audio->SetMusicState();
    game.Step();
    EXPECT_TRUE(music->IsPlaying());
    audio->PlayClip(SoundType::Tap);
    ASSERT_EQ(audio->sources.size(), 1u);
    EXPECT_TRUE(audio->sources[0]->IsPlaying());
}

TEST_F(SoundFixture, MusicSwitchedOffFromTheStartPlaysOnceSwitchedOn)
{
    Build(0);
    game.Step();
    EXPECT_FALSE(music->IsPlaying());
    // The music's own start has already gone by silently, so this switch has to start it rather
    // than resume it.
    SetSound(1);
    game.Step();
    EXPECT_TRUE(music->IsPlaying());
}

// The first shipped level with the shipped sound table, on the given audio device.
struct ShippedLevel
{
    GameContent content;
    GameRuntime game;
    AudioManager* audio = nullptr;

    // Members are built in the order they are declared and destroyed in reverse, so content is
    // filled before the scenes are registered with it and outlives the game that runs them.
    ShippedLevel(GameContent loaded, std::unique_ptr<platform::AudioDevice> device, int soundSetting)
        : content(std::move(loaded)), game(WithDevice(std::move(device)))
    {
        game.SetSave(KeyConstants::Audio, soundSetting);
        RegisterGameScenes(game.runtime, content, {.intro = false});
        // A negative index means the layer name is unknown. Asking first keeps the layers from
        // being defined twice when registering the scenes has already done it.
        if (game.runtime.GetLayers().NameToLayer("Rail") < 0) DefineLayers(game.runtime.GetLayers());
        game.runtime.Scenes().LoadScene(content.index.SceneNames().front());
        // LoadScene leaves a pending load that a frame has to apply, so the node can be looked up
        // only after stepping.
        game.Step(2);
        // Without an "Audio" node, audio stays null; the tests assert on it before they use it.
        if (platform::Node* node = game.runtime.ActiveScene()->Find("Audio"))
            audio = node->GetComponent<AudioManager>();
    }
    // Static because it runs in the constructor's initializer list, while game is still being
    // built. It takes the tests' usual configuration and replaces the audio device.
    static platform::RuntimeConfig WithDevice(std::unique_ptr<platform::AudioDevice> device)
    {
        platform::RuntimeConfig config = Config();
        config.audio = std::move(device);
        return config;
    }
    // Turns indices into sound types, which relies on the enum counting up from 0 in step with
    // SoundTypeNames. The calls share one frame, so no source falls idle between them.
    void PlayEveryEffect()
    {
        for (std::size_t i = 0; i < SoundTypeNames.size(); ++i)
            audio->PlayClip(static_cast<SoundType>(i));
    }
};

// A failed load is recorded with EXPECT because googletest's ASSERT macros cannot be used in a
// function that returns a value.
GameContent ShippedContent()
{
    auto loaded = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    EXPECT_TRUE(loaded) << loaded.Error();
    return loaded ? std::move(loaded).Value() : GameContent{};
}

// On the silent device of a headless run every effect and the music keep their real length, and
// no clip's samples are read.
TEST(ShippedSounds, AHeadlessLevelKeepsTimeWithoutReadingAnySamples)
{
    // The count covers the whole process and may already be above zero from other tests, so only
    // its change means something.
    const std::size_t decodes = platform::ClipDecodes();
    ShippedLevel level(ShippedContent(), std::make_unique<platform::NullAudioDevice>(), 1);
    ASSERT_NE(level.audio, nullptr);
    EXPECT_TRUE(level.audio->mainMusic->IsPlaying());
    level.PlayEveryEffect();
    // No effect can end within the frame it started in, so the pool holds exactly one source for
    // each sound type.
    ASSERT_EQ(level.audio->sources.size(), SoundTypeNames.size());
    for (const platform::AudioSource* source : level.audio->sources)
    {
        SCOPED_TRACE(source->clip->name);
        EXPECT_TRUE(source->IsPlaying());
        // The length is known although the sample buffer is empty, which is what lets a headless
        // run time its effects.
        EXPECT_GT(source->clip->seconds, 0.02f);
        EXPECT_TRUE(source->clip->samples.empty());
    }
    // Two seconds is longer than the longest shipped effect and far shorter than the music, which
    // lasts at least a minute.
    level.game.StepSeconds(2.0f);
    for (const platform::AudioSource* source : level.audio->sources)
        EXPECT_FALSE(source->IsPlaying()) << source->clip->name << " ends when its length has passed";
    EXPECT_TRUE(level.audio->mainMusic->IsPlaying());
    EXPECT_GE(level.content.music->seconds, 60.0f);
    EXPECT_EQ(platform::ClipDecodes(), decodes);
}

// With a real output, sound switched off reads nothing; switched on, each effect is read on its
// first play only, and the music streams without being read whole.
TEST(ShippedSounds, OnASoundOutputEachEffectIsReadOnceAndOnlyWhenPlayed)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL looks at SDL_AUDIODRIVER when audio is opened, so the variable has to be set before this
    // call. Its dummy driver needs no sound hardware.
    auto opened = platform::MixerAudioDevice::Open(std::cerr);
    ASSERT_TRUE(opened) << opened.Error();
    std::unique_ptr<platform::AudioDevice> mixer = std::move(opened).Value();
    // Taken before the level loads, so a clip read during loading would be counted as well.
    const std::size_t decodes = platform::ClipDecodes();
    ShippedLevel level(ShippedContent(), std::move(mixer), 0);
    ASSERT_NE(level.audio, nullptr);
    level.PlayEveryEffect();
    EXPECT_FALSE(level.audio->mainMusic->IsPlaying());
    EXPECT_EQ(platform::ClipDecodes(), decodes) << "sound off";

    level.game.SetSave(KeyConstants::Audio, 1);
    level.audio->SetMusicState();
    level.game.Step();
    EXPECT_TRUE(level.audio->mainMusic->IsPlaying());
    EXPECT_EQ(platform::ClipDecodes(), decodes) << "the music streams";
    // The first play of each effect with the sound on adds one decode, so the count rises by the
    // number of sound types. The earlier round with the sound off must not have read anything in
    // advance.
    level.PlayEveryEffect();
    EXPECT_EQ(platform::ClipDecodes(), decodes + SoundTypeNames.size());
    // After 0.2 s some sources may be free and others busy, so an effect can land on a different
    // source than before. The count must stay the same even then.
    level.game.StepSeconds(0.2f);
    level.PlayEveryEffect();
    EXPECT_EQ(platform::ClipDecodes(), decodes + SoundTypeNames.size()) << "each effect is read once";
}

} // namespace
} // namespace boltworks::test
