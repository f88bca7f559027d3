#pragma once
// Reads a whole file into memory with a size limit, so that no loader can be
// made to swallow a huge file by mistake. Each refusal is one message that
// names the file.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/base/Result.h"

namespace platform
{

/// The limit the content loaders use: far beyond any level, table or script.
inline constexpr std::size_t DefaultFileLimit = 16u << 20;

/// The bytes of `file` as text. Fails with "file: cannot be read (why)" when it is missing, is a
/// folder, cannot be opened or holds more than `maxBytes`.
Result<std::string> ReadFile(const std::filesystem::path& file, std::size_t maxBytes = DefaultFileLimit);

/// The rest of `in` (a pipe or a terminal); `source` names it in the message when more than
/// `maxBytes` arrive or reading fails.
Result<std::string> ReadStream(std::istream& in, const std::string& source,
                               std::size_t maxBytes = DefaultFileLimit);

} // namespace platform
