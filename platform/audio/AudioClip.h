#pragma once
// A loaded sound: its name, its length and (for real devices) its samples.

#include <memory>
#include <string>
#include <vector>

namespace platform
{

struct AudioClip
{
    std::string name;
    float seconds = 0.0f;
    /// Mono 16-bit samples at `sampleRate`; empty for clips that only keep time.
    std::vector<short> samples;
    int sampleRate = 44100;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace platform
