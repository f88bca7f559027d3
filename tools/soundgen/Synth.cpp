/*
 * Sums tones, struck modes, noise bursts and glides into a float buffer, then turns the total into
 * a 16-bit clip. The buffer's length is fixed first, by Silence, and the Add functions drop
 * whatever runs past its end. Amplitudes are only relative until one of the Finish functions
 * measures the total and scales it to the loudness asked for, so finishing comes last.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/audio/ClipMeasure.h"

namespace soundgen
{

Signal Silence(double seconds)
{
    return Signal(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

double NoteHz(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

float Noise::Next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state is never 0, where it would stick: the constructor replaces a 0 seed, and the steps
    // above keep a nonzero state nonzero. The largest state, 4294967295, gives 1.
    return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

float LowPass::Process(float x, double cutoffHz)
{
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
    y_ += static_cast<float>(a * (x - y_));
    return y_;
}

float BandPass::Process(float x, double centreHz, double q)
{
    // The centre is capped at 7350 Hz, where f reaches 2 * sin(pi / 6) = 1; a larger f could make
    // the feedback below grow without limit.
    const double f = 2.0 * std::sin(kPi * std::min(centreHz, kRate / 6.0) / kRate);
    const double damping = 1.0 / q;
    low_ += static_cast<float>(f * band_);
    const double high = x - low_ - damping * band_;
    band_ += static_cast<float>(f * high);
    return band_;
}

namespace
{
// Index of the first sample at or after `at` seconds.
std::size_t Index(double at)
{
    return static_cast<std::size_t>(std::max(0L, std::lround(at * kRate)));
}
} // namespace

void AddTone(Signal& s, double at, double hz, double amp, double decay, double attack)
{
    const std::size_t start = Index(at);
    // After nine decay times the tone has fallen to exp(-9), about 0.0001 of its level, so little
    // is lost by stopping there.
    const std::size_t length = Index(decay * 9.0 + attack);
    for (std::size_t i = 0; i < length && start + i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double rise = t < attack ? std::sin(0.5 * kPi * t / attack) : 1.0;
        s[start + i] += static_cast<float>(amp * rise * std::exp(-t / decay) * std::sin(2.0 * kPi * hz * t));
    }
}

void AddStrike(Signal& s, double at, double hz, double amp, std::initializer_list<Mode> modes)
{
    // Modes from 19845 Hz up are left out, since those past half the sample rate would fold back
    // as false lower tones.
    for (const Mode& m : modes)
        if (hz * m.ratio < kRate * 0.45) AddTone(s, at, hz * m.ratio, amp * m.amp, m.decay);
}

void AddClick(Signal& s, double at, double seconds, double amp, double cutoffHz, std::uint32_t seed)
{
    Noise noise(seed);
    LowPass filter;
    const std::size_t start = Index(at);
    const std::size_t length = Index(seconds);
    for (std::size_t i = 0; i < length && start + i < s.size(); ++i)
    {
        const double left = 1.0 - static_cast<double>(i) / length;
        const double rise = std::min(1.0, static_cast<double>(i) / (0.00036 * kRate));
        s[start + i] += static_cast<float>(amp * rise * left * left * filter.Process(noise.Next(), cutoffHz));
    }
}

void AddGlide(Signal& s, double at, double seconds, double fromHz, double toHz, double amp, Wave wave,
              const std::function<double(double)>& envelope, double vibratoHz, double vibratoDepth)
{
    const std::size_t start = Index(at);
    const std::size_t length = Index(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < length && start + i < s.size(); ++i)
    {
        const double u = static_cast<double>(i) / length;
        const double t = static_cast<double>(i) / kRate;
        const double hz =
            fromHz * std::pow(toHz / fromHz, u) * (1.0 + vibratoDepth * std::sin(2.0 * kPi * vibratoHz * t));
        // Phase is summed in cycles because the pitch moves: hz * t would apply the current pitch
        // to all the time already played.
        phase += hz / kRate;
        double value = 0.0;
        // The triangle sums harmonics 1, 3, 5 and 7 with alternating signs; at 3000 Hz the
        // seventh, 21000 Hz, is left out to avoid aliasing.
        if (wave == Wave::Sine)
            value = std::sin(2.0 * kPi * phase);
        else
            for (int n = 1, sign = 1; n <= 7; n += 2, sign = -sign)
                if (hz * n < kRate * 0.45) value += sign * std::sin(2.0 * kPi * phase * n) / (n * n);
        s[start + i] += static_cast<float>(amp * envelope(u) * value);
    }
}

void Mix(Signal& s, double at, const Signal& part, double gain, bool wrap)
{
    if (s.empty()) return;
    const std::size_t start = Index(at);
    for (std::size_t i = 0; i < part.size(); ++i)
    {
        std::size_t j = start + i;
        if (j >= s.size())
        {
            if (!wrap) break;
            // In a 100-sample signal, position 105 lands on 5; a part longer than the signal goes
            // round again.
            j %= s.size();
        }
        s[j] += static_cast<float>(gain * part[i]);
    }
}

namespace
{
platform::AudioClip Round(const Signal& s, double scale)
{
    platform::AudioClip clip;
    clip.sampleRate = kRate;
    clip.samples.reserve(s.size());
    for (float x : s)
        clip.samples.push_back(static_cast<short>(std::lround(std::clamp(x * scale, -1.0, 1.0) * 32767.0)));
    clip.seconds = static_cast<float>(static_cast<double>(s.size()) / kRate);
    return clip;
}

// Scales to the loudness asked for. Loudness follows gain exactly, so one measure at a
// known scale gives the gain.
std::optional<platform::AudioClip> Scaled(const Signal& s, double loudness)
{
    float loudest = 0.0f;
    for (float x : s)
        loudest = std::max(loudest, std::abs(x));
    // Silence has no peak to divide by, so it skips the measuring.
    if (loudest == 0.0f) return Round(s, 0.0);
    // The trial copy peaks at 0.5, so clamping cannot distort the measurement. If it measures -26
    // dB and -20 is asked for, the gain is probe * 10^(6/20), about twice the probe.
    const double probe = 0.5 / loudest;
    const double gain = probe * std::pow(10.0, (loudness - platform::ActiveLoudness(Round(s, probe))) / 20.0);
    if (loudest * gain > kCeiling)
    {
        std::cerr << "soundgen: at " << loudness << " dB the sound would peak at " << loudest * gain
                  << ", above " << kCeiling << "\n";
        return std::nullopt;
    }
    return Round(s, gain);
}
} // namespace

std::optional<platform::AudioClip> FinishEffect(Signal s, double loudness, double fadeOutSeconds)
{
    const std::size_t fadeIn = std::min(s.size(), Index(0.002));
    const std::size_t fadeOut = std::min(s.size(), Index(fadeOutSeconds));
    for (std::size_t i = 0; i < fadeIn; ++i)
        s[i] *= static_cast<float>(static_cast<double>(i) / fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
    {
        // A one-sample fade would otherwise divide by zero.
        const double u =
            static_cast<double>(i) / std::max<std::size_t>(1, fadeOut - 1); // 0 .. 1 at the last sample
        s[s.size() - fadeOut + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * u));
    }
    return Scaled(s, loudness);
}

std::optional<platform::AudioClip> FinishLoop(Signal s, double loudness)
{
    return Scaled(s, loudness);
}

} // namespace soundgen
