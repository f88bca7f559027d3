#pragma once
// The game window and its GL context. Turns device events into input events
// with pixel positions in the game column's pixels (origin bottom-left, y up)
// and keeps the screen service at the drawable size, which may differ from the
// window size on high-density displays. Presses on the bars beside a narrower
// column (a portrait game in a landscape window) are dropped.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Result.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"

struct SDL_Window;
union SDL_Event;

namespace platform
{

struct WindowDef
{
    std::string title = "Boltworks";
    /// Window size in window units (portrait by default).
    int width = 540;
    int height = 960;
    bool resizable = true;
    /// Wait for the display between frames.
    bool vsync = true;
    /// Multisampling for smooth edges (0 or 1: none): the samples per pixel the frame is drawn
    /// with (Samples()). The renderer draws the scene with them into a target of its own and
    /// resolves it into the window's framebuffer, which then has one sample a pixel.
    int samples = 4;
    /// The window's own framebuffer multisampled with `samples` instead, for a program that draws
    /// straight into it; where the device refuses that, fewer samples are tried (powers of two)
    /// down to none.
    bool multisampledFramebuffer = false;
    /// No visible window and no display server: the offscreen video driver, same code path.
    bool offscreen = false;
    /// Ask for GLES 3.0 before OpenGL 3.3 core (as a phone would).
    bool preferGles = false;
    /// Escape asks to quit (it is still passed on as a key).
    bool escapeQuits = true;
    /// The edges the system keeps for itself, in drawable pixels, given by hand (to try a phone's
    /// notch and home bar on the desktop); none takes what the display leaves usable.
    std::optional<ScreenInsets> safeInsets;
};

/// Which kind of GL context the window holds.
enum class GlApi
{
    Core33,
    Es30
};

class Window
{
public:
    /// Opens a window with a current GL context, or says why none can be made.
    static Result<std::unique_ptr<Window>> Open(const WindowDef& def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Queues the pending device events on `input` and brings `screen` to the drawable size and its
    /// safe insets to what the system keeps (or WindowDef::safeInsets).
    void PollEvents(Input& input, Screen& screen);
    /// Brings `screen` to the drawable size and its safe insets up to date without reading events.
    void UpdateScreen(Screen& screen) const;
    /// The window was closed or Escape pressed (see WindowDef::escapeQuits).
    bool QuitRequested() const { return quit_; }
    /// Whether the system asked for the window's picture again since the last call (it was uncovered).
    bool TakeExposed() { return std::exchange(exposed_, false); }
    /// Shows the frame just drawn.
    void SwapBuffers();
    /// Frames per second of the display the window is on (60 when it does not say).
    int RefreshRate() const;
    /// Whether the window can be seen at all (not minimised or hidden).
    bool IsShown() const;
    /// Sleeps until a device event is pending or `milliseconds` have passed; the event stays queued.
    void WaitForEvent(int milliseconds);

    /// Size of the GL drawable in pixels.
    int DrawableWidth() const;
    int DrawableHeight() const;
    GlApi Api() const { return api_; }
    /// The multisampling to draw with: as asked (a power of two, 0 for none); with
    /// WindowDef::multisampledFramebuffer, what the window's framebuffer got (the driver may give
    /// more; the renderer reads the count in use). Hand it to the renderer (RendererDef::samples),
    /// which takes as many of them as the device offers.
    int Samples() const { return samples_; }
    /// Whether the window's own framebuffer was asked to be multisampled (see WindowDef).
    bool MultisampledFramebuffer() const { return multisampledFramebuffer_; }

private:
    Window() = default;
    void Translate(const SDL_Event& event, Input& input, Screen& screen);
    void RefreshScale();
    Vec2 WindowToPixels(float x, float y) const;
    /// What the display keeps of the window's edges (a status bar, a cut-out), in drawable pixels.
    ScreenInsets SystemInsets() const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlApi api_ = GlApi::Core33;
    int samples_ = 0;
    bool multisampledFramebuffer_ = false;
    bool escapeQuits_ = true;
    std::optional<ScreenInsets> safeInsets_;
    bool quit_ = false;
    bool exposed_ = false;
    // Drawable pixels per window unit, and the drawable height for the y flip.
    Vec2 scale_{1.0f};
    Vec2 drawable_{1.0f};
    // Mouse buttons (one bit each) and fingers pressed on the bars: their releases are dropped too.
    unsigned barButtons_ = 0;
    std::vector<int> barFingers_;
};

} // namespace platform
