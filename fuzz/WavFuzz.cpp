// The WAV reader: any bytes as a sound file.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source = "sounds/fuzz.wav";
    const std::vector<std::uint8_t> bytes(data, data + size);
    const platform::WavLoad wav = platform::ParseWav(bytes, source);
    if (!wav)
    {
        // A refused input still has its error text checked; the clip is read only past this
        // return.
        fuzz::CheckMessage(wav.error, source);
        return 0;
    }
    const platform::AudioClip& clip = *wav.clip;
    fuzz::Check(clip.sampleRate >= 8000 && clip.sampleRate <= 192000,
                "an accepted rate outside 8 to 192 kHz");
    // The bound is one sample per two input bytes, header included: a 100-byte input may yield at
    // most 50 samples.
    fuzz::Check(clip.samples.size() <= size / 2, "more samples than the file holds");
    fuzz::Check(std::isfinite(clip.seconds) && clip.seconds >= 0.0f, "a clip length that is not a time");
    return 0;
}
