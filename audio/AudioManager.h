#pragma once
// Plays the level's sound effects from its sound table on a pool of sources
// that grows only when every source is busy, and switches the music.

#include <functional>
#include <vector>

#include "audio/SoundType.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"

namespace boltworks
{

/// One row of the sound table.
struct Audio
{
    SoundType AudioType = SoundType::ScrewUp;
    platform::AudioClipPtr Clip;
    float Volume = 1.0f;
};

class AudioManager : public platform::ComponentOf<AudioManager>
{
public:
    /// Source that new pool sources are copied from.
    platform::AudioSource* sourceTemplate = nullptr;
    /// The level's music.
    platform::AudioSource* mainMusic = nullptr;
    /// The sound table, in table order.
    std::vector<Audio> ausios;
    /// The pool of effect sources; empty at creation.
    std::vector<platform::AudioSource*> sources;

    /// Told about every effect that actually starts (the automation report listens here).
    std::function<void(SoundType)> onPlayed;

    /// Music on when the stored "#audio" is not 0, off when it is 0.
    void SetMusicState();
    /// Plays the effect of `audioType` unless sound is off.
    void PlayClip(SoundType audioType);

    void FirstFrame() override { SetMusicState(); }
    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
