#pragma once
// The game on screen: a window with its GL renderer, the interface's fonts and
// draw list, hooked into the runtime's UI and render phases.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Fonts.h"
#include "platform/window/Window.h"

namespace app
{

class GameWindow
{
public:
    /// Opens the window (hidden and offscreen when `offscreen`) with up to `samples` samples per
    /// pixel (0: no multisampling; fewer when the device offers fewer), keeping the compiled
    /// shaders in `programCache` when given; nullptr and `error` when it cannot.
    static std::unique_ptr<GameWindow> Open(platform::Runtime& runtime, int width, int height, bool offscreen,
                                            std::string& error, int samples = platform::WindowDef{}.samples,
                                            const std::filesystem::path& programCache = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Plays until the window closes or the game quits, with real frame times.
    void RunInteractive();
    /// One frame: the window's events in, the runtime stepped by `seconds`, the frame shown.
    /// False once the window or the game asks to quit.
    bool Frame(float seconds);
    /// Writes the last drawn frame as a PNG; false when it cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    /// Shows the last drawn frame.
    void Present() { window_->SwapBuffers(); }

private:
    GameWindow(platform::Runtime& runtime, std::unique_ptr<platform::Window> window,
               std::unique_ptr<platform::GlRenderer> renderer);

    platform::Runtime& runtime_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::GlRenderer> renderer_;
    platform::Fonts fonts_;
    platform::UiDrawList ui_;
};

} // namespace app
