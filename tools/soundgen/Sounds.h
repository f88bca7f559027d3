#pragma once
// The game's sounds as recipes: each effect by its sound type's name, and the music loop.

#include <optional>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace soundgen
{

/// The effect for a sound type's name ("ScrewUp"), or nothing for an unknown name.
std::optional<platform::AudioClip> MakeEffect(std::string_view type);
/// The music: a calm waltz of chords and a music-box melody that loops without a seam.
platform::AudioClip MakeMusic();

} // namespace soundgen
