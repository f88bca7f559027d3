#pragma once
// The game's sounds as recipes: each effect by its sound type's name, and the music loop.

#include <optional>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace soundgen
{

/// Whether there is a recipe for a sound type's name ("ScrewUp").
bool HasEffect(std::string_view type);
/// The effect for a sound type's name, or nothing (an unknown name, or a recipe too loud to
/// finish, said on stderr).
std::optional<platform::AudioClip> MakeEffect(std::string_view type);
/// The music loop (Music.cpp), or nothing when it cannot be finished (said on stderr).
std::optional<platform::AudioClip> MakeMusic();

} // namespace soundgen
