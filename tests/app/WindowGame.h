#pragma once
// The game drawn into a hidden offscreen window in this process, with the
// shipped content loaded: what the windowed tests play on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/GameWindow.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"

namespace window_game
{

constexpr float Frame = 1.0f / 60.0f;

struct WindowGame
{
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<boltworks::GameContent> content;
    std::unique_ptr<app::GameWindow> window;

    /// Opens a `width` x `height` window; `prepare` runs on the runtime first (stored settings). Says
    /// why when no GL context can be made here, for the test to skip; a content that does not load fails.
    std::optional<std::string> Open(int width, int height,
                                    const std::function<void(platform::Runtime&)>& prepare = {})
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime = std::make_unique<platform::Runtime>(platform::RuntimeConfig{});
        runtime->SetUiPhase(platform::HandleUiInput);
        if (prepare) prepare(*runtime);
        auto opened = app::GameWindow::Open(*runtime, width, height, true);
        if (!opened) return "no GL context can be made here: " + opened.Error();
        window = std::move(opened).Value();
        auto loaded = boltworks::LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
        EXPECT_TRUE(loaded) << loaded.Error();
        if (loaded) content = std::make_unique<boltworks::GameContent>(std::move(loaded).Value());
        return std::nullopt;
    }
    /// The window goes before the runtime whose screen it keeps.
    void Close()
    {
        window.reset();
        runtime.reset();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            window->Frame(Frame);
    }
};

} // namespace window_game
