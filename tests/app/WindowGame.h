#pragma once
// The base of the tests that run the game in its real window: a fresh runtime with the interface's
// input phase, the game's window opened offscreen over it and the shipped content loaded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/GameWindow.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"

struct WindowGame : ::testing::Test
{
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<boltworks::GameContent> content;
    std::unique_ptr<app::GameWindow> window;

    /// Opens it all, `before` run first on the fresh stored settings; skips the test where no GL
    /// context can be made (the caller returns when IsSkipped() or HasFatalFailure()).
    void OpenWindow(const std::function<void(platform::Settings&)>& before = {})
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime = std::make_unique<platform::Runtime>(platform::RuntimeConfig{});
        runtime->SetUiPhase(platform::HandleUiInput);
        if (before) before(runtime->GetSettings());
        auto opened = app::GameWindow::Open(*runtime, 540, 960, true);
        if (!opened) GTEST_SKIP() << "no GL context can be made here: " << opened.Error();
        window = std::move(opened).Value();
        auto loaded = boltworks::LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
        ASSERT_TRUE(loaded) << loaded.Error();
        content = std::make_unique<boltworks::GameContent>(std::move(loaded).Value());
    }
    void TearDown() override
    {
        window.reset();
        runtime.reset();
    }
    /// Runs `count` frames of 1/60 s through the window.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            window->Frame(1.0f / 60.0f);
    }
};
