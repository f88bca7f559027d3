#pragma once
// Building blocks of the synthesised sounds: decaying tones, struck objects,
// glides, noise clicks and filters. Everything is computed from time and a
// fixed seed, so the same build writes the same samples.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace soundgen
{

/// Every sound's sample rate.
inline constexpr int kRate = 44100;
/// The loudest a finished sound's samples may reach: 1 dB under full scale.
inline constexpr double kCeiling = 0.891;
inline constexpr double kPi = 3.14159265358979323846;

/// A mono signal at kRate, before scaling and rounding.
using Signal = std::vector<float>;

/// Silence of this length.
Signal Silence(double seconds);
/// The frequency of a MIDI note number (69 is A4, 440 Hz).
double NoteHz(int midi);

/// Deterministic white noise in [-1, 1].
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next();

private:
    std::uint32_t state_;
};

/// One-pole low-pass filter.
class LowPass
{
public:
    float Process(float x, double cutoffHz);

private:
    float y_ = 0.0f;
};

/// State-variable filter's band-pass output; `q` above 0.5 (higher is narrower).
class BandPass
{
public:
    float Process(float x, double centreHz, double q);

private:
    float low_ = 0.0f;
    float band_ = 0.0f;
};

/// A vibrating mode of a struck object: frequency ratio, loudness and decay time.
struct Mode
{
    double ratio;
    double amp;
    double decay;
};

/// Adds a sine that starts at `at` seconds with a short attack and decays exponentially.
void AddTone(Signal& s, double at, double hz, double amp, double decay, double attack = 0.0007);
/// Adds a struck object: one decaying tone per mode of `hz`.
void AddStrike(Signal& s, double at, double hz, double amp, std::initializer_list<Mode> modes);
/// Adds a short burst of low-passed noise that dies away over `seconds`.
void AddClick(Signal& s, double at, double seconds, double amp, double cutoffHz, std::uint32_t seed);

/// Shapes for a glide: sine, or a softened triangle (odd harmonics).
enum class Wave
{
    Sine,
    Triangle
};
/// Adds a tone gliding (exponentially) from `fromHz` to `toHz` over `seconds`, shaped by
/// `envelope(u)` with u running from 0 to 1; `vibratoHz`/`vibratoDepth` (a ratio) wobble the pitch.
void AddGlide(Signal& s, double at, double seconds, double fromHz, double toHz, double amp, Wave wave,
              const std::function<double(double)>& envelope, double vibratoHz = 0.0,
              double vibratoDepth = 0.0);

/// Adds `part` at `at` seconds; with `wrap`, what runs past the end continues at the start.
void Mix(Signal& s, double at, const Signal& part, double gain = 1.0, bool wrap = false);

/// An effect ready to write: fades in and out (no clicks), scaled so that its active loudness
/// (platform::ActiveLoudness) is `loudness` dB, rounded to 16 bits. Null, with the reason on
/// stderr, when its peak would then pass kCeiling.
std::optional<platform::AudioClip> FinishEffect(Signal s, double loudness, double fadeOutSeconds);
/// A loop ready to write, scaled to `loudness` like an effect, with no fades (its end runs into its start).
std::optional<platform::AudioClip> FinishLoop(Signal s, double loudness);

} // namespace soundgen
