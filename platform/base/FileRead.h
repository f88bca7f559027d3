#pragma once
// Reads a whole file into memory with a size limit, so that no loader can be
// made to swallow a huge file by mistake. Each refusal is one message that
// names the file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "platform/base/Result.h"

namespace platform
{

/// The limit the content loaders use: far beyond any level, table or script.
inline constexpr std::size_t DefaultFileLimit = 16u << 20;

/// A file opened for reading by offset, closed when this goes: a few system calls where a stream
/// would make a dozen, for the many small files read at start.
class OpenedFile
{
public:
    /// Opens `file` for reading; a FIFO or device is opened without waiting on it. A missing,
    /// unreadable or otherwise unopenable path leaves it closed (IsOpen() false).
    explicit OpenedFile(const std::filesystem::path& file);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    /// What the open file is, known once it is open.
    bool IsRegular() const { return regular_; }
    bool IsFolder() const { return folder_; }
    std::uint64_t Size() const { return size_; }
    /// Up to `out.size()` bytes from offset `at`: how many were read (fewer only at the end of the
    /// file), or nothing on a read error.
    std::optional<std::size_t> ReadAt(std::uint64_t at, std::span<std::uint8_t> out) const;

private:
    int fd_ = -1;
    bool regular_ = false;
    bool folder_ = false;
    std::uint64_t size_ = 0;
};

/// The bytes of `file` as text. Fails with "file: cannot be read (why)" when it is missing, is a
/// folder, cannot be opened or holds more than `maxBytes`.
Result<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes = DefaultFileLimit);

/// The rest of `in` (a pipe or a terminal); `source` names it in the message when more than
/// `maxBytes` arrive or reading fails.
Result<std::string> ReadStream(std::istream& in, const std::string& source,
                               std::size_t maxBytes = DefaultFileLimit);

} // namespace platform
