#include "tools/soundgen/Sounds.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen
{

namespace
{
using platform::AudioClip;
using Effect = std::optional<AudioClip>;

// Every effect's loudness (platform::ActiveLoudness), so that none stands out; the sounds of
// every tap sit a little under the rest.
constexpr double kLoudness = -17.0;
constexpr double kTapLoudness = -18.5;

// Rises over the first `attack` of the span, holds, and falls over its last `release`.
std::function<double(double)> Swell(double attack, double release)
{
    return [=](double u)
    {
        const double in = attack > 0 ? std::min(1.0, u / attack) : 1.0;
        const double out = release > 0 ? std::min(1.0, (1.0 - u) / release) : 1.0;
        return std::sin(0.5 * kPi * in) * std::sin(0.5 * kPi * out);
    };
}

// A ratchet: quick clicks, each a little higher and closer than the last, over a faint rising tone.
Effect ScrewUp()
{
    Signal s = Silence(0.30);
    const double times[] = {0.0, 0.048, 0.092, 0.132, 0.168, 0.2};
    for (int k = 0; k < 6; ++k)
    {
        const double hz = 1700.0 * std::pow(1.12, k);
        const double amp = 0.55 + 0.08 * k;
        AddClick(s, times[k], 0.004, amp, 7000.0, 11u + k);
        AddTone(s, times[k], hz, amp * 0.8, 0.007);
        AddTone(s, times[k], hz * 0.5, amp * 0.4, 0.012);
    }
    AddGlide(s, 0.0, 0.26, 500.0, 1300.0, 0.12, Wave::Sine, Swell(0.4, 0.4));
    return FinishEffect(std::move(s), kTapLoudness, 0.04);
}

// A soft thunk: a low tone that drops in pitch, with a dull click and a small metal tick. The
// knock above the thunk keeps it audible on a phone's small speaker.
Effect ScrewDown()
{
    Signal s = Silence(0.22);
    AddGlide(s, 0.0, 0.16, 230.0, 115.0, 1.0, Wave::Sine, [](double u) { return std::exp(-u * 4.0); });
    AddGlide(s, 0.0, 0.08, 640.0, 420.0, 0.35, Wave::Sine, [](double u) { return std::exp(-u * 5.0); });
    AddClick(s, 0.0, 0.006, 0.6, 1800.0, 21u);
    AddTone(s, 0.002, 1500.0, 0.25, 0.008);
    return FinishEffect(std::move(s), kTapLoudness, 0.05);
}

// A light tap: a short bright tone and a tiny click.
Effect Tap()
{
    Signal s = Silence(0.09);
    AddTone(s, 0.0, 1400.0, 1.0, 0.012);
    AddTone(s, 0.0, 2800.0, 0.3, 0.006);
    AddClick(s, 0.0, 0.002, 0.4, 4000.0, 31u);
    return FinishEffect(std::move(s), kTapLoudness, 0.03);
}

// A bright major chime: C E G C rising, then the chord rings out with a sparkle on top.
Effect Win()
{
    Signal s = Silence(1.0);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k)
        AddStrike(s, 0.085 * k, NoteHz(arpeggio[k]), 0.6,
                  {{1.0, 1.0, 0.3}, {2.0, 0.3, 0.15}, {3.0, 0.1, 0.08}});
    for (int note : {84, 88, 91})
        AddStrike(s, 0.36, NoteHz(note), 0.45,
                  {{1.0, 1.0, 0.45}, {1.003, 0.5, 0.5}, {2.0, 0.25, 0.2}, {3.0, 0.08, 0.1}});
    for (int k = 0; k < 5; ++k)
        AddTone(s, 0.38 + 0.05 * k, NoteHz(96 + (k % 3) * 4), 0.12, 0.08);
    return FinishEffect(std::move(s), kLoudness, 0.12);
}

// A falling sad tone: A, F, then D sinking away with a slow wobble.
Effect Lose()
{
    Signal s = Silence(0.95);
    AddGlide(s, 0.0, 0.18, NoteHz(69), NoteHz(69) * 0.985, 0.8, Wave::Triangle, Swell(0.08, 0.25));
    AddGlide(s, 0.19, 0.18, NoteHz(65), NoteHz(65) * 0.985, 0.8, Wave::Triangle, Swell(0.08, 0.25));
    AddGlide(s, 0.38, 0.57, NoteHz(62), NoteHz(57), 0.85, Wave::Triangle, Swell(0.06, 0.5), 5.0, 0.012);
    return FinishEffect(std::move(s), kLoudness, 0.08);
}

// A wrench clank: a struck metal bar, then a smaller second knock as it settles.
Effect AddSlot()
{
    Signal s = Silence(0.5);
    const std::initializer_list<Mode> bar = {
        {1.0, 1.0, 0.16}, {2.756, 0.6, 0.09}, {5.404, 0.35, 0.05}, {8.933, 0.2, 0.03}};
    AddStrike(s, 0.0, 520.0, 0.8, bar);
    AddClick(s, 0.0, 0.008, 0.8, 5000.0, 41u);
    AddStrike(s, 0.11, 610.0, 0.4, bar);
    AddClick(s, 0.11, 0.006, 0.4, 5000.0, 42u);
    return FinishEffect(std::move(s), kLoudness, 0.1);
}

// A sparkle sweep: quick glints climbing two octaves over a soft rising whistle.
Effect Recolor()
{
    Signal s = Silence(0.65);
    Noise jitter(51u);
    for (int k = 0; k < 14; ++k)
    {
        const double hz = 1200.0 * std::pow(2.0, 2.0 * k / 13.0) * (1.0 + 0.05 * jitter.Next());
        AddTone(s, 0.032 * k, hz, 0.45 + 0.1 * jitter.Next(), 0.04);
    }
    AddGlide(s, 0.0, 0.5, 500.0, 2000.0, 0.2, Wave::Sine, Swell(0.3, 0.5));
    return FinishEffect(std::move(s), kLoudness, 0.1);
}

// A magnetic hum that swells and rises, cut off by an electric zap.
Effect Magnet()
{
    Signal s = Silence(0.6);
    AddGlide(s, 0.0, 0.36, 110.0, 135.0, 0.5, Wave::Triangle,
             [](double u)
             { return std::sin(0.5 * kPi * u) * (0.75 + 0.25 * std::sin(2.0 * kPi * 12.0 * u * 0.36)); });
    AddGlide(s, 0.0, 0.36, 220.0, 270.0, 0.3, Wave::Sine, Swell(0.9, 0.05));
    AddGlide(s, 0.0, 0.36, 440.0, 540.0, 0.15, Wave::Sine, Swell(0.9, 0.05)); // heard on small speakers
    AddGlide(
        s, 0.33, 0.2, 2400.0, 220.0, 0.55, Wave::Sine, [](double u) { return std::exp(-u * 3.0); }, 90.0,
        0.08);
    Noise noise(61u);
    BandPass band;
    const std::size_t start = static_cast<std::size_t>(0.33 * kRate);
    for (std::size_t i = 0; start + i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        s[start + i] +=
            static_cast<float>(0.4 * std::exp(-t / 0.05) *
                               band.Process(noise.Next(), std::max(300.0, 3000.0 - 9000.0 * t), 2.0));
    }
    return FinishEffect(std::move(s), kLoudness, 0.08);
}

// A wooden lid clacking shut, with a light bounce.
Effect Lid()
{
    Signal s = Silence(0.2);
    const std::initializer_list<Mode> wood = {{1.0, 1.0, 0.035}, {2.3, 0.5, 0.014}, {3.9, 0.25, 0.007}};
    AddStrike(s, 0.0, 950.0, 1.0, wood);
    AddClick(s, 0.0, 0.004, 0.4, 3500.0, 71u);
    AddStrike(s, 0.045, 1000.0, 0.35, wood);
    AddClick(s, 0.045, 0.003, 0.25, 3500.0, 72u);
    return FinishEffect(std::move(s), kLoudness, 0.05);
}

// A whoosh: noise through a band that sweeps up, swelling and fading.
Effect BoxFly()
{
    Signal s = Silence(0.55);
    Noise noise(81u);
    BandPass band;
    LowPass body;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double u = static_cast<double>(i) / s.size();
        const double swell = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2.0);
        const float x = noise.Next();
        s[i] = static_cast<float>(
            swell * (band.Process(x, 350.0 * std::pow(8.0, u), 1.6) + 0.15 * body.Process(x, 600.0)));
    }
    return FinishEffect(std::move(s), kLoudness, 0.06);
}

// A power-up: a rising arpeggio over a climbing tone, ending on a held, wobbling note.
Effect Buster()
{
    Signal s = Silence(0.7);
    const int notes[] = {60, 64, 67, 72, 76, 79};
    for (int k = 0; k < 6; ++k)
        AddGlide(s, 0.055 * k, 0.09, NoteHz(notes[k]), NoteHz(notes[k]), 0.45, Wave::Triangle,
                 Swell(0.1, 0.5));
    AddGlide(s, 0.0, 0.34, 300.0, 1200.0, 0.2, Wave::Sine, Swell(0.2, 0.1), 18.0, 0.02);
    AddGlide(s, 0.33, 0.37, NoteHz(84), NoteHz(84), 0.5, Wave::Triangle, Swell(0.05, 0.7), 7.0, 0.01);
    return FinishEffect(std::move(s), kLoudness, 0.08);
}

// A shimmer: high glints that come in one after another and tremble as they fade.
Effect Shine()
{
    Signal s = Silence(0.8);
    const double hz[] = {2637.0, 3136.0, 3520.0, 3951.0, 4699.0, 5274.0};
    for (int k = 0; k < 6; ++k)
    {
        const double at = 0.045 * k;
        const double trembleHz = 9.0 + 1.3 * k;
        AddGlide(s, at, 0.8 - at, hz[k], hz[k], 0.3, Wave::Sine,
                 [=](double u)
                 {
                     const double t = u * (0.8 - at);
                     return std::min(1.0, t / 0.03) * std::exp(-t / 0.22) *
                            (0.7 + 0.3 * std::sin(2.0 * kPi * trembleHz * t));
                 });
    }
    return FinishEffect(std::move(s), kLoudness, 0.15);
}

// A tick: a very short high tone.
Effect Counter()
{
    Signal s = Silence(0.05);
    AddTone(s, 0.0, 2600.0, 1.0, 0.005);
    AddTone(s, 0.0, 5200.0, 0.3, 0.003);
    AddClick(s, 0.0, 0.0015, 0.3, 6000.0, 91u);
    return FinishEffect(std::move(s), kLoudness, 0.015);
}

// A pop: a tone that drops fast in pitch, with a small click.
Effect Pap()
{
    Signal s = Silence(0.12);
    AddGlide(s, 0.0, 0.1, 1100.0, 240.0, 1.0, Wave::Sine, [](double u) { return std::exp(-u * 4.0); });
    AddClick(s, 0.0, 0.003, 0.4, 5000.0, 101u);
    return FinishEffect(std::move(s), kLoudness, 0.03);
}

// A puff: a burst of noise that darkens as it dies, over a soft low thump.
Effect Poof()
{
    Signal s = Silence(0.4);
    Noise noise(111u);
    LowPass first;
    LowPass second;
    LowPass rumble; // taken out, so the burst has no offset
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double cutoff = 400.0 + 2600.0 * std::exp(-t / 0.06);
        const double envelope = std::min(1.0, t / 0.012) * std::exp(-t / 0.09);
        const float x = noise.Next();
        const float bright = x - rumble.Process(x, 60.0);
        s[i] = static_cast<float>(envelope * second.Process(first.Process(bright, cutoff), cutoff));
    }
    AddTone(s, 0.0, 90.0, 0.15, 0.04, 0.004);
    return FinishEffect(std::move(s), kLoudness, 0.08);
}

// Coins: a bright two-note ding, then a handful of small coins jingling down.
Effect Money()
{
    Signal s = Silence(0.65);
    const std::initializer_list<Mode> bell = {{1.0, 1.0, 0.22}, {2.0, 0.3, 0.1}, {3.0, 0.12, 0.05}};
    AddStrike(s, 0.0, NoteHz(83), 0.5, bell);
    AddStrike(s, 0.075, NoteHz(88), 0.6, bell);
    const std::initializer_list<Mode> coin = {
        {1.0, 1.0, 0.06}, {1.59, 0.6, 0.045}, {2.14, 0.45, 0.035}, {2.65, 0.3, 0.025}};
    Noise jitter(121u);
    const double times[] = {0.12, 0.17, 0.215, 0.27, 0.31, 0.37, 0.44};
    for (int k = 0; k < 7; ++k)
        AddStrike(s, times[k], 2300.0 + 450.0 * jitter.Next(), 0.35 * (1.0 - 0.09 * k), coin);
    return FinishEffect(std::move(s), kLoudness, 0.1);
}

} // namespace

namespace
{
using Recipe = Effect (*)();

Recipe RecipeFor(std::string_view type)
{
    static const std::pair<std::string_view, Recipe> recipes[] = {
        {"ScrewUp", ScrewUp}, {"ScrewDown", ScrewDown},
        {"Tap", Tap},         {"Win", Win},
        {"Lose", Lose},       {"AddSlot", AddSlot},
        {"Recolor", Recolor}, {"Magnet", Magnet},
        {"Lid", Lid},         {"BoxFly", BoxFly},
        {"Buster", Buster},   {"Shine", Shine},
        {"Counter", Counter}, {"Pap", Pap},
        {"Poof", Poof},       {"Money", Money}};
    for (const auto& [name, make] : recipes)
        if (name == type) return make;
    return nullptr;
}
} // namespace

bool HasEffect(std::string_view type)
{
    return RecipeFor(type) != nullptr;
}

std::optional<AudioClip> MakeEffect(std::string_view type)
{
    const Recipe make = RecipeFor(type);
    return make ? make() : std::nullopt;
}

} // namespace soundgen
