#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform
{

namespace
{

std::optional<Key> MapKey(const SDL_Keysym& key)
{
    // Physical positions first, so WASD stays under the fingers on any layout.
    switch (key.scancode)
    {
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    default:
        break;
    }
    switch (key.sym)
    {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_a:
        return Key::A;
    case SDLK_d:
        return Key::D;
    case SDLK_w:
        return Key::W;
    case SDLK_s:
        return Key::S;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

std::optional<int> MapButton(Uint8 button)
{
    if (button == SDL_BUTTON_LEFT) return 0;
    if (button == SDL_BUTTON_RIGHT) return 1;
    return std::nullopt;
}

struct Attempt
{
    GlApi api;
    int samples;
};

void SetAttributes(const Attempt& attempt)
{
    SDL_GL_ResetAttributes();
    if (attempt.api == GlApi::Core33)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    else
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples);
}

// The most samples up to `asked` that are a power of two; 0 for none.
int PowerOfTwoSamples(int asked)
{
    int samples = 1;
    while (samples * 2 <= asked && samples < 64)
        samples *= 2;
    return samples > 1 ? samples : 0;
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Video drivers that draw into memory: a window there is never seen.
bool ShowsNothing(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// On a desktop Unix what can show a window is plain before the video system starts: a Wayland
// socket or an X display. Without either the video system would fall back to drawing into memory,
// unseen, after the display libraries print their own complaints; so a window stops here, and with
// only an X display only X is tried. Returns why no window can be shown, or nothing.
std::optional<std::string> ChooseDisplay()
{
#if defined(__unix__) && !defined(__ANDROID__)
    if (IsSet("SDL_VIDEODRIVER") || IsSet("WAYLAND_DISPLAY")) return std::nullopt;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtimeDir && *runtimeDir &&
        std::filesystem::exists(std::filesystem::path(runtimeDir) / "wayland-0", ec))
        return std::nullopt;
    if (!IsSet("DISPLAY"))
        return "there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return std::nullopt;
#else
    return std::nullopt;
#endif
}

} // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowDef& def)
{
    using Opened = Result<std::unique_ptr<Window>>;
    if (def.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else if (auto missing = ChooseDisplay())
        return Opened::Failure(*missing);
    // Touches are handled as touches; the synthetic mouse events they would make are dropped anyway.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        const char* display = std::getenv("DISPLAY");
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!def.offscreen && !IsSet("SDL_VIDEODRIVER") && asked && std::strcmp(asked, "x11") == 0 && display)
            return Opened::Failure("the X display \"" + std::string(display) + "\" cannot be reached");
        return Opened::Failure(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // A visible window on a driver that shows nothing would run unseen; that driver only when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!def.offscreen && ShowsNothing(driver) && !(asked && std::strstr(asked, driver)))
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Opened::Failure("there is no display to show it on (the video system found only its \"" +
                               std::string(driver) + "\" driver)");
    }

    std::unique_ptr<Window> window(new Window());
    window->escapeQuits_ = def.escapeQuits;
    window->safeInsets_ = def.safeInsets;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.offscreen) flags |= SDL_WINDOW_HIDDEN;

    std::string error;
    std::vector<Attempt> attempts;
    const GlApi first = def.preferGles ? GlApi::Es30 : GlApi::Core33;
    const GlApi second = def.preferGles ? GlApi::Core33 : GlApi::Es30;
    for (GlApi api : {first, second})
    {
        // A multisampled framebuffer: the samples asked for, then fewer (powers of two) as far
        // as none, until the device takes one. Otherwise one sample a pixel: the renderer
        // multisamples in a target of its own.
        if (def.multisampledFramebuffer)
        {
            if (def.samples > 1) attempts.push_back({api, def.samples});
            for (int samples = 16; samples > 1; samples /= 2)
                if (samples < def.samples) attempts.push_back({api, samples});
        }
        attempts.push_back({api, 0});
    }
    for (const Attempt& attempt : attempts)
    {
        SetAttributes(attempt);
        window->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           def.width, def.height, flags);
        if (!window->window_)
        {
            error = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_);
        if (window->context_)
        {
            window->api_ = attempt.api;
            window->samples_ = def.multisampledFramebuffer ? attempt.samples : PowerOfTwoSamples(def.samples);
            window->multisampledFramebuffer_ = def.multisampledFramebuffer && attempt.samples > 1;
            break;
        }
        error = std::string("cannot make an OpenGL 3.3 core or GLES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window->window_);
        window->window_ = nullptr;
    }
    if (!window->context_) return Opened::Failure(error); // the destructor hands the video system back

    // Without vsync support (offscreen) frames simply run free.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    window->RefreshScale();
    return window;
}

Window::~Window()
{
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::DrawableWidth() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::DrawableHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::RefreshScale()
{
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
    scale_ = Vec2(float(dw) / float(w), float(dh) / float(h));
    drawable_ = Vec2(float(dw), float(dh));
}

Vec2 Window::WindowToPixels(float x, float y) const
{
    // The centre of the window unit under the cursor, flipped to a bottom-left origin.
    return Vec2((x + 0.5f) * scale_.x, drawable_.y - (y + 0.5f) * scale_.y);
}

ScreenInsets Window::SystemInsets() const
{
    ScreenInsets insets;
    // Only a window that covers its display (a phone's, or a desktop's full screen) loses edges to
    // it; a desktop window is placed by the window manager, or may simply be larger than the display.
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) return insets;
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect usable{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return insets;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // What the display keeps of the window: its status bar, a cut-out's strip.
    const auto kept = [](int amount, int size) { return float(std::clamp(amount, 0, size)); };
    insets.left = kept(usable.x - x, w) * scale_.x;
    insets.top = kept(usable.y - y, h) * scale_.y;
    insets.right = kept(x + w - (usable.x + usable.w), w) * scale_.x;
    insets.bottom = kept(y + h - (usable.y + usable.h), h) * scale_.y;
    return insets;
}

void Window::UpdateScreen(Screen& screen) const
{
    screen.SetSize(int(drawable_.x), int(drawable_.y));
    // In drawable pixels: what falls on the bars beside a narrower column takes nothing from it.
    ScreenInsets insets = safeInsets_ ? *safeInsets_ : SystemInsets();
    const float bar = screen.Origin().x;
    insets.left = std::max(0.0f, insets.left - bar);
    insets.right = std::max(0.0f, insets.right - (drawable_.x - bar - float(screen.Width())));
    screen.SetSafeInsets(insets);
}

void Window::PollEvents(Input& input, Screen& screen)
{
    RefreshScale();
    UpdateScreen(screen);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event, input, screen);
    UpdateScreen(screen);
}

void Window::Translate(const SDL_Event& event, Input& input, Screen& screen)
{
    switch (event.type)
    {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            quit_ = true;
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            exposed_ = true;
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_RESIZED)
        {
            RefreshScale();
            UpdateScreen(screen);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // A touch already arrives as a touch; its mouse echo would press twice.
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        const auto button = MapButton(event.button.button);
        if (!button) break;
        const Vec2 p = screen.FromDrawable(WindowToPixels(float(event.button.x), float(event.button.y)));
        // A press on the bars beside the game's column does nothing, and neither does its release.
        const unsigned bit = 1u << *button;
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            if (!screen.Contains(p))
            {
                barButtons_ |= bit;
                break;
            }
            barButtons_ &= ~bit;
            input.Queue(InputEvent::PointerDown(*button, p));
        }
        else if (!(barButtons_ & bit))
            input.Queue(InputEvent::PointerUp(*button, p));
        else
            barButtons_ &= ~bit;
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input.Queue(InputEvent::PointerMove(
                screen.FromDrawable(WindowToPixels(float(event.motion.x), float(event.motion.y)))));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        // Normalised 0..1 from the top-left across the window.
        const Vec2 p =
            screen.FromDrawable(Vec2(event.tfinger.x * drawable_.x, (1.0f - event.tfinger.y) * drawable_.y));
        const int id = static_cast<int>(event.tfinger.fingerId);
        // A finger put down on the bars is ignored until it lifts.
        const auto onBar = std::find(barFingers_.begin(), barFingers_.end(), id);
        if (event.type == SDL_FINGERDOWN)
        {
            if (!screen.Contains(p))
            {
                if (onBar == barFingers_.end()) barFingers_.push_back(id);
                break;
            }
            if (onBar != barFingers_.end()) barFingers_.erase(onBar);
            input.Queue(InputEvent::TouchDown(id, p));
        }
        else if (onBar != barFingers_.end())
        {
            if (event.type == SDL_FINGERUP) barFingers_.erase(onBar);
        }
        else if (event.type == SDL_FINGERMOTION)
            input.Queue(InputEvent::TouchMove(id, p));
        else
            input.Queue(InputEvent::TouchUp(id, p));
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const auto key = MapKey(event.key.keysym);
        if (!key) break;
        if (event.type == SDL_KEYDOWN)
        {
            if (event.key.repeat) break;
            input.Queue(InputEvent::KeyDown(*key));
            if (*key == Key::Escape && escapeQuits_) quit_ = true;
        }
        else
            input.Queue(InputEvent::KeyUp(*key));
        break;
    }
    default:
        break;
    }
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(window_);
}

int Window::RefreshRate() const
{
    constexpr int Default = 60;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
        return Default;
    return mode.refresh_rate;
}

bool Window::IsShown() const
{
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
}

void Window::WaitForEvent(int milliseconds)
{
    if (milliseconds > 0) SDL_WaitEventTimeout(nullptr, milliseconds);
}

} // namespace platform
