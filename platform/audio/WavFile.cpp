/*
 * Reads and writes 16-bit PCM WAV data, turning it into mono clips and back. One chunk walker
 * finds the format and the samples for memory and files alike, taking its bytes through a
 * callable, so both are checked by the same rules. A file can be loaded whole, or opened from its
 * header as a clip that holds only its path and length, to be decoded later through that path or
 * streamed from the offset found here. What is wrong with a file comes back as a one-line message
 * beside an empty result.
 */
#include "platform/audio/WavFile.h"

#include "platform/base/FileRead.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform
{

namespace
{
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The part of a format chunk that is read: the extensible form's sub-format tag ends at byte 26.
constexpr std::size_t kFormatBytesRead = 26;

// Counts the calls to DecodeClip, failed ones included. It is atomic so that clips decoded on
// different threads are all counted.
std::atomic<std::size_t> decodes{0};

// WAV numbers are little-endian. Building them from single bytes works at an odd address and on a
// host of either byte order: the bytes 44 AC give 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t U32(const std::uint8_t* p)
{
    // Each byte is widened before its shift: a top byte of 0x80 or more, shifted by 24 as a plain
    // int, would run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Writes the low 16 bits and drops the rest, low byte first. PutU32 builds on this by writing its
// low half before its high half.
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
    // Four characters exactly, so the string's terminating zero never reaches the file.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The name as it may appear inside a one-line message.
std::string Escaped(const std::string& name)
{
    std::string out;
    for (const char c : name)
    {
        // Plain char may be signed. Without the cast the bytes of a UTF-8 name would compare as
        // negative, fall below 0x20 and be escaped as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 0x20 || u == 0x7F)
        {
            // Room for the backslash, the x, two digits and the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
        else
            out += c;
    }
    return out;
}

std::string Problem(const std::string& source, const char* field, const std::string& what)
{
    return Escaped(source) + ": " + field + ": " + what;
}

WavLoad Fail(std::string message)
{
    return {std::nullopt, std::move(message)};
}

struct Format
{
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bits = 0;
};

// Where a file's samples lie and what they are.
struct Layout
{
    Format format;
    std::uint64_t dataAt = 0;
    std::uint32_t dataBytes = 0;

    // Two bytes a sample holds because ReadFormat refuses any depth but 16 bits. It also refuses
    // zero channels, which keeps the division in Frames valid; a default Format would divide by
    // zero there.
    std::size_t FrameBytes() const { return 2u * format.channels; }
    std::size_t Frames() const { return dataBytes / FrameBytes(); }
};

// Holds either a layout or the reason there is none.
struct LayoutRead
{
    std::optional<Layout> layout;
    std::string error;
};

// Checks a "fmt " chunk's first bytes (`size` is the chunk's whole size); empty when it is PCM we play.
std::string ReadFormat(const std::uint8_t* p, std::uint32_t size, Format& format, const std::string& source)
{
    std::uint16_t tag = U16(p);
    format.channels = U16(p + 2);
    format.rate = U32(p + 4);
    format.bits = U16(p + 14);
    // An extensible chunk shorter than 26 bytes has no complete sub-format tag to read. It keeps
    // 0xFFFE as its tag and is refused below as not PCM.
    if (tag == kFormatExtensible && size >= kFormatBytesRead)
        tag = U16(p + 24); // the first two bytes of the sub-format id are its format tag
    if (tag != kFormatPcm)
        return Problem(source, "fmt.format", "expected PCM (1), got " + std::to_string(tag));
    if (format.bits != 16)
        return Problem(source, "fmt.bits", "expected 16-bit samples, got " + std::to_string(format.bits));
    if (format.channels != 1 && format.channels != 2)
        return Problem(source, "fmt.channels", "expected 1 or 2, got " + std::to_string(format.channels));
    // These bounds also let the rate be cast to int and divided by later on.
    if (format.rate < 8000 || format.rate > 192000)
        return Problem(source, "fmt.rate", "expected 8000 to 192000 Hz, got " + std::to_string(format.rate));
    return {};
}

std::string Truncated(const std::string& source, const char* chunk, std::uint32_t size, std::uint64_t left)
{
    return Problem(source, chunk,
                   "expected " + std::to_string(size) + " bytes, got " + std::to_string(left) +
                       " before the end of the file (truncated)");
}

std::string TooBig(const std::string& source, std::uint64_t size)
{
    return Problem(source, "size",
                   "expected at most " + std::to_string(MaxWavBytes) + " bytes, got " + std::to_string(size));
}

// Walks the chunks of a file of `size` bytes up to the samples' chunk, reading through
// `read(at, count, out)`, which fills `out` with `count` bytes from offset `at` or says it cannot.
// Every size in the file is checked against `size` before it is used.
template <class Read> LayoutRead Walk(std::uint64_t size, Read&& read, const std::string& source)
{
    if (size > MaxWavBytes) return {std::nullopt, TooBig(source, size)};
    std::uint8_t header[12];
    // The size is tested first, so a file under 12 bytes is never read. The length stated in bytes
    // 4 to 7 is ignored: the real size is the limit.
    if (size < 12 || !read(0, 12, header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return {std::nullopt, Problem(source, "header", "expected a WAV file (RIFF/WAVE), got other data")};

    std::optional<Format> format;
    std::uint64_t at = 12;
    // Each round moves on by at least the 8 bytes of a chunk header, so the walk ends even when
    // sizes are zero. A 5-byte chunk at offset 12 has its body at 20 and one pad byte, which puts
    // the next chunk at 26. A skipped chunk that claims more than the file holds carries the
    // offset past the end and stops the loop.
    for (int chunks = 0; at + 8 <= size; ++chunks)
    {
        if (chunks == MaxWavChunks)
            return {std::nullopt, Problem(source, "chunks",
                                          "expected the samples within the first " +
                                              std::to_string(MaxWavChunks) + " chunks, got more")};
        std::uint8_t chunk[8];
        if (!read(at, 8, chunk)) break;
        const std::uint32_t chunkSize = U32(chunk + 4);
        const std::uint64_t body = at + 8;
        // Cannot wrap below zero, since the loop condition has shown that the 8 header bytes fit.
        const std::uint64_t left = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (chunkSize < 16)
                return {std::nullopt,
                        Problem(source, "fmt chunk",
                                "expected at least 16 bytes, got " + std::to_string(chunkSize))};
            if (chunkSize > left) return {std::nullopt, Truncated(source, "fmt chunk", chunkSize, left)};
            // A 16-byte chunk fills only the first part; the rest stays zero.
            std::uint8_t bytes[kFormatBytesRead] = {};
            if (!read(body, std::min<std::size_t>(chunkSize, kFormatBytesRead), bytes)) break;
            Format f;
            if (std::string why = ReadFormat(bytes, chunkSize, f, source); !why.empty())
                return {std::nullopt, why};
            format = f;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            // The frame size comes from the format, so the samples cannot be checked before it is
            // known.
            if (!format)
                return {std::nullopt,
                        Problem(source, "data chunk", "expected after the fmt chunk, got it before")};
            if (chunkSize > left) return {std::nullopt, Truncated(source, "data chunk", chunkSize, left)};
            const Layout layout{*format, body, chunkSize};
            // A stereo frame takes 4 bytes, so 10 bytes of data would leave half a frame over and
            // are refused.
            if (chunkSize % layout.FrameBytes() != 0)
                return {std::nullopt,
                        Problem(source, "data chunk",
                                "expected a whole number of " + std::to_string(layout.FrameBytes()) +
                                    "-byte frames, got " + std::to_string(chunkSize) + " bytes")};
            if (chunkSize == 0)
                return {std::nullopt, Problem(source, "data chunk", "expected samples, got none")};
            // The first data chunk ends the walk; whatever follows it is not looked at.
            return {layout, {}};
        }
        // Chunks are padded to an even size.
        at = body + chunkSize + (chunkSize & 1u);
    }
    // Also reached when a read fails midway. The chunk named is the one still being looked for.
    return {std::nullopt, Problem(source, format ? "data chunk" : "fmt chunk",
                                  "expected one, got the end of the file (truncated)")};
}

AudioClip ClipWithoutSamples(const Layout& layout, const std::filesystem::path& source)
{
    AudioClip clip;
    clip.name = source.filename().string();
    clip.sampleRate = static_cast<int>(layout.format.rate);
    // Divided as doubles to keep the fraction: 22050 frames at 44100 Hz are 0.5 seconds.
    clip.seconds = static_cast<float>(static_cast<double>(layout.Frames()) / layout.format.rate);
    return clip;
}

// Whether `file` is a regular file no bigger than the reader takes; its size in `size`.
std::string CheckFile(const std::filesystem::path& file, std::uint64_t& size)
{
    // The error code overloads report a failure here instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Problem(file.string(), "file", "expected a WAV file, got nothing readable at this path");
    size = std::filesystem::file_size(file, ec);
    if (ec) return Problem(file.string(), "file", "expected a readable file, got " + ec.message());
    return {};
}

std::string CannotRead(const std::filesystem::path& file)
{
    return Problem(file.string(), "file", "expected a readable file, got a read error");
}
} // namespace

WavLoad ParseWav(std::span<const std::uint8_t> bytes, const std::string& source)
{
    const auto read = [&](std::uint64_t at, std::size_t count, std::uint8_t* out)
    {
        // The offset is tested first so that the subtraction cannot wrap.
        if (at > bytes.size() || count > bytes.size() - at) return false;
        std::memcpy(out, bytes.data() + at, count);
        return true;
    };
    const LayoutRead walked = Walk(bytes.size(), read, source);
    if (!walked.layout) return Fail(walked.error);
    const Layout& layout = *walked.layout;

    AudioClip clip = ClipWithoutSamples(layout, source);
    clip.samples.resize(layout.Frames());
    // Walk has checked that the whole data chunk lies inside the bytes, so the loops below need no
    // bounds checks.
    const std::uint8_t* p = bytes.data() + layout.dataAt;
    // Stereo is averaged into one channel. The sum is taken as int, so two samples of 32767 do not
    // overflow, and the division rounds toward zero: 1000 and -501 give 499, then 249.
    if (layout.format.channels == 1)
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
            clip.samples[i] = static_cast<short>(U16(p + 2 * i));
    else
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
            clip.samples[i] = static_cast<short>(
                (static_cast<std::int16_t>(U16(p + 4 * i)) + static_cast<std::int16_t>(U16(p + 4 * i + 2))) /
                2);
    return {std::move(clip), {}};
}

WavLoad LoadWav(const std::filesystem::path& file)
{
    std::uint64_t size = 0;
    if (std::string why = CheckFile(file, size); !why.empty()) return Fail(why);
    // Walk tests this too, but only after the file is in memory; here an oversized file is refused
    // before its buffer is allocated.
    if (size > MaxWavBytes) return Fail(TooBig(file.string(), size));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Fail(CannotRead(file));
    return ParseWav(bytes, file.string());
}

namespace
{
// The layout of a file's samples, read from its header alone: one open and, for the usual header
// within its first bytes, one read (clips are checked at start, many of them).
LayoutRead ReadLayout(const std::filesystem::path& file)
{
    const OpenedFile opened(file);
    if (!opened.IsOpen() || !opened.IsRegular())
    {
        // Said as a look at the path says it; a file that is there but cannot be opened cannot be read.
        std::uint64_t size = 0;
        if (std::string why = CheckFile(file, size); !why.empty()) return {std::nullopt, why};
        return {std::nullopt, CannotRead(file)};
    }
    const std::uint64_t size = opened.Size();
    std::uint8_t start[512];
    // A failed read here is not yet an error: with nothing held, each request below goes to the
    // file and fails there if it must.
    const std::size_t held =
        opened.ReadAt(0, std::span<std::uint8_t>(start, std::min<std::uint64_t>(size, sizeof start)))
            .value_or(0);
    const auto read = [&](std::uint64_t at, std::size_t count, std::uint8_t* out)
    {
        // Only a request wholly inside the held bytes is copied from them. With 512 held, a chunk
        // header at offset 508 would end at 516 and is read from the file.
        if (at + count <= held)
        {
            std::memcpy(out, start + at, count);
            return true;
        }
        const auto got = opened.ReadAt(at, std::span<std::uint8_t>(out, count));
        return got && *got == count;
    };
    return Walk(size, read, file.string());
}
} // namespace

WavLoad OpenWav(const std::filesystem::path& file)
{
    const LayoutRead walked = ReadLayout(file);
    if (!walked.layout) return Fail(walked.error);
    AudioClip clip = ClipWithoutSamples(*walked.layout, file);
    // The samples stay empty, and this path is what DecodeClip later reads them from.
    clip.file = file;
    return {std::move(clip), {}};
}

// The channel count is the file's own, because a reader that streams from this offset gets the
// samples as stored, without the mix to mono that ParseWav does.
WavDataRead FindWavData(const std::filesystem::path& file)
{
    const LayoutRead walked = ReadLayout(file);
    if (!walked.layout) return {std::nullopt, walked.error};
    const Layout& layout = *walked.layout;
    return {WavData{layout.format.channels, static_cast<int>(layout.format.rate), layout.dataAt,
                    layout.dataBytes},
            {}};
}

WavLoad DecodeClip(const AudioClip& clip)
{
    ++decodes;
    WavLoad loaded = LoadWav(clip.file);
    // LoadWav names the clip after its file; the name the caller's clip carries is put back.
    if (loaded) loaded.clip->name = clip.name;
    return loaded;
}

std::size_t ClipDecodes()
{
    return decodes.load();
}

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip)
{
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    std::vector<std::uint8_t> out;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's header. The RIFF size leaves out its own first 8 bytes, hence 36 below. Two bytes a
    // sample keep the data even, so no pad byte is needed.
    out.reserve(44 + dataBytes);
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
    for (short s : clip.samples)
        PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::string SaveWav(const std::filesystem::path& file, const AudioClip& clip)
{
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may only be written now and a full disk would
    // show here. A file that could not be opened fails the same test.
    out.close();
    if (!out) return Problem(file.string(), "file", "expected to be written, got a write error");
    return {};
}

} // namespace platform
