#pragma once
// The window side of a run: the game's window with its renderer, and a player's sound output and
// rumble. Only the window program (`boltworks-window`) has it. The `boltworks` program runs
// headless without loading the display, sound and GL libraries at all, and hands every run that
// needs a window over to the window program beside it, with the same command line.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Result.h"
#include "platform/runtime/Runtime.h"
#include "platform/camera/Screen.h"

namespace app
{

/// True in the window program, which has a display side; false in the headless program.
extern const bool HasDisplay;

/// Runs the window program next to this one in this process, with the same arguments. Returns only
/// when it cannot be started, with the reason.
std::string HandOverToWindowProgram(char** argv);

/// The game's window and, once attached to a runtime, its renderer.
class Display
{
public:
    virtual ~Display() = default;
    /// Draws `runtime`'s frames from now on, keeping compiled shaders in `programCache`, or says why
    /// no renderer can be made for the window.
    virtual std::optional<std::string> Attach(platform::Runtime& runtime,
                                              const std::filesystem::path& programCache) = 0;
    /// Plays until the window closes or the game quits.
    virtual void RunInteractive() = 0;
    /// Frames drawn so far.
    virtual int DrawnFrames() const = 0;
    /// Writes the last drawn frame as a PNG; false when it cannot be written.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

/// Opens the game's window (hidden and offscreen when `offscreen`) with up to `samples` samples per
/// pixel, or says why it cannot.
platform::Result<std::unique_ptr<Display>> OpenDisplay(int width, int height, bool offscreen, int samples,
                                                       std::optional<platform::ScreenInsets> insets);

/// Gives a player's run its sound output and rumble.
void OpenPlayerDevices(platform::RuntimeConfig& config, std::ostream& log);

} // namespace app
