/*
 * Turns a clip's 16-bit samples into one printed row of figures and, for loops, two further lines
 * about the seam and the course of the loudness. A windowed Fourier transform supplies the
 * spectral centre and the band shares, while the clip measuring functions in platform supply
 * loudness, RMS, peak and offset. Samples are scaled to fractions of full scale before any
 * arithmetic here. The header and the row format are separate strings whose column widths must be
 * changed together.
 */
#include "tools/soundgen/Report.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <ostream>
#include <vector>

#include "platform/audio/ClipMeasure.h"

namespace soundgen
{

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Dividing by 32768 maps -32768 to exactly -1.0, while 32767 lands just below 1.0.
double Level(short s)
{
    return s / 32768.0;
}

// In-place radix-2 transform; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order, which the butterflies below rely on to work in place.
    // j counts upwards with its carry running from the top bit down: for n = 8 it goes 4, 2, 6 as
    // i goes 1, 2, 3. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / length);
        for (std::size_t i = 0; i < n; i += length)
        {
            // The twiddle factor restarts at 1 for each block, so rounding error from the repeated
            // multiplication builds up over half a block at most.
            std::complex<double> w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
            }
        }
    }
}

// The power spectrum summed over Hann-windowed frames of 4096 samples (the whole clip, zero-padded,
// when it is shorter); bin k is k * rate / 4096 Hz.
std::vector<double> Spectrum(const platform::AudioClip& clip)
{
    constexpr std::size_t n = 4096;
    std::vector<double> power(n / 2, 0.0);
    // Frames overlap by half. The at == 0 test lets a short clip through for one padded frame;
    // after that only full frames count, so 5000 samples give a single frame.
    for (std::size_t at = 0; at == 0 || at + n <= clip.samples.size(); at += n / 2)
    {
        std::vector<std::complex<double>> frame(n);
        for (std::size_t i = 0; i < n && at + i < clip.samples.size(); ++i)
            frame[i] = Level(clip.samples[at + i]) * (0.5 - 0.5 * std::cos(2.0 * kPi * i / (n - 1)));
        Fft(frame);
        // Real input gives a mirrored spectrum, so the lower half is enough. The sums are not
        // divided by the number of frames, which suits callers that use only ratios.
        for (std::size_t k = 0; k < n / 2; ++k)
            power[k] += std::norm(frame[k]);
    }
    return power;
}

double RmsOf(const platform::AudioClip& clip, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += Level(clip.samples[i]) * Level(clip.samples[i]);
    // The range excludes `to`, and an empty one yields 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

double Db(double amplitude)
{
    // Zero has no logarithm, so silence is shown as -120; an amplitude of 0.5 gives about -6.0.
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -120.0;
}
} // namespace

void ReportHeader(std::ostream& out)
{
    out << "clip              secs   rate  loud   rms   peak clip    dc  centre  <150  -1k  -4k  >4k  ends\n";
}

void Report(std::ostream& out, const std::string& label, const platform::AudioClip& clip, bool loop)
{
    const std::vector<double> power = Spectrum(clip);
    const double binHz = clip.sampleRate / 4096.0;
    double total = 0.0, weighted = 0.0, bands[4] = {};
    // Starts at bin 1 because bin 0 holds the constant offset, which has its own column and would
    // distort the shares.
    for (std::size_t k = 1; k < power.size(); ++k)
    {
        const double hz = k * binHz;
        total += power[k];
        weighted += power[k] * hz;
        bands[hz < 150 ? 0 : hz < 1000 ? 1 : hz < 4000 ? 2 : 3] += power[k];
    }
    int clipped = 0;
    for (short s : clip.samples)
        clipped += s >= 32767 || s <= -32767;
    const double first = clip.samples.empty() ? 0.0 : Level(clip.samples.front());
    const double last = clip.samples.empty() ? 0.0 : Level(clip.samples.back());

    char line[256];
    std::snprintf(
        line, sizeof line,
        "%-16s %6.2f %6d %5.1f %5.1f %6.1f %4d %+5.4f %6.0f %4.0f%% %3.0f%% %3.0f%% %3.0f%%  %.3f %.3f\n",
        label.c_str(), clip.seconds, clip.sampleRate, platform::ActiveLoudness(clip), platform::RmsDb(clip),
        platform::PeakDb(clip), clipped, platform::DcOffset(clip), total > 0 ? weighted / total : 0.0,
        100 * bands[0] / total, 100 * bands[1] / total, 100 * bands[2] / total, 100 * bands[3] / total, first,
        last);
    out << line;
    if (!loop || clip.samples.size() < 2) return;

    // Across the seam the step from the last sample to the first should look like any other step,
    // and the level on either side of it should match.
    std::vector<double> steps;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        steps.push_back(std::abs(Level(clip.samples[i]) - Level(clip.samples[i - 1])));
    std::sort(steps.begin(), steps.end());
    const double seamStep = std::abs(first - last);
    const std::size_t half = static_cast<std::size_t>(0.5 * clip.sampleRate);
    const std::size_t n = clip.samples.size();
    std::snprintf(line, sizeof line,
                  "  loop seam: step %.4f (median step %.4f, 99.9th percentile %.4f); last 0.5 s %.1f dB, "
                  "first 0.5 s %.1f dB\n",
                  seamStep, steps[steps.size() / 2], steps[steps.size() * 999 / 1000],
                  Db(RmsOf(clip, n - half, n)), Db(RmsOf(clip, 0, half)));
    out << line;

    // How the level moves through the loop, an eighth of it at a time.
    out << "  loudness by eighths:";
    for (int part = 0; part < 8; ++part)
    {
        platform::AudioClip piece;
        piece.sampleRate = clip.sampleRate;
        piece.samples.assign(clip.samples.begin() + static_cast<std::ptrdiff_t>(n * part / 8),
                             clip.samples.begin() + static_cast<std::ptrdiff_t>(n * (part + 1) / 8));
        std::snprintf(line, sizeof line, " %.1f", platform::ActiveLoudness(piece));
        out << line;
    }
    out << '\n';
}

} // namespace soundgen
