#pragma once
// Automation scripts: JSON Lines, one command per line, read and checked as a
// whole before any of it runs, so a bad line stops the run before it starts.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Result.h"
#include "platform/math/Math.h"

namespace app
{

/// The largest script read (README, "Headless automation").
inline constexpr std::size_t MaxScriptBytes = 4u << 20;
/// The longest string a "set" command stores.
inline constexpr std::size_t MaxSetStringBytes = 65536;

/// Scripted runs advance the game in frames of this length.
inline constexpr int FramesPerSecond = 60;
inline constexpr float FrameSeconds = 1.0f / FramesPerSecond;
/// A "wait" lasts at most ten hours of game time, a "frames" as many frames.
inline constexpr int MaxWaitSeconds = 36000;
inline constexpr long long MaxScriptFrames = static_cast<long long>(MaxWaitSeconds) * FramesPerSecond;
/// Pixel coordinates lie within ±MaxPixel: twice the largest screen, so drags may leave it.
inline constexpr int MaxPixel = 16384;

struct Command
{
    enum class Kind
    {
        Wait,
        Frames,
        Tap,
        Press,
        Move,
        Release,
        Load,
        Set,
        State,
        Quit,
        Type,
        Touches
    };
    Kind kind = Kind::State;
    /// Line of the script it came from (1 is the first).
    int line = 0;
    /// Frames to run (wait, frames).
    int frames = 0;
    /// The bolt to tap; empty means the pixel `point` (tap, press, move) or the button.
    std::string bolt;
    /// The interface button to tap, by its name in the `ui` state.
    std::string button;
    /// The text field to type into, and its new text (type).
    std::string field;
    std::string text;
    /// The touches to hold, in id order (touches); empty lifts them all.
    std::vector<platform::Vec2> points;
    platform::Vec2 point{0.0f};
    /// The scene to load.
    std::string scene;
    /// The stored key and value to write (set).
    std::string key;
    std::variant<int, std::string> value;
};

struct Script
{
    /// Names the script in messages: its file, or "<stdin>".
    std::string source;
    std::vector<Command> commands;
};

/// Whole frames that cover `seconds` of game time, with a little tolerance for rounding.
long long FramesFor(double seconds);

/// Parses a whole script; the first bad line fails with "source:line: what was wrong and what was expected".
/// The text's first line is numbered `firstLine` (a streamed script is parsed a line at a time).
platform::Result<Script> ParseScript(std::string_view text, std::string source, int firstLine = 1);

} // namespace app
