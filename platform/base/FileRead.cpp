#include "platform/base/FileRead.h"

#include <fstream>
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
    while (in)
    {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (text.size() + got > maxBytes) return Refused(source, TooLarge(maxBytes));
        text.append(buffer, got);
    }
    if (in.bad()) return Refused(source, "read error");
    return text;
}

Result<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    namespace fs = std::filesystem;
    const std::string source = file.generic_string();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return Refused(source, "no such file");
    if (fs::is_directory(status)) return Refused(source, "it is a folder; expected a file");
    if (!fs::is_regular_file(status)) return Refused(source, "not a regular file");
    // The size on disk refuses a huge file before any of it is read; the read below still
    // counts, in case the file grows meanwhile.
    if (const auto size = fs::file_size(file, ec); !ec && size > maxBytes)
        return Refused(source, TooLarge(maxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refused(source, "no permission");
    return ReadStream(in, source, maxBytes);
}

} // namespace platform
