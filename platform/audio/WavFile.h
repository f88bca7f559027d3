#pragma once
// Reading and writing clips as WAV files (16-bit PCM). Every problem is one
// line "file: field: expected ..., got ..." (the caller puts the program's name
// first); control characters in the file's name are escaped.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform
{

/// The largest WAV file read: well over a minute and a half of 44.1 kHz stereo.
inline constexpr std::uint64_t MaxWavBytes = 32u << 20;
/// The most chunks read before the samples (real files hold a handful).
inline constexpr int MaxWavChunks = 64;

/// A clip read from a file, or why it could not be read.
struct WavLoad
{
    std::optional<AudioClip> clip;
    /// One line naming the file, the field and what was expected; empty when `clip` is set.
    std::string error;

    explicit operator bool() const { return clip.has_value(); }
};

/// Reads WAV bytes: 16-bit PCM, mono or stereo (mixed down to mono), 8 to 192 kHz. Looks at
/// nothing but `bytes`; `source` names them in messages and gives the clip its name.
WavLoad ParseWav(std::span<const std::uint8_t> bytes, const std::string& source);
/// Reads a whole WAV file (at most MaxWavBytes). The clip is named after the file.
WavLoad LoadWav(const std::filesystem::path& file);
/// Reads and checks only a WAV file's header: a clip that knows its length and rate but holds
/// no samples yet; they stay in `clip.file` until DecodeClip reads them.
WavLoad OpenWav(const std::filesystem::path& file);
/// Where a WAV file's samples lie: `bytes` bytes from byte `at` of the file, 16-bit little-endian
/// frames of `channels` (1 or 2) interleaved samples at `sampleRate` Hz.
struct WavData
{
    int channels = 0;
    int sampleRate = 0;
    std::uint64_t at = 0;
    std::uint64_t bytes = 0;
};
struct WavDataRead
{
    std::optional<WavData> data;
    std::string error;
};
/// Reads and checks a WAV file's header (as OpenWav does) for a reader that streams its samples.
WavDataRead FindWavData(const std::filesystem::path& file);
/// The samples of a clip that OpenWav left in its file (the clip keeps its name).
WavLoad DecodeClip(const AudioClip& clip);
/// How many clips DecodeClip has read in this process.
std::size_t ClipDecodes();

/// The clip's samples as the bytes of a mono 16-bit PCM WAV file.
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip);
/// Writes the clip as a mono 16-bit PCM WAV file; an empty string, or why it could not be written.
std::string SaveWav(const std::filesystem::path& file, const AudioClip& clip);

} // namespace platform
