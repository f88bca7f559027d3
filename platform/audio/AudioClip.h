#pragma once
// A sound: its name, its length and (for real devices) its samples, which a clip
// read from a file leaves there until it is first played.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

struct AudioClip
{
    std::string name;
    float seconds = 0.0f;
    /// Mono 16-bit samples at `sampleRate`; empty for clips that only keep time or still lie in `file`.
    std::vector<short> samples;
    int sampleRate = 44100;
    /// The WAV file holding the samples of a clip whose header alone has been read (see OpenWav).
    std::filesystem::path file;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
