/*
 * Measures a clip's loudness, peak, offset and RMS from its in-memory samples, scaled to -1 to 1.
 * Loudness runs the samples through two filters, splits them into short overlapping blocks and
 * averages the power of the blocks that pass two gates. A clip whose samples still lie in its file
 * measures as empty.
 */
#include "platform/audio/ClipMeasure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform
{

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kSilence = -70.0;

double Level(short s)
{
    return s / 32768.0;
}

double Db(double power)
{
    // Zero power has no logarithm, so it reads -1000. A power of 1 gives 0 dB and 0.25 about -6.
    return power > 0.0 ? 10.0 * std::log10(power) : -1000.0;
}

// One biquad section, direct form I.
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double Process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The history shifts oldest first; writing x1 before x2 would lose a sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting curve, designed for any sample rate from their analogue
// definitions (at 48 kHz they give the published coefficients).
std::vector<double> KWeighted(const AudioClip& clip)
{
    const double rate = clip.sampleRate;
    // The tangent bends the analogue corner frequency so that it lands in the right place at this
    // sample rate. Dividing by a0 below scales the sections for Process, which assumes a leading
    // coefficient of 1.
    double k = std::tan(kPi * 1681.974450955533 / rate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    // The numerator stays 1, -2, 1 without the division by a0, as in the published filter; the
    // small gain this leaves is part of the curve.
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};
    std::vector<double> out;
    out.reserve(clip.samples.size());
    for (short s : clip.samples)
        out.push_back(highPass.Process(shelf.Process(Level(s))));
    return out;
}

// The loudness of a mean power of K-weighted samples.
double Loudness(double power)
{
    // The offset cancels the gain the weighting has near 1 kHz.
    return -0.691 + Db(power);
}
} // namespace

double ActiveLoudness(const AudioClip& clip)
{
    const std::vector<double> weighted = KWeighted(clip);
    if (weighted.empty()) return kSilence;
    // Blocks last 50 ms and start every 10 ms: 2205 and 441 samples at 44100 Hz. A shorter clip is
    // measured as a single block.
    const std::size_t block = std::min(weighted.size(), static_cast<std::size_t>(0.05 * clip.sampleRate));
    const std::size_t hop = std::max<std::size_t>(1, static_cast<std::size_t>(0.01 * clip.sampleRate));
    std::vector<double> powers;
    for (std::size_t at = 0; at + block <= weighted.size(); at += hop)
    {
        double sum = 0.0;
        for (std::size_t i = at; i < at + block; ++i)
            sum += weighted[i] * weighted[i];
        if (const double power = sum / block; Loudness(power) > kSilence) powers.push_back(power);
    }
    const auto mean = [](const std::vector<double>& values)
    {
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return values.empty() ? 0.0 : sum / values.size();
    };
    if (powers.empty()) return kSilence;
    // The second gate lies 10 dB below the mean power of the blocks left. With blocks at -20 and
    // -40 the mean is about -23 and the gate -33, so only the first counts and the result is -20.
    const double gate = Loudness(mean(powers)) - 10.0;
    std::vector<double> loud;
    for (double p : powers)
        if (Loudness(p) > gate) loud.push_back(p);
    return Loudness(mean(loud));
}

double PeakDb(const AudioClip& clip)
{
    double peak = 0.0;
    for (short s : clip.samples)
        peak = std::max(peak, std::abs(Level(s)));
    // Db expects a power, so an amplitude is doubled: a peak of 0.5 gives about -6 dB. Silence
    // reads -2000 here, against -1000 in RmsDb.
    return 2.0 * Db(peak);
}

double DcOffset(const AudioClip& clip)
{
    double sum = 0.0;
    for (short s : clip.samples)
        sum += Level(s);
    return clip.samples.empty() ? 0.0 : sum / clip.samples.size();
}

double RmsDb(const AudioClip& clip)
{
    double sum = 0.0;
    for (short s : clip.samples)
        sum += Level(s) * Level(s);
    return clip.samples.empty() ? -1000.0 : Db(sum / clip.samples.size());
}

} // namespace platform
