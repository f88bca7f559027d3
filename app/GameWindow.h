#pragma once
// The game on screen: a window with its GL renderer, the interface's fonts and
// draw list, hooked into the runtime's UI and render phases.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/FramePicture.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Fonts.h"
#include "platform/window/Window.h"

namespace app
{

/// Opens the game's window (hidden and offscreen when `offscreen`) with up to `samples` samples per
/// pixel (0: no multisampling; fewer when the device offers fewer), or says why it cannot.
platform::Result<std::unique_ptr<platform::Window>>
OpenGameWindow(int width, int height, bool offscreen, int samples = platform::WindowDef{}.samples,
               std::optional<platform::ScreenInsets> insets = std::nullopt);

class GameWindow
{
public:
    /// Draws `runtime`'s frames into `window` (from OpenGameWindow), or says why no renderer can be
    /// made for it. The renderer keeps its compiled shaders in `programCache` when given.
    static platform::Result<std::unique_ptr<GameWindow>> Open(platform::Runtime& runtime,
                                                              std::unique_ptr<platform::Window> window,
                                                              const std::filesystem::path& programCache = {});
    /// Opens the window (hidden and offscreen when `offscreen`) and its renderer in one go.
    static platform::Result<std::unique_ptr<GameWindow>> Open(platform::Runtime& runtime, int width,
                                                              int height, bool offscreen);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Plays until the window closes or the game quits, with real frame times, at most at the display's
    /// rate; a frame that would show the same picture as the one on screen is not drawn again.
    void RunInteractive();
    /// One frame: the window's events in, the runtime stepped by `seconds`, the frame shown.
    /// False once the window or the game asks to quit.
    bool Frame(float seconds);
    /// Writes the last drawn frame as a PNG; false when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    /// Shows the last drawn frame.
    void Present() { window_->SwapBuffers(); }
    /// Frames drawn so far (frames that showed nothing new are not drawn in interactive play).
    int DrawnFrames() const { return drawnFrames_; }

private:
    GameWindow(platform::Runtime& runtime, std::unique_ptr<platform::Window> window,
               std::unique_ptr<platform::GlRenderer> renderer);
    void Draw(platform::Scene& scene);

    platform::Runtime& runtime_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::GlRenderer> renderer_;
    platform::Fonts fonts_;
    platform::UiDrawList ui_;
    // The picture on screen and the one the frame would draw; compared only in interactive play.
    bool skipUnchanged_ = false;
    FramePicture shown_;
    FramePicture next_;
    bool drewThisFrame_ = false;
    int drawnFrames_ = 0;
};

} // namespace app
