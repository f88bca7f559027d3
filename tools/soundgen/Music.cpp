// The music loop: 32 bars of 4/4 at 120 beats a minute (64 s) in C major, in four phrases of
// eight bars, A A' B A'':
//   A    the tune on a marimba over a bouncing bass, broken chords and a soft shaker;
//   A'   the tune varied, with a bell an octave above it, a soft kick and snap joining in;
//   B    a contrasting middle: a flute over held chords and a calmer bass, ending in a fill;
//   A''  the tune once more with a bell voice under it and the busiest bass and chords.
// Every tail that runs past the end continues at the start, and the room's echo is taken from a
// second time round the loop, so the end runs into the start without a seam.

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace soundgen
{

namespace
{
constexpr double kBeat = 0.5;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 32;
constexpr int kPhraseBars = 8;
/// The music sits under the effects; the sound table's volume lowers it further.
constexpr double kMusicLoudness = -19.0;

enum Phrase
{
    A,
    AVaried,
    B,
    ALast
};

// One chord per bar, or two (half a bar each).
const char* const kChords[kBars] = {"C", "Em", "F",  "G",  "Am", "F", "D7",    "G",     //
                                    "C", "Em", "F",  "G",  "Am", "F", "G7",    "C",     //
                                    "F", "G",  "Em", "Am", "Dm", "G", "Em A7", "Dm G7", //
                                    "C", "Em", "F",  "G",  "Am", "F", "G7",    "C G7"};

// The tune, bar by bar: a note and its length in beats, then the next.
const char* const kTune[kBars] = {"E5 .5 G5 .5 C6 1 B5 .5 A5 .5 G5 1",
                                  "G5 .5 E5 .5 B4 1 E5 1.5 G5 .5",
                                  "A5 1 F5 .5 A5 .5 C6 1 A5 1",
                                  "G5 1.5 D5 .5 G5 .5 A5 .5 B5 1",
                                  "C6 1 B5 .5 A5 .5 E5 1 A5 1",
                                  "F5 .5 G5 .5 A5 1 C6 1 A5 1",
                                  "F#5 1 A5 .5 F#5 .5 D5 1 C6 1",
                                  "B5 2 A5 .5 G5 .5 D5 1",

                                  "E5 .5 G5 .5 C6 1 D6 .5 C6 .5 G5 1",
                                  "G5 .5 E5 .5 B4 1 E5 1 G5 .5 B5 .5",
                                  "C6 1 A5 .5 C6 .5 F6 1 C6 1",
                                  "D6 1.5 B5 .5 G5 1 B5 .5 D6 .5",
                                  "E6 1 D6 .5 C6 .5 A5 1 E5 1",
                                  "F5 .5 G5 .5 A5 1 D6 1 C6 1",
                                  "B5 1 D6 .5 B5 .5 G5 1 F5 1",
                                  "E5 1 D5 .5 C5 2.5",

                                  "A5 1.5 G5 .5 F5 1 C5 1",
                                  "D5 1.5 E5 .5 F5 1 G5 1",
                                  "B5 1.5 A5 .5 G5 1 E5 1",
                                  "A5 2.5 G5 .5 A5 .5 B5 .5",
                                  "C6 1.5 A5 .5 F5 1 D5 1",
                                  "B4 1 D5 .5 G5 .5 B5 1 D6 1",
                                  "C6 1 B5 1 C#6 1 A5 1",
                                  "D6 1 A5 1 B5 1 G5 .5 F5 .5",

                                  "E5 .5 G5 .5 C6 1 B5 .5 A5 .5 G5 1",
                                  "G5 .5 E5 .5 B4 1 E5 1 G5 .5 B5 .5",
                                  "A5 1 F5 .5 A5 .5 C6 .5 D6 .5 C6 .5 A5 .5",
                                  "G5 1.5 D5 .5 G5 .5 A5 .5 B5 .5 D6 .5",
                                  "E6 1 D6 .5 C6 .5 B5 .5 A5 .5 E5 1",
                                  "F5 .5 G5 .5 A5 1 C6 .5 D6 .5 C6 1",
                                  "B5 1 D6 .5 B5 .5 G5 .5 A5 .5 B5 1",
                                  "C6 1.5 G5 .5 E5 1 D5 1"};

struct Chord
{
    int root = 0;               ///< pitch class, C = 0
    std::vector<int> intervals; ///< above the root, in semitones

    bool Has(int midi) const
    {
        for (int i : intervals)
            if ((root + i) % 12 == ((midi % 12) + 12) % 12) return true;
        return false;
    }
};

struct TuneNote
{
    double beat; ///< from the start of the loop
    int midi;
    double beats;
};

// "C", "F#", "Bb" at the start of `name`; the rest of the name in `rest`.
std::optional<int> PitchClass(const std::string& name, std::size_t& rest)
{
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int pc = letters[name[0] - 'A'];
    rest = 1;
    if (name.size() > 1 && (name[1] == '#' || name[1] == 'b'))
    {
        pc += name[1] == '#' ? 1 : -1;
        rest = 2;
    }
    return (pc + 12) % 12;
}

std::optional<Chord> ChordNamed(const std::string& name)
{
    std::size_t rest = 0;
    const auto root = PitchClass(name, rest);
    const std::string kind = root ? name.substr(rest) : std::string("?");
    if (kind == "") return Chord{*root, {0, 4, 7}};
    if (kind == "m") return Chord{*root, {0, 3, 7}};
    if (kind == "7") return Chord{*root, {0, 4, 7, 10}};
    return std::nullopt;
}

// "E5" (octave 4 starts at middle C, MIDI 60).
std::optional<int> NoteNamed(const std::string& name)
{
    std::size_t rest = 0;
    const auto pc = PitchClass(name, rest);
    if (!pc || rest + 1 != name.size() || name[rest] < '0' || name[rest] > '8') return std::nullopt;
    return 12 * (name[rest] - '0' + 1) + *pc;
}

struct Score
{
    /// Per bar, its chords (one or two).
    std::vector<std::vector<Chord>> chords;
    std::vector<TuneNote> tune;

    const Chord& ChordAt(double beat) const
    {
        const int bar = static_cast<int>(beat / kBeatsPerBar);
        const std::vector<Chord>& inBar = chords[static_cast<std::size_t>(bar % kBars)];
        const double within = beat - bar * kBeatsPerBar;
        return inBar.size() > 1 && within >= kBeatsPerBar / 2.0 ? inBar[1] : inBar[0];
    }
};

std::optional<Score> ReadScore()
{
    Score score;
    for (int bar = 0; bar < kBars; ++bar)
    {
        std::istringstream chords(kChords[bar]);
        std::vector<Chord> inBar;
        for (std::string name; chords >> name;)
        {
            const auto chord = ChordNamed(name);
            if (!chord)
            {
                std::cerr << "soundgen: music bar " << bar + 1 << ": unknown chord " << name << '\n';
                return std::nullopt;
            }
            inBar.push_back(*chord);
        }
        if (inBar.empty() || inBar.size() > 2)
        {
            std::cerr << "soundgen: music bar " << bar + 1 << ": expected one or two chords\n";
            return std::nullopt;
        }
        score.chords.push_back(inBar);

        std::istringstream tune(kTune[bar]);
        double at = 0.0;
        std::string name;
        double beats = 0.0;
        while (tune >> name >> beats)
        {
            const auto midi = NoteNamed(name);
            if (!midi || beats <= 0.0)
            {
                std::cerr << "soundgen: music bar " << bar + 1 << ": bad note " << name << '\n';
                return std::nullopt;
            }
            score.tune.push_back({bar * kBeatsPerBar + at, *midi, beats});
            at += beats;
        }
        if (std::abs(at - kBeatsPerBar) > 1e-9)
        {
            std::cerr << "soundgen: music bar " << bar + 1 << ": the tune lasts " << at << " beats, expected "
                      << kBeatsPerBar << '\n';
            return std::nullopt;
        }
    }
    return score;
}

double Seconds(double beat)
{
    return beat * kBeat;
}

// A struck note of `seconds` that then fades out over `release`, its attack softened over `attack`.
Signal Note(double hz, double seconds, double release, double attack, std::initializer_list<Mode> modes)
{
    Signal s = Silence(seconds + release);
    AddStrike(s, 0.0, hz, 1.0, modes);
    const std::size_t hold = static_cast<std::size_t>(attack * kRate);
    for (std::size_t i = 0; i < hold && i < s.size(); ++i)
        s[i] *= static_cast<float>(std::sin(0.5 * kPi * i / hold));
    const std::size_t end = s.size();
    const std::size_t fade = static_cast<std::size_t>(release * kRate);
    for (std::size_t i = 0; i < fade; ++i)
        s[end - fade + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * i / fade));
    return s;
}

// The instruments. Each adds one note at `beat` to the loop (wrapping past its end).
class Band
{
public:
    explicit Band(Signal& loop) : loop_(loop) {}

    void Marimba(double beat, int midi, double beats, double gain)
    {
        Signal note = Note(NoteHz(midi), Seconds(beats) + 0.25, 0.12, 0.002,
                           {{1.0, 1.0, 0.42}, {3.9, 0.22, 0.05}, {9.2, 0.04, 0.015}});
        AddClick(note, 0.0, 0.003, 0.25, 2500.0, Seed());
        Mix(loop_, Seconds(beat), note, gain * Humanised(0.06), true);
    }
    void Bell(double beat, int midi, double beats, double gain)
    {
        const Signal note = Note(NoteHz(midi), Seconds(beats) + 0.5, 0.3, 0.001,
                                 {{1.0, 1.0, 0.8}, {2.76, 0.25, 0.25}, {5.4, 0.08, 0.1}, {8.93, 0.03, 0.05}});
        Mix(loop_, Seconds(beat), note, gain, true);
    }
    void Flute(double beat, int midi, double beats, double gain)
    {
        const double hz = NoteHz(midi);
        const double seconds = Seconds(beats) - 0.02;
        constexpr double release = 0.12;
        Signal note = Silence(seconds + release);
        Noise breath(Seed());
        BandPass band;
        double phase = 0.0;
        for (std::size_t i = 0; i < note.size(); ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const double fade = t < seconds ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - seconds) / release);
            const double envelope = std::min(1.0, t / 0.06) * fade;
            const double vibrato =
                t > 0.25 ? 0.004 * std::min(1.0, (t - 0.25) / 0.3) * std::sin(2.0 * kPi * 5.0 * t) : 0.0;
            phase += hz * (1.0 + vibrato) / kRate;
            const double tone = std::sin(2.0 * kPi * phase) + 0.2 * std::sin(4.0 * kPi * phase) +
                                0.05 * std::sin(6.0 * kPi * phase);
            note[i] =
                static_cast<float>(envelope * (tone + 0.15 * band.Process(breath.Next(), 2.0 * hz, 2.0)));
        }
        Mix(loop_, Seconds(beat), note, gain, true);
    }
    void Keys(double beat, int midi, double gain)
    {
        const Signal note =
            Note(NoteHz(midi), 0.4, 0.1, 0.003, {{1.0, 1.0, 0.5}, {2.0, 0.25, 0.3}, {3.0, 0.06, 0.2}});
        Mix(loop_, Seconds(beat), note, gain * Humanised(0.1), true);
    }
    void Pad(double beat, int midi, double beats, double gain)
    {
        const double seconds = Seconds(beats);
        Signal note = Silence(seconds + 0.3);
        const auto swell = [&](double u)
        {
            const double t = u * (seconds + 0.3);
            return std::min(1.0, t / 0.3) *
                   (t < seconds ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - seconds) / 0.3));
        };
        for (double detune : {0.9977, 1.0023})
            AddGlide(note, 0.0, seconds + 0.3, NoteHz(midi) * detune, NoteHz(midi) * detune, 0.5,
                     Wave::Triangle, swell);
        Mix(loop_, Seconds(beat), note, gain, true);
    }
    void Bass(double beat, int midi, double beats, double gain)
    {
        const Signal note = Note(NoteHz(midi), Seconds(beats) - 0.03, 0.06, 0.006,
                                 {{1.0, 1.0, 0.6}, {2.0, 0.55, 0.35}, {3.0, 0.3, 0.2}, {4.0, 0.12, 0.12}});
        Mix(loop_, Seconds(beat), note, gain * Humanised(0.05), true);
    }
    void Kick(double beat, double gain)
    {
        Signal hit = Silence(0.2);
        AddGlide(hit, 0.0, 0.18, 140.0, 50.0, 1.0, Wave::Sine, [](double u) { return std::exp(-u * 5.0); });
        AddClick(hit, 0.0, 0.003, 0.2, 3000.0, Seed());
        Mix(loop_, Seconds(beat), hit, gain, true);
    }
    void Shaker(double beat, double gain)
    {
        Signal hit = Silence(0.09);
        Noise noise(Seed());
        LowPass low;
        for (std::size_t i = 0; i < hit.size(); ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            const float x = noise.Next();
            hit[i] = static_cast<float>(std::min(1.0, t / 0.004) * std::exp(-t / 0.025) *
                                        (x - low.Process(x, 5000.0)));
        }
        Mix(loop_, Seconds(beat), hit, gain * Humanised(0.15), true);
    }
    void Snap(double beat, double gain)
    {
        Signal hit = Silence(0.15);
        AddTone(hit, 0.0, 1800.0, 0.4, 0.012);
        Noise noise(Seed());
        BandPass band;
        for (std::size_t i = 0; i < hit.size(); ++i)
        {
            const double t = static_cast<double>(i) / kRate;
            hit[i] += static_cast<float>(std::min(1.0, t / 0.001) * std::exp(-t / 0.035) *
                                         band.Process(noise.Next(), 2200.0, 1.5));
        }
        Mix(loop_, Seconds(beat), hit, gain, true);
    }

private:
    // A fresh seed for every noisy note, the same on every run.
    std::uint32_t Seed() { return ++seed_ * 2654435761u; }
    // A gain near 1 that differs a little from note to note, as a player's touch would.
    double Humanised(double spread) { return 1.0 + spread * touch_.Next(); }

    Signal& loop_;
    std::uint32_t seed_ = 0;
    Noise touch_{977u};
};

Phrase PhraseOf(int bar)
{
    return static_cast<Phrase>(bar / kPhraseBars);
}

// The chord's notes from `lowest` up, within an octave, lowest first.
std::vector<int> Voicing(const Chord& chord, int lowest)
{
    std::vector<int> notes;
    for (int i : chord.intervals)
        notes.push_back(lowest + ((chord.root + i - lowest) % 12 + 12) % 12);
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The bass note of a chord's root, between E2 and D#3.
int BassRoot(const Chord& chord)
{
    return 40 + ((chord.root - 4) % 12 + 12) % 12;
}

// A note of C major one step from `target`, on the side `from` comes from: the bass walks into the next
// chord.
int Approach(int from, int target)
{
    static const bool inScale[12] = {true,  false, true,  false, true,  true,
                                     false, true,  false, true,  false, true};
    const int direction = target >= from ? -1 : 1;
    int note = target + direction;
    while (!inScale[(note % 12 + 12) % 12])
        note += direction;
    return note;
}

// The highest note of the chord a third to a sixth under `midi`, if any: a second voice that never clashes.
std::optional<int> VoiceUnder(const Chord& chord, int midi)
{
    for (int below = midi - 3; below >= midi - 9; --below)
        if (chord.Has(below)) return below;
    return std::nullopt;
}

void PlayTune(Band& band, const Score& score)
{
    for (const TuneNote& n : score.tune)
    {
        const int bar = static_cast<int>(n.beat / kBeatsPerBar);
        switch (PhraseOf(bar))
        {
        case A:
            band.Marimba(n.beat, n.midi, n.beats, 1.0);
            break;
        case AVaried:
            band.Marimba(n.beat, n.midi, n.beats, 0.9);
            band.Bell(n.beat, n.midi + 12, n.beats, 0.16);
            break;
        case B:
            band.Flute(n.beat, n.midi, n.beats, 0.75);
            break;
        case ALast:
            band.Marimba(n.beat, n.midi, n.beats, 1.0);
            if (const auto under = VoiceUnder(score.ChordAt(n.beat), n.midi))
                band.Bell(n.beat, *under, n.beats, 0.18);
            break;
        }
    }
}

void PlayBass(Band& band, const Score& score)
{
    constexpr double gain = 0.7;
    for (int bar = 0; bar < kBars; ++bar)
    {
        const double at = bar * kBeatsPerBar;
        const std::vector<Chord>& chords = score.chords[static_cast<std::size_t>(bar)];
        const int next = BassRoot(score.chords[static_cast<std::size_t>((bar + 1) % kBars)][0]);
        if (chords.size() == 2)
        {
            for (int half = 0; half < 2; ++half)
            {
                const int root = BassRoot(chords[static_cast<std::size_t>(half)]);
                band.Bass(at + 2 * half, root, 1, gain);
                band.Bass(at + 2 * half + 1, half == 0 ? root + 7 : Approach(root, next), 1, gain);
            }
            continue;
        }
        const int root = BassRoot(chords[0]);
        switch (PhraseOf(bar))
        {
        case A:
        case AVaried:
            band.Bass(at, root, 1.5, gain);
            band.Bass(at + 1.5, root + 7, 0.5, gain);
            band.Bass(at + 2, root + 12, 1, gain * 0.8);
            band.Bass(at + 3, Approach(root, next), 1, gain);
            break;
        case B:
            band.Bass(at, root, 2, gain);
            band.Bass(at + 2, root + 7, 1.5, gain * 0.9);
            band.Bass(at + 3.5, Approach(root, next), 0.5, gain * 0.8);
            break;
        case ALast:
            band.Bass(at, root, 1, gain);
            band.Bass(at + 1, root + 7, 1, gain);
            band.Bass(at + 2, root + 12, 0.5, gain * 0.8);
            band.Bass(at + 2.5, root + 7, 0.5, gain * 0.8);
            band.Bass(at + 3, Approach(root, next), 1, gain);
            break;
        }
    }
}

void PlayChords(Band& band, const Score& score)
{
    for (int bar = 0; bar < kBars; ++bar)
    {
        const double at = bar * kBeatsPerBar;
        const std::vector<Chord>& chords = score.chords[static_cast<std::size_t>(bar)];
        if (PhraseOf(bar) == B)
        {
            const double beats = kBeatsPerBar / static_cast<double>(chords.size());
            for (std::size_t c = 0; c < chords.size(); ++c)
                for (int note : Voicing(chords[c], 55))
                    band.Pad(at + c * beats, note, beats, 0.2);
            continue;
        }
        // Broken chords in eighths: low, high, middle, high; the last phrase climbs to the octave.
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const std::vector<int> v = Voicing(score.ChordAt(at + eighth * 0.5), 60);
            const int steady[4] = {v.front(), v.back(), v[1], v.back()};
            const int climbing[8] = {v.front(), v[1], v.back(), v.front() + 12,
                                     v.back(),  v[1], v.back(), v[1]};
            const int note = PhraseOf(bar) == ALast ? climbing[eighth] : steady[eighth % 4];
            band.Keys(at + eighth * 0.5, note, eighth % 2 == 0 ? 0.32 : 0.24);
        }
    }
}

void PlayDrums(Band& band)
{
    for (int bar = 0; bar < kBars; ++bar)
    {
        const double at = bar * kBeatsPerBar;
        const Phrase phrase = PhraseOf(bar);
        for (int eighth = 0; eighth < 8; ++eighth)
        {
            const bool offBeat = eighth % 2 == 1;
            if (phrase == B && offBeat) continue;
            band.Shaker(at + eighth * 0.5, (offBeat ? 0.3 : 0.18) * (phrase == A ? 0.8 : 1.0));
        }
        if (phrase == A) continue;
        band.Kick(at, 0.7);
        if (phrase != B) band.Kick(at + 2, 0.6);
        if (phrase == B)
        {
            band.Snap(at + 2, 0.14);
            if (bar == 3 * kPhraseBars - 1) // the fill that leads back into the tune
                for (int eighth = 4; eighth < 8; ++eighth)
                    band.Snap(at + eighth * 0.5, 0.1 + 0.04 * (eighth - 4));
        }
        else
        {
            band.Snap(at + 1, 0.18);
            band.Snap(at + 3, 0.18);
        }
    }
}

// A small room: damped feedback combs in parallel, then two all-passes. It runs twice round the
// loop and the second time is kept, so what rings at the end is heard at the start.
Signal InRoom(const Signal& dry, double wet)
{
    struct Comb
    {
        std::vector<float> buffer;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass
    {
        std::vector<float> buffer;
        std::size_t at = 0;
    };
    std::vector<Comb> combs;
    for (int delay : {1116, 1188, 1277, 1356, 1422, 1491})
        combs.push_back({std::vector<float>(static_cast<std::size_t>(delay), 0.0f)});
    std::vector<AllPass> allPasses;
    for (int delay : {556, 441})
        allPasses.push_back({std::vector<float>(static_cast<std::size_t>(delay), 0.0f)});
    constexpr float feedback = 0.8f;
    constexpr float damping = 0.3f;

    Signal out(dry.size());
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < dry.size(); ++i)
        {
            const float x = dry[i] / static_cast<float>(combs.size());
            float y = 0.0f;
            for (Comb& c : combs)
            {
                const float delayed = c.buffer[c.at];
                c.store = delayed * (1.0f - damping) + c.store * damping;
                c.buffer[c.at] = x + c.store * feedback;
                c.at = (c.at + 1) % c.buffer.size();
                y += delayed;
            }
            for (AllPass& a : allPasses)
            {
                const float delayed = a.buffer[a.at];
                a.buffer[a.at] = y + delayed * 0.5f;
                a.at = (a.at + 1) % a.buffer.size();
                y = delayed - y;
            }
            if (pass == 1) out[i] = dry[i] + static_cast<float>(wet) * y;
        }
    return out;
}
} // namespace

std::optional<platform::AudioClip> MakeMusic()
{
    const auto score = ReadScore();
    if (!score) return std::nullopt;
    Signal loop = Silence(Seconds(kBars * kBeatsPerBar));
    Band band(loop);
    PlayTune(band, *score);
    PlayBass(band, *score);
    PlayChords(band, *score);
    PlayDrums(band);
    return FinishLoop(InRoom(loop, 0.35), kMusicLoudness);
}

} // namespace soundgen
