// The floor of the window's memory: a program that opens the game's window and
// GL context the same way (platform/window, 540 x 960, multisampled as asked)
// and only clears and shows frames until it is told to stop (SIGTERM or the
// window closing). The memory benchmark runs it beside the game.

#include <epoxy/gl.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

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
    platform::Input input;
    platform::Screen screen;
    while (!window->QuitRequested())
    {
        window->PollEvents(input, screen);
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->SwapBuffers();
        // An offscreen surface does not pace frames; waiting keeps this as calm as the game.
        glFinish();
    }
    return 0;
}
