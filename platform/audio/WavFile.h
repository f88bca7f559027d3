#pragma once
// Reading and writing clips as WAV files (16-bit PCM).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform
{

/// A clip read from a file, or why it could not be read.
struct WavLoad
{
    std::optional<AudioClip> clip;
    /// One line naming the file and what is wrong with it; empty when `clip` is set.
    std::string error;

    explicit operator bool() const { return clip.has_value(); }
};

/// Reads a 16-bit PCM WAV file, mono or stereo (mixed down to mono), at any rate from 8 to 192 kHz.
/// The clip is named after the file.
WavLoad LoadWav(const std::filesystem::path& file);
/// Reads WAV bytes; `source` names them in messages.
WavLoad ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& source);

/// The clip's samples as the bytes of a mono 16-bit PCM WAV file.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
/// The first 44 bytes of that file: what precedes the samples (little-endian, as they follow).
std::vector<std::uint8_t> EncodeWavHeader(const AudioClip& clip);
/// Writes the clip as a mono 16-bit PCM WAV file; an empty string, or why it could not be written.
std::string SaveWav(const std::filesystem::path& file, const AudioClip& clip);

} // namespace platform
