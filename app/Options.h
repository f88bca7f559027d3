#pragma once
// The command line of the boltworks binary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app
{

struct Options
{
    bool headless = false;
    bool help = false;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::uint64_t> seed;
    /// Frames to run headless when no script drives the run.
    int frames = 60;
};

/// Parses argv; on a bad argument returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text printed by --help.
std::string UsageText();

} // namespace app
