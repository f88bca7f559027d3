#pragma once
// The command line of the boltworks binary.

#include <array>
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
    /// The camera can be flown (movement keys) and turned (secondary button).
    bool freeCamera = false;
    /// Levels start live, without their 3.5 s opening.
    bool noIntro = false;
    bool help = false;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::uint64_t> seed;
    /// Frames to run when no script drives the run.
    int frames = 60;
    /// The content folder; none looks it up.
    std::optional<std::filesystem::path> contentDirectory;
    /// The scene to start in, by name.
    std::optional<std::string> scene;
    /// A level file to start in (it need not be part of the content).
    std::optional<std::filesystem::path> levelFile;
    /// The automation script; "-" reads standard input.
    std::optional<std::string> script;
    /// Commands come from standard input a line at a time, each run as it arrives.
    bool stream = false;
    /// Draw offscreen and write the frame as PNG after `after` seconds of game time.
    std::optional<std::filesystem::path> screenshot;
    float after = 1.0f;
    /// Window (or screenshot) size in pixels.
    int width = 540;
    int height = 960;
    /// Pixels the system keeps at the top, right, bottom and left edges (a notch, a home bar), given by
    /// hand to try a phone's shape on the desktop; none takes what the display says.
    std::optional<std::array<int, 4>> insets;
    /// Samples per pixel asked of the window for smooth edges (0: none); the device may offer fewer.
    int msaa = 4;
    /// Print the stored analytics events and exit.
    bool analytics = false;
};

/// Parses argv; on a bad argument returns nothing and sets `error` to a one-line message.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

/// The usage text printed by --help.
std::string UsageText();

} // namespace app
