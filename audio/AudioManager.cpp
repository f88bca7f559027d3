/*
 * Effects and music obey one stored setting, but at different moments. PlayClip reads it on every
 * call, while the music follows it only when SetMusicState runs, so that must be called again
 * after the setting changes. Sources PlayClip makes on demand join the pool for later calls.
 */
#include "audio/AudioManager.h"

#include "meta/SaveExtension.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

void AudioManager::SetMusicState()
{
    if (!mainMusic)
        return;
    const bool on = SaveExtension::GetSave(GetScene().Get<platform::Settings>(), KeyConstants::Audio) != 0;
    mainMusic->SetOn(on);
}

void AudioManager::PlayClip(SoundType audioType)
{
    if (SaveExtension::GetSave(GetScene().Get<platform::Settings>(), KeyConstants::Audio) == 0)
        return;
    if (ausios.empty())
        return;
    // A type without a row falls back to the first one: with rows Tap and Win, asking for Lid
    // plays Tap's clip, yet onPlayed still reports Lid.
    const Audio* entry = &ausios.front();
    for (const Audio& row : ausios)
        if (row.AudioType == audioType)
        {
            entry = &row;
            break;
        }

    platform::AudioSource* source = nullptr;
    for (platform::AudioSource* candidate : sources)
        if (!candidate->IsPlaying())
        {
            source = candidate;
            break;
        }
    if (!source)
    {
        if (!sourceTemplate)
            return;
        platform::Node& copy = GetScene().Instantiate(sourceTemplate->GetNode(), &GetNode());
        copy.SetActive(true);
        source = copy.GetComponent<platform::AudioSource>();
        sources.push_back(source);
    }
    source->SetVolume(entry->Volume);
    source->clip = entry->Clip;
    source->Play();
    if (onPlayed)
        onPlayed(audioType);
}

void AudioManager::RemapReferences(const platform::CloneMap& map)
{
    sourceTemplate = map.Map(sourceTemplate);
    mainMusic = map.Map(mainMusic);
    for (auto*& source : sources)
        source = map.Map(source);
}

} // namespace boltworks
