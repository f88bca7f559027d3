/*
 * Turns a file or an open stream into one string, never returning more than the caller's byte
 * limit, and words each failure as a message that starts with the source's name. For files, the
 * descriptor is opened once and its type and size are taken from that same descriptor, so the
 * checks and the reads concern the same file. Reads go by offset and are repeated until the end of
 * the file shows itself as a short count.
 */
#include "platform/base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <system_error>

namespace platform
{

namespace
{
Result<std::string> Refused(const std::string& source, const std::string& why)
{
    return Result<std::string>::Failure(source + ": cannot be read (" + why + ")");
}

std::string TooLarge(std::size_t maxBytes)
{
    return "larger than " + std::to_string(maxBytes) + " bytes";
}
} // namespace

Result<std::string> ReadStream(std::istream& in, const std::string& source, std::size_t maxBytes)
{
    std::string text;
    char buffer[16384];
    // The last read usually comes up short and sets both eofbit and failbit, yet gcount() still
    // tells how many bytes arrived, so they are kept before the loop ends.
    while (in)
    {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > maxBytes) return Refused(source, TooLarge(maxBytes));
        text.append(buffer, got);
    }
    // Only badbit means a real failure here; failbit is the normal result of reaching the end.
    if (in.bad()) return Refused(source, "read error");
    return text;
}

OpenedFile::OpenedFile(const std::filesystem::path& file)
{
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat status
    {
    };
    if (::fstat(fd_, &status) != 0)
    {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    regular_ = S_ISREG(status.st_mode);
    folder_ = S_ISDIR(status.st_mode);
    size_ = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

OpenedFile::~OpenedFile()
{
    if (fd_ >= 0) ::close(fd_);
}

// pread may return fewer bytes than asked before the end of the file, so the loop goes on until
// `out` is full or a read gives 0. A call interrupted by a signal is simply repeated.
std::optional<std::size_t> OpenedFile::ReadAt(std::uint64_t at, std::span<std::uint8_t> out) const
{
    std::size_t got = 0;
    while (got < out.size())
    {
        const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

Result<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    namespace fs = std::filesystem;
    const OpenedFile opened(file);
    if (!opened.IsOpen())
    {
        // Why it cannot be opened, in the same words as a look at the path would give.
        const std::string source = file.generic_string();
        std::error_code ec;
        const fs::file_status status = fs::status(file, ec);
        if (!fs::exists(status)) return Refused(source, "no such file");
        if (fs::is_directory(status)) return Refused(source, "it is a folder; expected a file");
        if (!fs::is_regular_file(status)) return Refused(source, "not a regular file");
        return Refused(source, "no permission");
    }
    // Opening a folder read-only succeeds on POSIX systems, so the type has to be checked here as
    // well as in the branch above.
    if (opened.IsFolder()) return Refused(file.generic_string(), "it is a folder; expected a file");
    if (!opened.IsRegular()) return Refused(file.generic_string(), "not a regular file");
    // The size on disk refuses a huge file before any of it is read; the read below still
    // counts, in case the file grows meanwhile.
    if (opened.Size() > maxBytes) return Refused(file.generic_string(), TooLarge(maxBytes));
    // The extra byte lets one pass detect the end: a 10-byte file gets an 11-byte buffer, ReadAt
    // returns 10, and 10 < 11 ends the loop.
    std::string text(static_cast<std::size_t>(opened.Size()) + 1, '\0');
    std::size_t have = 0;
    for (;;)
    {
        const std::size_t want = text.size() - have;
        const auto got = opened.ReadAt(have, {reinterpret_cast<std::uint8_t*>(text.data()) + have, want});
        if (!got) return Refused(file.generic_string(), "read error");
        have += *got;
        if (have > maxBytes) return Refused(file.generic_string(), TooLarge(maxBytes));
        if (*got < want) break;
        // Grown since its size was read: read on.
        text.resize(text.size() + std::min<std::size_t>(text.size(), maxBytes + 1 - have) + 1);
    }
    // Drops the unused tail of zero bytes, at least the one extra byte.
    text.resize(have);
    return text;
}

} // namespace platform
