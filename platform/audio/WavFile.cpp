#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform
{

namespace
{
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

WavLoad Fail(const std::string& source, const std::string& what)
{
    return {std::nullopt, source + ": " + what};
}

struct Format
{
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

// Checks a "fmt " chunk; an empty string when it describes 16-bit PCM we can play.
std::string ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& format)
{
    if (size < 16) return "its format chunk is " + std::to_string(size) + " bytes, expected at least 16";
    std::uint16_t tag = U16(p);
    format.channels = U16(p + 2);
    format.rate = U32(p + 4);
    format.bits = U16(p + 14);
    if (tag == kFormatExtensible && size >= 40)
        tag = U16(p + 24); // the first two bytes of the sub-format id are its format tag
    if (tag != kFormatPcm) return "it holds format " + std::to_string(tag) + ", expected PCM (1)";
    if (format.bits != 16) return "it holds " + std::to_string(format.bits) + "-bit samples, expected 16-bit";
    if (format.channels != 1 && format.channels != 2)
        return "it has " + std::to_string(format.channels) + " channels, expected 1 or 2";
    if (format.rate < 8000 || format.rate > 192000)
        return "its sample rate is " + std::to_string(format.rate) + " Hz, expected 8000 to 192000";
    return {};
}
} // namespace

WavLoad ParseWav(const std::vector<std::uint8_t>& bytes, const std::string& source)
{
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(source, "not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::size_t at = 12;
    while (at + 8 <= size)
    {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t chunkSize = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t left = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize > left) return Fail(source, "truncated inside its format chunk");
            Format f;
            if (std::string why = ReadFormat(bytes.data() + body, chunkSize, f); !why.empty())
                return Fail(source, why);
            format = f;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!format) return Fail(source, "its data chunk comes before any format chunk");
            if (chunkSize > left)
                return Fail(source, "truncated: the data chunk holds " + std::to_string(chunkSize) +
                                        " bytes but only " + std::to_string(left) + " follow");
            const std::size_t frameBytes = 2u * format->channels;
            if (chunkSize % frameBytes != 0)
                return Fail(source, "its data chunk of " + std::to_string(chunkSize) +
                                        " bytes is not a whole number of " + std::to_string(frameBytes) +
                                        "-byte frames");
            AudioClip clip;
            clip.name = std::filesystem::path(source).filename().string();
            clip.sampleRate = static_cast<int>(format->rate);
            const std::size_t frames = chunkSize / frameBytes;
            clip.samples.resize(frames);
            const std::uint8_t* p = bytes.data() + body;
            for (std::size_t i = 0; i < frames; ++i, p += frameBytes)
            {
                int sum = 0;
                for (int c = 0; c < format->channels; ++c)
                    sum += static_cast<std::int16_t>(U16(p + 2 * c));
                clip.samples[i] = static_cast<short>(sum / format->channels);
            }
            clip.seconds = static_cast<float>(static_cast<double>(frames) / format->rate);
            return {std::move(clip), {}};
        }
        // Chunks are padded to an even size.
        const std::size_t next = body + chunkSize + (chunkSize & 1u);
        if (next > size) break;
        at = next;
    }
    return Fail(source, format ? "truncated: no data chunk" : "truncated: no format chunk");
}

WavLoad LoadWav(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return Fail(file.string(), "no such file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail(file.string(), "cannot be opened");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Fail(file.string(), "cannot be read");
    return ParseWav(bytes, file.string());
}

std::vector<std::uint8_t> EncodeWavHeader(const AudioClip& clip)
{
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, 1);        // channels
    PutU32(out, rate);     // frames per second
    PutU32(out, rate * 2); // bytes per second
    PutU16(out, 2);        // bytes per frame
    PutU16(out, 16);       // bits per sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    return out;
}

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip)
{
    std::vector<std::uint8_t> out = EncodeWavHeader(clip);
    out.reserve(out.size() + clip.samples.size() * 2);
    for (short s : clip.samples)
        PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string SaveWav(const std::filesystem::path& file, const AudioClip& clip)
{
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return file.string() + ": cannot be written";
    return {};
}

} // namespace platform
