#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/WavFile.h"

using namespace platform;
namespace fs = std::filesystem;

namespace
{
struct WavTest : ::testing::Test
{
    fs::path dir;
    WavTest()
    {
        std::string pattern = (fs::temp_directory_path() / "wav-test-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~WavTest() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
};

void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A WAV image with the given format fields and data bytes.
std::vector<std::uint8_t> WavBytes(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                                   std::uint16_t bits, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    Put(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, format, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * bits / 8, 4);
    Put(out, channels * bits / 8, 2);
    Put(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

AudioClip Sine(int rate, int count)
{
    AudioClip clip;
    clip.sampleRate = rate;
    for (int i = 0; i < count; ++i)
        clip.samples.push_back(static_cast<short>(std::lround(30000.0 * std::sin(i * 0.05))));
    clip.samples.push_back(-32768);
    return clip;
}
} // namespace

TEST_F(WavTest, SavedSamplesLoadBackUnchanged)
{
    for (int rate : {22050, 44100})
    {
        const AudioClip clip = Sine(rate, 999);
        const fs::path file = dir / "tone.wav";
        ASSERT_EQ(SaveWav(file, clip), "");
        const WavLoad loaded = LoadWav(file);
        ASSERT_TRUE(loaded) << loaded.error;
        EXPECT_EQ(loaded.clip->samples, clip.samples);
        EXPECT_EQ(loaded.clip->sampleRate, rate);
        EXPECT_FLOAT_EQ(loaded.clip->seconds, 1000.0f / rate);
        EXPECT_EQ(loaded.clip->name, "tone.wav");
    }
}

TEST_F(WavTest, StereoIsMixedDownAndOtherChunksAreSkipped)
{
    std::vector<std::uint8_t> data;
    for (int v : {1000, 3000, -4000, -2000})
        Put(data, static_cast<std::uint16_t>(v), 2);
    std::vector<std::uint8_t> bytes = WavBytes(1, 2, 48000, 16, data);
    // An odd-sized chunk (padded to even) between the format and the data.
    const std::vector<std::uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    const WavLoad loaded = LoadWav(Write("stereo.wav", bytes));
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.clip->samples, (std::vector<short>{2000, -3000}));
    EXPECT_EQ(loaded.clip->sampleRate, 48000);
}

TEST_F(WavTest, BadFilesGiveAMessageNamingTheFile)
{
    std::vector<std::uint8_t> truncated = EncodeWav(Sine(22050, 500));
    truncated.resize(truncated.size() - 100);
    const std::string text = "this is not a sound";
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"text.wav", {text.begin(), text.end()}, "not a WAV file"},
        {"empty.wav", {}, "not a WAV file"},
        {"truncated.wav", truncated, "truncated"},
        {"header-only.wav", {truncated.begin(), truncated.begin() + 30}, "truncated"},
        {"eight-bit.wav", WavBytes(1, 1, 22050, 8, {1, 2, 3}), "8-bit"},
        {"float.wav", WavBytes(3, 1, 22050, 16, {1, 2}), "format 3"},
        {"surround.wav", WavBytes(1, 6, 22050, 16, std::vector<std::uint8_t>(12)), "6 channels"},
        {"odd.wav", WavBytes(1, 1, 22050, 16, {1, 2, 3}), "whole number"},
    };
    for (const auto& c : cases)
    {
        const WavLoad loaded = LoadWav(Write(c.name, c.bytes));
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_NE(loaded.error.find(c.name), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.expected), std::string::npos) << loaded.error;
    }
    const WavLoad missing = LoadWav(dir / "missing.wav");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("missing.wav"), std::string::npos) << missing.error;
}
