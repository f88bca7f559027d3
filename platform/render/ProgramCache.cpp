#include "platform/render/ProgramCache.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <system_error>

namespace platform
{

namespace
{
constexpr char Magic[] = "BWPROGS1";
constexpr std::size_t MagicBytes = sizeof Magic - 1;

// Reads the file's fields in order; the first failure names the field.
struct Reader
{
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
    std::string problem;

    bool U32(std::uint32_t& out, const char* field)
    {
        if (bytes.size() - at < 4) return Fail(field, "is cut short");
        out = std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
              std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
        at += 4;
        return true;
    }
    bool Bytes(std::size_t limit, std::vector<std::uint8_t>& out, const char* field)
    {
        std::uint32_t length = 0;
        if (!U32(length, field)) return false;
        if (length > limit) return Fail(field, "is longer than " + std::to_string(limit) + " bytes");
        if (bytes.size() - at < length) return Fail(field, "is cut short");
        out.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + length));
        at += length;
        return true;
    }
    bool Text(std::size_t limit, std::string& out, const char* field)
    {
        std::vector<std::uint8_t> raw;
        if (!Bytes(limit, raw, field)) return false;
        out.assign(raw.begin(), raw.end());
        return true;
    }
    bool Fail(const char* field, const std::string& what)
    {
        problem = std::string(field) + " " + what;
        return false;
    }
};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(v >> shift));
}

void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size)
{
    PutU32(out, std::uint32_t(size));
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}
} // namespace

ProgramCache ProgramCache::Load(const std::filesystem::path& file, const std::string& key, std::ostream* log)
{
    ProgramCache cache;
    cache.key_ = key.substr(0, MaxKeyBytes);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return cache;
    const auto damaged = [&](const std::string& what)
    {
        if (log)
            *log << "boltworks: " << file.string() << ": " << what << "; the shaders are compiled afresh\n";
        cache.programs_.clear();
        return cache;
    };
    if (size > MaxFileBytes)
        return damaged("the file is larger than " + std::to_string(MaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return damaged("the file cannot be read");

    Reader read{bytes, 0, {}};
    if (bytes.size() < MagicBytes || !std::equal(Magic, Magic + MagicBytes, bytes.begin()))
        return damaged("the header is not \"BWPROGS1\"");
    read.at = MagicBytes;
    std::string fileKey;
    if (!read.Text(MaxKeyBytes, fileKey, "key")) return damaged(read.problem);
    // Written for another driver or other shaders: not damaged, just not ours.
    if (fileKey != cache.key_) return cache;
    std::uint32_t count = 0;
    if (!read.U32(count, "program count")) return damaged(read.problem);
    if (count > MaxPrograms) return damaged("program count is above " + std::to_string(MaxPrograms));
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        ProgramBinary binary;
        if (!read.Text(MaxNameBytes, name, "program name") || !read.U32(binary.format, "program format") ||
            !read.Bytes(MaxBinaryBytes, binary.bytes, "program binary"))
            return damaged(read.problem + " (program " + std::to_string(i + 1) + ")");
        cache.programs_[name] = std::move(binary);
    }
    if (read.at != bytes.size()) return damaged("bytes follow the last program");
    return cache;
}

const ProgramBinary* ProgramCache::Find(const std::string& name) const
{
    const auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : &it->second;
}

void ProgramCache::Put(const std::string& name, ProgramBinary binary)
{
    if (name.size() > MaxNameBytes || binary.bytes.empty() || binary.bytes.size() > MaxBinaryBytes) return;
    if (!programs_.count(name) && programs_.size() >= MaxPrograms) return;
    programs_[name] = std::move(binary);
    changed_ = true;
}

bool ProgramCache::Save(const std::filesystem::path& file) const
{
    std::vector<std::uint8_t> out(Magic, Magic + MagicBytes);
    PutBytes(out, key_.data(), key_.size());
    PutU32(out, std::uint32_t(programs_.size()));
    for (const auto& [name, binary] : programs_)
    {
        PutBytes(out, name.data(), name.size());
        PutU32(out, binary.format);
        PutBytes(out, binary.bytes.data(), binary.bytes.size());
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".new";
    bool written = false;
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        written = bool(stream.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size())));
    }
    if (written)
    {
        std::filesystem::rename(temporary, file, ec);
        written = !ec;
    }
    if (!written) std::filesystem::remove(temporary, ec);
    return written;
}

} // namespace platform
