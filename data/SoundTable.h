#pragma once
// Which clip plays for each sound effect, and the music (content/sounds.json). Clips are plain file
// names looked up in the sound folder; the table does not require them to exist.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "audio/SoundType.h"
#include "platform/base/Result.h"

namespace boltworks
{

/// The largest sound-table file read (docs/level-format.md, "Limits").
inline constexpr std::size_t MaxSoundTableBytes = 1u << 20;

/// One sound effect's clip and volume.
struct SoundRow
{
    SoundType Type = SoundType::ScrewUp;
    std::string Clip;
    float Volume = 1.0f; ///< 0 to 1
};

/// The looping music.
struct MusicData
{
    std::string Clip;
    float Volume = 1.0f;
};

/// The whole table; once loaded it holds exactly one row for every SoundType.
struct SoundTable
{
    std::vector<SoundRow> Sounds;
    MusicData Music;

    /// The row of a sound, or null.
    const SoundRow* Find(SoundType type) const;
};

/// Parses and validates sound-table text; `source` names the file in messages.
platform::Result<SoundTable> ParseSoundTable(std::string_view text, std::string_view source);
/// Reads, parses and validates a sound-table file.
platform::Result<SoundTable> LoadSoundTable(const std::filesystem::path& file);

} // namespace boltworks
