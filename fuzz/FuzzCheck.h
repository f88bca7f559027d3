#pragma once
// What every fuzz target checks besides "no crash": a refusal is one line that
// names its source, and what a reader accepts keeps the promises of its format.
// A broken promise aborts, which the fuzzer records as a crash.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz
{

[[noreturn]] inline void Broken(std::string_view what, std::string_view detail = {})
{
    std::fprintf(stderr, "fuzz check failed: %.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(std::min<std::size_t>(detail.size(), 2000)), detail.data());
    std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view detail = {})
{
    if (!ok) Broken(what, detail);
}

/// True when the text holds a character that could end or rewrite a terminal line.
inline bool HasControlCharacters(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

/// A message about bad input: not empty, one line, no control characters, and it starts with `source`.
inline void CheckMessage(std::string_view message, std::string_view source)
{
    Check(!message.empty(), "a refusal without a message");
    Check(!HasControlCharacters(message), "a message that is not one clean line", message);
    Check(message.starts_with(source), "a message that does not name its source first", message);
    Check(message.size() < 4096, "a message longer than 4 KiB", message.substr(0, 200));
}

/// True when a reader refused its input, after checking the refusal's message.
template <class Result> bool Refused(const Result& result, std::string_view source)
{
    if (result) return false;
    CheckMessage(result.Error(), source);
    return true;
}

inline void CheckFinite(float v, std::string_view what)
{
    Check(std::isfinite(v), "an accepted number that is not finite", what);
}

/// A folder of this process's own for targets that read files, emptied on every call.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = []
    {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "boltworks-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Broken("cannot make a scratch folder", pattern);
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return std::filesystem::path(pattern);
    }();
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(item.path(), ec);
    return folder;
}

} // namespace fuzz
