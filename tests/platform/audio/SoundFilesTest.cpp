#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "audio/SoundType.h"
#include "platform/audio/WavFile.h"

// The committed sounds, as content/sounds.json names them.

using namespace platform;
namespace fs = std::filesystem;

namespace
{
const fs::path kContent = BOLTWORKS_TEST_CONTENT_DIR;

nlohmann::json Table()
{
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
    return sample / 32768.0f;
}

struct Measure
{
    float peak = 0.0f;
    float rms = 0.0f;
};
Measure Measured(const AudioClip& clip)
{
    Measure m;
    double sum = 0.0;
    for (short s : clip.samples)
    {
        m.peak = std::max(m.peak, std::abs(Level(s)));
        sum += Level(s) * Level(s);
    }
    m.rms = clip.samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / clip.samples.size()));
    return m;
}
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

TEST(SoundFiles, EveryEffectIsShortAudibleAndUnclipped)
{
    const nlohmann::json table = Table();
    ASSERT_TRUE(table.is_object());
    for (std::string_view type : boltworks::SoundTypeNames)
    {
        const auto entry = std::find_if(table["sounds"].begin(), table["sounds"].end(),
                                        [&](const nlohmann::json& e) { return e.value("type", "") == type; });
        ASSERT_NE(entry, table["sounds"].end()) << type;
        const WavLoad loaded = LoadWav(WavFor(*entry));
        ASSERT_TRUE(loaded) << loaded.error;
        const AudioClip& clip = *loaded.clip;
        const Measure m = Measured(clip);
        EXPECT_GT(clip.seconds, 0.02f) << type;
        EXPECT_LT(clip.seconds, 1.5f) << type;
        EXPECT_GT(m.peak, 0.2f) << type;
        EXPECT_LT(m.peak, 0.99f) << type;
        EXPECT_GT(m.rms, 0.01f) << type;
        EXPECT_LT(std::abs(Level(clip.samples.front())), 0.01f) << type << " starts with a click";
        EXPECT_LT(std::abs(Level(clip.samples.back())), 0.01f) << type << " ends with a click";
    }
}

TEST(SoundFiles, TheMusicLoopsWithoutAJump)
{
    const nlohmann::json table = Table();
    ASSERT_TRUE(table.is_object());
    const WavLoad loaded = LoadWav(WavFor(table["music"]));
    ASSERT_TRUE(loaded) << loaded.error;
    const AudioClip& clip = *loaded.clip;
    const Measure m = Measured(clip);
    EXPECT_GT(clip.seconds, 4.0f);
    EXPECT_GT(m.rms, 0.02f);
    EXPECT_LT(m.peak, 0.99f);
    EXPECT_LT(std::abs(Level(clip.samples.back()) - Level(clip.samples.front())), 0.02f);
}
