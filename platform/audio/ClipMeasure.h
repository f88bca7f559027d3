#pragma once
// Measures of a clip's samples, for balancing and checking sounds: loudness as a
// listener hears it, peak, and offset.

#include "platform/audio/AudioClip.h"

namespace platform
{

/// How loud the active part of a clip sounds, in dB on a LUFS-like scale: the samples
/// are K-weighted (the broadcast loudness curve: a high shelf of +4 dB above about 1.7 kHz
/// and a high-pass at 38 Hz), cut into 50 ms blocks 10 ms apart (the whole clip when it is
/// shorter), and the mean power of the blocks within 10 dB of the clip's mean (and above
/// -70 dB) is taken. Silence gives -70.
double ActiveLoudness(const AudioClip& clip);
/// The largest sample's magnitude in dB below full scale (0 dB is 1.0).
double PeakDb(const AudioClip& clip);
/// The mean of the samples (1.0 is full scale).
double DcOffset(const AudioClip& clip);
/// The plain root-mean-square level of all samples, in dB below full scale.
double RmsDb(const AudioClip& clip);

} // namespace platform
