/*
 * Checks the WAV reader and writer on files made in a temporary folder. Clips from Sine go out
 * through SaveWav and must come back the same, while images built by WavBytes are cut or patched
 * at fixed byte offsets to provoke errors. Those offsets hold because WavBytes writes 12 bytes of
 * RIFF header, 24 of fmt chunk and 8 of data chunk header, so samples start at byte 44. LoadWav,
 * OpenWav and ParseWav must word the same fault alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string that outlives the call.
        std::string pattern = (fs::temp_directory_path() / "wav-test-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    // gtest builds a new fixture for each test, so the folder goes after every test and names such
    // as tone.wav can be used again.
    ~WavTest() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path file = dir / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return file;
    }
};

// Appends the low bytes of v, lowest first, as WAV fields are stored: 0x1234 in 2 bytes gives
// 0x34, 0x12. The count must not exceed 4, the width of v.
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
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. Two data bytes give 38 in a file of 46.
    Put(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, format, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    // Bytes per second, then bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and 4.
    Put(out, rate * channels * bits / 8, 4);
    Put(out, channels * bits / 8, 2);
    Put(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Returns count + 1 samples. The extra one is -32768, the lowest 16-bit value, which the sine of
// height 30000 never reaches, so a round trip covers that end of the range too.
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
        // Both rates use the same name, so the second save has to replace the first file
        // completely.
        const fs::path file = dir / "tone.wav";
        ASSERT_EQ(SaveWav(file, clip), "");
        const WavLoad loaded = LoadWav(file);
        ASSERT_TRUE(loaded) << loaded.error;
        EXPECT_EQ(loaded.clip->samples, clip.samples);
        EXPECT_EQ(loaded.clip->sampleRate, rate);
        // 999 sine samples plus the extreme one make 1000.
        EXPECT_FLOAT_EQ(loaded.clip->seconds, 1000.0f / rate);
        EXPECT_EQ(loaded.clip->name, "tone.wav");
    }
}

TEST_F(WavTest, StereoIsMixedDownAndOtherChunksAreSkipped)
{
    std::vector<std::uint8_t> data;
    // The cast keeps the two's complement bits: -4000 becomes 0xF060, stored as 0x60, 0xF0.
    for (int v : {1000, 3000, -4000, -2000})
        Put(data, static_cast<std::uint16_t>(v), 2);
    std::vector<std::uint8_t> bytes = WavBytes(1, 2, 48000, 16, data);
    // An odd-sized chunk (padded to even) between the format and the data.
    const std::vector<std::uint8_t> list{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Byte 36 is where the fmt chunk ends. The RIFF size field still says 44 although the file
    // grows by 12 bytes, so the load must also tolerate a stale size.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    const WavLoad loaded = LoadWav(Write("stereo.wav", bytes));
    ASSERT_TRUE(loaded) << loaded.error;
    // Each output sample is the mean of a left and right pair: (1000 + 3000) / 2 = 2000 and (-4000
    // - 2000) / 2 = -3000.
    EXPECT_EQ(loaded.clip->samples, (std::vector<short>{2000, -3000}));
    EXPECT_EQ(loaded.clip->sampleRate, 48000);
}

TEST_F(WavTest, OpeningReadsTheHeaderAndLeavesTheSamplesInTheFile)
{
    // 4410 samples with the extra one, exactly 0.1 s at 44100 Hz.
    const AudioClip clip = Sine(44100, 4409);
    const fs::path file = dir / "tone.wav";
    ASSERT_EQ(SaveWav(file, clip), "");
    // Taken as a baseline, because decodes made earlier in the process may already have been
    // counted.
    const std::size_t decodes = ClipDecodes();
    const WavLoad opened = OpenWav(file);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_TRUE(opened.clip->samples.empty());
    EXPECT_FLOAT_EQ(opened.clip->seconds, 0.1f);
    EXPECT_EQ(opened.clip->sampleRate, 44100);
    EXPECT_EQ(opened.clip->file, file);
    EXPECT_EQ(ClipDecodes(), decodes);

    // The opened clip has no samples but keeps its path, from which DecodeClip can fetch them. The
    // changed name must survive the decode and not fall back to the file name.
    AudioClip named = *opened.clip;
    named.name = "Tone";
    const WavLoad decoded = DecodeClip(named);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.clip->samples, clip.samples);
    EXPECT_EQ(decoded.clip->name, "Tone");
    EXPECT_EQ(ClipDecodes(), decodes + 1);
}

TEST_F(WavTest, EveryProblemIsOneLineNamingTheFileTheFieldAndTheExpectation)
{
    std::vector<std::uint8_t> truncated = EncodeWav(Sine(22050, 500));
    // 501 samples take 1002 bytes, so cutting 100 leaves the 902 named in the expected message.
    truncated.resize(truncated.size() - 100);
    std::vector<std::uint8_t> hugeData = WavBytes(1, 1, 22050, 16, {1, 2});
    Put(hugeData, 0, 0);
    // In this 46-byte image the range covers bytes 40 to 43, the size field of the data chunk, and
    // leaves the two sample bytes alone.
    std::fill(hugeData.end() - 6, hugeData.end() - 2, 0xFF); // the data chunk claims 4 GiB
    std::vector<std::uint8_t> hugeFormat = WavBytes(1, 1, 22050, 16, {1, 2});
    // Bytes 16 to 19 hold the fmt chunk size; 46 - 20 = 26 bytes follow it.
    std::fill(hugeFormat.begin() + 16, hugeFormat.begin() + 20, 0xFF);
    std::vector<std::uint8_t> manyChunks{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // The <= makes one chunk more than the limit, each an empty one of 8 bytes.
    for (int i = 0; i <= MaxWavChunks; ++i)
        manyChunks.insert(manyChunks.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0});
    std::vector<std::uint8_t> dataFirst = WavBytes(1, 1, 22050, 16, {1, 2});
    // Swaps the 24-byte fmt chunk with the 10-byte data chunk behind it.
    std::rotate(dataFirst.begin() + 12, dataFirst.begin() + 36, dataFirst.end());
    const std::string text = "this is not a sound";
    // The cut files stop inside or right after the fmt chunk: 30 bytes leave 30 - 20 = 10 of its
    // 16, and 36 bytes end exactly where the data chunk should begin. The six-channel case has 12
    // data bytes, one whole frame, so its channel count is the fault reported.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"text.wav", {text.begin(), text.end()}, "header: expected a WAV file (RIFF/WAVE), got other data"},
        {"empty.wav", {}, "header: expected a WAV file (RIFF/WAVE), got other data"},
        {"truncated.wav", truncated,
         "data chunk: expected 1002 bytes, got 902 before the end of the file (truncated)"},
        {"header-only.wav",
         {truncated.begin(), truncated.begin() + 30},
         "fmt chunk: expected 16 bytes, got 10 before the end of the file (truncated)"},
        {"no-data.wav",
         {truncated.begin(), truncated.begin() + 36},
         "data chunk: expected one, got the end of the file (truncated)"},
        {"huge-data.wav", hugeData,
         "data chunk: expected 4294967295 bytes, got 2 before the end of the file (truncated)"},
        {"huge-format.wav", hugeFormat,
         "fmt chunk: expected 4294967295 bytes, got 26 before the end of the file (truncated)"},
        {"many-chunks.wav", manyChunks, "chunks: expected the samples within the first 64 chunks, got more"},
        {"data-first.wav", dataFirst, "data chunk: expected after the fmt chunk, got it before"},
        {"eight-bit.wav", WavBytes(1, 1, 22050, 8, {1, 2, 3}), "fmt.bits: expected 16-bit samples, got 8"},
        {"float.wav", WavBytes(3, 1, 22050, 16, {1, 2}), "fmt.format: expected PCM (1), got 3"},
        {"surround.wav", WavBytes(1, 6, 22050, 16, std::vector<std::uint8_t>(12)),
         "fmt.channels: expected 1 or 2, got 6"},
        {"slow.wav", WavBytes(1, 1, 100, 16, {1, 2}), "fmt.rate: expected 8000 to 192000 Hz, got 100"},
        {"odd.wav", WavBytes(1, 1, 22050, 16, {1, 2, 3}),
         "data chunk: expected a whole number of 2-byte frames, got 3 bytes"},
        {"silent.wav", WavBytes(1, 2, 22050, 16, {}), "data chunk: expected samples, got none"},
        // Control characters in the name are escaped, so the message stays one line.
        {"bad\nname\x01.wav", {}, "header: expected a WAV file (RIFF/WAVE), got other data"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path file = Write(c.name, c.bytes);
        std::string shown = file.string();
        // Mirrors the escaping expected in messages, replacing the first match of each character;
        // names without them pass through unchanged.
        for (const auto& [raw, escaped] : {std::pair{"\n", "\\n"}, std::pair{"\x01", "\\x01"}})
            if (const std::size_t at = shown.find(raw); at != std::string::npos)
                shown.replace(at, 1, escaped);
        const std::string expected = shown + ": " + c.expected;
        // Reading the whole file, its bytes, and only its header all find the same fault.
        for (const WavLoad& loaded : {LoadWav(file), OpenWav(file), ParseWav(c.bytes, file.string())})
        {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(loaded.error, expected);
        }
    }
}

TEST_F(WavTest, AFileTooLargeOrMissingIsRefusedBeforeItIsRead)
{
    const fs::path large = Write("large.wav", EncodeWav(Sine(22050, 10)));
    // One byte over the limit of 33554432. The start is still a valid WAV file, so the size alone
    // must cause the refusal.
    fs::resize_file(large, MaxWavBytes + 1); // sparse: costs no disk
    const fs::path missing = dir / "missing.wav";
    // A folder gets the same message as a missing file.
    const struct
    {
        fs::path file;
        std::string expected;
    } cases[] = {
        {large, large.string() + ": size: expected at most 33554432 bytes, got 33554433"},
        {missing, missing.string() + ": file: expected a WAV file, got nothing readable at this path"},
        {dir, dir.string() + ": file: expected a WAV file, got nothing readable at this path"},
    };
    for (const auto& c : cases)
        for (const WavLoad& loaded : {LoadWav(c.file), OpenWav(c.file)})
        {
            EXPECT_FALSE(loaded);
            EXPECT_EQ(loaded.error, c.expected);
        }
}
