// The floor of the window's memory: a program that opens the game's window and
// GL context the same way (platform/window, 540 x 960: one sample a pixel) and
// draws as the game's renderer does, into a multisampled target of the samples
// asked for (the first argument, default the window's) resolved into the
// window, only clearing it, and shows frames until it is told to stop (SIGTERM
// or the window closing). The memory benchmark runs it beside the game.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "bench/MultisampledTarget.h"
#include "platform/window/Window.h"

int main(int argc, char** argv)
{
    platform::WindowDef def;
    def.offscreen = true;
    if (argc > 1) def.samples = std::atoi(argv[1]);
    auto opened = platform::Window::Open(def);
    if (!opened)
    {
        std::cerr << "boltworks: " << opened.Error() << "\n";
        return 1;
    }
    const auto window = std::move(opened).Value();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::min(window->Samples(), int(most));
    platform::Input input;
    platform::Screen screen;
    std::unique_ptr<bench::MultisampledTarget> target;
    while (!window->QuitRequested())
    {
        window->PollEvents(input, screen);
        if (!target || target->Width() != screen.DrawableWidth() ||
            target->Height() != screen.DrawableHeight())
            target = std::make_unique<bench::MultisampledTarget>(screen.DrawableWidth(),
                                                                 screen.DrawableHeight(), samples);
        target->Bind();
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        target->Resolve();
        window->SwapBuffers();
        // An offscreen surface does not pace frames; waiting keeps this as calm as the game.
        glFinish();
    }
    return 0;
}
