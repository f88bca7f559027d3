#pragma once
// Linked GL programs kept in a file between runs, so a later start hands the
// driver its own binaries instead of running the shader compiler (which costs
// megabytes of memory and most of the renderer's start-up). The file belongs to
// one driver and one set of shader sources, named by a key; any other file, or
// a damaged one, is ignored and written afresh.
//
// The format, little-endian: "BWPROGS1", the key (u32 length, bytes), the count
// of programs (u32), then per program its name (u32 length, bytes), the
// driver's binary format (u32) and the binary (u32 length, bytes). Limits below.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace platform
{

/// One program as the driver hands it out and takes it back.
struct ProgramBinary
{
    std::uint32_t format = 0;
    std::vector<std::uint8_t> bytes;
};

class ProgramCache
{
public:
    static constexpr std::size_t MaxKeyBytes = 4096;
    static constexpr std::size_t MaxPrograms = 32;
    static constexpr std::size_t MaxNameBytes = 64;
    static constexpr std::size_t MaxBinaryBytes = 8u << 20;
    static constexpr std::uintmax_t MaxFileBytes = 32u << 20;

    /// The programs in `file` when it was written under `key`. A missing file or one
    /// of another key gives an empty cache quietly; a damaged one, after one line on
    /// `log` (when given) naming the file and what is wrong.
    static ProgramCache Load(const std::filesystem::path& file, const std::string& key, std::ostream* log);

    /// The program stored under `name`, or nullptr.
    const ProgramBinary* Find(const std::string& name) const;
    /// Stores (or replaces) a program; names and binaries beyond the limits are not kept.
    void Put(const std::string& name, ProgramBinary binary);
    /// True when programs were put since the cache was loaded.
    bool Changed() const { return changed_; }
    /// Writes the cache to `file` through a temporary file, so a crash never leaves half
    /// a file; false when it cannot be written.
    bool Save(const std::filesystem::path& file) const;

    const std::string& Key() const { return key_; }

private:
    std::string key_;
    std::map<std::string, ProgramBinary> programs_;
    bool changed_ = false;
};

} // namespace platform
