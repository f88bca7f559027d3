/*
 * Checks the table of sounds and the WAV files it names against limits on format, length, peak,
 * loudness and balance. Each test parses the table afresh, turns its rows into file paths, and the
 * later ones load the samples and measure them. Loudness is compared after the row's own volume is
 * applied, so changing either a recording or its volume in the table can make a test fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "audio/SoundType.h"
#include "platform/audio/ClipMeasure.h"
#include "platform/audio/WavFile.h"

// The committed sounds, as content/sounds.json names them.

using namespace platform;
namespace fs = std::filesystem;

namespace
{
const fs::path kContent = BOLTWORKS_TEST_CONTENT_DIR;

nlohmann::json Table()
{
    // With exceptions turned off, a missing or malformed file gives a discarded value rather than
    // a throw. That value is not an object, which is why each test asserts is_object() before it
    // indexes the table.
    std::ifstream in(kContent / "sounds.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// The clip of one table entry, as the WAV file of that name.
fs::path WavFor(const nlohmann::json& entry)
{
    return kContent / "sounds" / fs::path(entry.value("clip", "")).replace_extension(".wav");
}

float Level(short sample)
{
    // Maps 16-bit samples to -1 up to just under 1: -32768 gives -1, 16384 gives 0.5.
    return sample / 32768.0f;
}

// The effects' table entries, one per sound type in type order.
std::vector<nlohmann::json> Effects(const nlohmann::json& table)
{
    std::vector<nlohmann::json> rows;
    for (std::string_view type : boltworks::SoundTypeNames)
    {
        const auto entry = std::find_if(table["sounds"].begin(), table["sounds"].end(),
                                        [&](const nlohmann::json& e) { return e.value("type", "") == type; });
        // A type without a row is left out, so a result shorter than SoundTypeNames means that a
        // sound is missing from the table. Only the first row of a repeated type counts.
        if (entry != table["sounds"].end()) rows.push_back(*entry);
    }
    return rows;
}

// How loud a clip is heard at its table volume.
double HeardLoudness(const AudioClip& clip, const nlohmann::json& entry)
{
    // A volume is a factor on the amplitude, so it becomes decibels before it is added: 0.5 takes
    // off about 6 dB, while 1, also the default for a row without a volume, changes nothing.
    return ActiveLoudness(clip) + 20.0 * std::log10(entry.value("volume", 1.0));
}

constexpr double kLoudestPeakDb = -0.99; // 1 dB under full scale, after rounding
} // namespace

TEST(SoundFiles, TheTableNamesAWavFileThatLoadsForEverySoundAndTheMusic)
{
    const nlohmann::json table = Table();
    ASSERT_TRUE(table.is_object());
    std::vector<nlohmann::json> entries(table["sounds"].begin(), table["sounds"].end());
    entries.push_back(table["music"]);
    for (const nlohmann::json& entry : entries)
    {
        const fs::path file = kContent / "sounds" / entry.value("clip", "");
        EXPECT_EQ(file.extension().string(), ".wav")
            << "sounds.json names " << file.filename() << "; clips are read as WAV files";
        EXPECT_TRUE(fs::exists(file)) << file;
    }
}

TEST(SoundFiles, EveryEffectIsShortAndCleanAtFullRate)
{
    const nlohmann::json table = Table();
    ASSERT_TRUE(table.is_object());
    const std::vector<nlohmann::json> effects = Effects(table);
    // Without this a type missing from the table would simply go unchecked by the loop below.
    ASSERT_EQ(effects.size(), boltworks::SoundTypeNames.size());
    for (const nlohmann::json& entry : effects)
    {
        const std::string type = entry.value("type", "");
        const WavLoad loaded = LoadWav(WavFor(entry));
        ASSERT_TRUE(loaded) << loaded.error;
        const AudioClip& clip = *loaded.clip;
        EXPECT_EQ(clip.sampleRate, 44100) << type;
        EXPECT_GT(clip.seconds, 0.02f) << type;
        EXPECT_LT(clip.seconds, 1.5f) << type;
        EXPECT_LT(PeakDb(clip), kLoudestPeakDb) << type << " peaks too close to clipping";
        EXPECT_LT(std::abs(DcOffset(clip)), 0.002) << type << " has an offset";
        // A hundredth of full scale lets the first sample be at most 327 steps from zero. Starting
        // or ending further out would make the wave jump from or to silence.
        EXPECT_LT(std::abs(Level(clip.samples.front())), 0.01f) << type << " starts with a click";
        EXPECT_LT(std::abs(Level(clip.samples.back())), 0.01f) << type << " ends with a click";
    }
}

TEST(SoundFiles, EveryEffectIsHeardWithin2DbOfTheOthersAndTapsSitUnder)
{
    const nlohmann::json table = Table();
    ASSERT_TRUE(table.is_object());
    std::map<std::string, double> heard;
    for (const nlohmann::json& entry : Effects(table))
    {
        const WavLoad loaded = LoadWav(WavFor(entry));
        ASSERT_TRUE(loaded) << loaded.error;
        heard[entry.value("type", "")] = HeardLoudness(*loaded.clip, entry);
    }
    // The map is keyed by type, so equal sizes mean that every type was measured, and both
    // iterators found below are valid.
    ASSERT_EQ(heard.size(), boltworks::SoundTypeNames.size());
    std::string figures;
    for (const auto& [type, loudness] : heard)
        figures += type + " " + std::to_string(loudness) + "\n";
    const auto [quietest, loudest] = std::minmax_element(
        heard.begin(), heard.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // Comparing the two extremes covers every pair. The figures list each type's loudness, so a
    // failure shows which sound is out of line.
    EXPECT_LE(loudest->second - quietest->second, 2.0) << figures;
    // The sounds of every tap and landing are heard most often: none louder than the rest.
    std::vector<double> others;
    for (const auto& [type, loudness] : heard)
        if (type != "ScrewUp" && type != "ScrewDown" && type != "Tap") others.push_back(loudness);
    for (const char* tap : {"ScrewUp", "ScrewDown", "Tap"})
        EXPECT_LE(heard[tap], *std::min_element(others.begin(), others.end()) + 0.1) << tap << "\n"
                                                                                     << figures;
}

TEST(SoundFiles, TheMusicIsAMinuteLongUnderTheEffectsAndLoopsWithoutAClick)
{
    const nlohmann::json table = Table();
    ASSERT_TRUE(table.is_object());
    const WavLoad loaded = LoadWav(WavFor(table["music"]));
    ASSERT_TRUE(loaded) << loaded.error;
    const AudioClip& clip = *loaded.clip;
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_GE(clip.seconds, 60.0f);
    EXPECT_LT(PeakDb(clip), kLoudestPeakDb);
    EXPECT_LT(std::abs(DcOffset(clip)), 0.002);

    // Starts at 0 dB and can only go down, so an effect louder than that would not raise the limit
    // for the music.
    double quietestEffect = 0.0;
    for (const nlohmann::json& entry : Effects(table))
        if (const WavLoad effect = LoadWav(WavFor(entry)))
            quietestEffect = std::min(quietestEffect, HeardLoudness(*effect.clip, entry));
    EXPECT_LT(HeardLoudness(clip, table["music"]), quietestEffect - 3.0) << "the music drowns the effects";

    // From the last sample to the first the wave steps no further than it does almost everywhere
    // else, and the level on each side of the seam is the same within 3 dB.
    std::vector<float> steps;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        steps.push_back(std::abs(Level(clip.samples[i]) - Level(clip.samples[i - 1])));
    // Puts in place only the step that sorting would leave at the 99% position, with none larger
    // before it. A 60 s clip at 44100 Hz has 2645999 steps, so that is index 2619539.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    // The loop above pairs neighbours inside the clip, so this jump from the end back to the start
    // is not among the steps it is compared with.
    const float seam = std::abs(Level(clip.samples.front()) - Level(clip.samples.back()));
    EXPECT_LE(seam, steps[steps.size() * 99 / 100]);
    // Copies the samples from `from` up to but not including `to` into a clip of their own, with
    // the same rate, so that a stretch is measured just as a whole clip is.
    const auto level = [&](std::size_t from, std::size_t to)
    {
        AudioClip part;
        part.sampleRate = clip.sampleRate;
        part.samples.assign(clip.samples.begin() + static_cast<std::ptrdiff_t>(from),
                            clip.samples.begin() + static_cast<std::ptrdiff_t>(to));
        return ActiveLoudness(part);
    };
    // The number of samples in one second, 44100 at the expected rate. The clip's last second is
    // compared with its first, the two stretches that meet when it loops.
    const std::size_t second = static_cast<std::size_t>(clip.sampleRate);
    EXPECT_NEAR(level(clip.samples.size() - second, clip.samples.size()), level(0, second), 3.0);
}
