#pragma once
// One offscreen 540 x 960 window with the GL renderer for a benchmark file.
// Other benchmarks may hold windows of their own, so the context is made
// current around each use (ContextGuard).

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/GlRenderer.h"
#include "platform/window/Window.h"

namespace bench
{

struct OffscreenGl
{
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::GlRenderer> renderer;
    SDL_Window* sdlWindow = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    OffscreenGl()
    {
        platform::WindowDef def;
        def.width = Width;
        def.height = Height;
        def.offscreen = true;
        def.vsync = false;
        auto opened = platform::Window::Open(def);
        if (!opened)
        {
            error = opened.Error();
            return;
        }
        window = std::move(opened).Value();
        sdlWindow = SDL_GL_GetCurrentWindow();
        context = SDL_GL_GetCurrentContext();
        platform::RendererDef rendererDef;
        rendererDef.samples = window->Samples();
        auto created = platform::GlRenderer::Create(rendererDef);
        if (!created)
        {
            error = created.Error();
            return;
        }
        renderer = std::move(created).Value();
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;
    /// The renderer lets go of its GL objects in its own context, whatever is current at exit.
    ~OffscreenGl()
    {
        if (sdlWindow && context) SDL_GL_MakeCurrent(sdlWindow, context);
        renderer.reset();
    }
    /// The one window of the benchmarks that use this header, made at the first call.
    static OffscreenGl& Get()
    {
        static OffscreenGl gl;
        return gl;
    }
};

/// Puts back whatever context was current when it was made.
class ContextGuard
{
public:
    ContextGuard() : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {}
    ~ContextGuard() { SDL_GL_MakeCurrent(window_, context_); }
    void Use(const OffscreenGl& gl) const { SDL_GL_MakeCurrent(gl.sdlWindow, gl.context); }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

} // namespace bench
