#include "app/GameWindow.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "platform/render/ImageFile.h"
#include "platform/ui/Canvas.h"

namespace app
{

namespace
{
// A frame longer than this (a stall, a debugger) counts as this long, so
// nothing jumps across the board.
constexpr float LongestFrame = 0.1f;
// How long a hidden window sleeps between looks at its events.
constexpr int HiddenWaitMilliseconds = 250;
} // namespace

platform::Result<std::unique_ptr<platform::Window>>
OpenGameWindow(int width, int height, bool offscreen, int samples,
               std::optional<platform::ScreenInsets> insets)
{
    platform::WindowDef def;
    def.safeInsets = insets;
    def.width = width;
    def.height = height;
    def.offscreen = offscreen;
    def.samples = samples;
    return platform::Window::Open(def);
}

platform::Result<std::unique_ptr<GameWindow>> GameWindow::Open(platform::Runtime& runtime,
                                                               std::unique_ptr<platform::Window> window,
                                                               const std::filesystem::path& programCache)
{
    using Opened = platform::Result<std::unique_ptr<GameWindow>>;
    platform::RendererDef rendererDef;
    rendererDef.programCache = programCache;
    rendererDef.log = &std::cerr;
    rendererDef.samples = window->Samples();
    auto renderer = platform::GlRenderer::Create(rendererDef);
    if (!renderer) return Opened::Failure(renderer.Error());
    window->UpdateScreen(runtime.GetScreen());
    return std::unique_ptr<GameWindow>(
        new GameWindow(runtime, std::move(window), std::move(renderer).Value()));
}

platform::Result<std::unique_ptr<GameWindow>> GameWindow::Open(platform::Runtime& runtime, int width,
                                                               int height, bool offscreen)
{
    auto window = OpenGameWindow(width, height, offscreen);
    if (!window) return platform::Result<std::unique_ptr<GameWindow>>::Failure(window.Error());
    return Open(runtime, std::move(window).Value());
}

GameWindow::GameWindow(platform::Runtime& runtime, std::unique_ptr<platform::Window> window,
                       std::unique_ptr<platform::GlRenderer> renderer)
    : runtime_(runtime), window_(std::move(window)), renderer_(std::move(renderer)),
      fonts_(platform::Fonts::DefaultPath(), &std::cerr)
{
    runtime_.GetServices().Add(fonts_);
    runtime_.SetRenderPhase([this](platform::Scene& scene) { Draw(scene); });
}

void GameWindow::Draw(platform::Scene& scene)
{
    platform::BuildUiDrawList(scene, ui_);
    if (skipUnchanged_)
    {
        next_.Record(scene, runtime_.GetScreen(), ui_);
        if (next_ == shown_) return;
        std::swap(next_, shown_);
    }
    renderer_->Render(runtime_.GetScreen(), &scene, &ui_);
    drewThisFrame_ = true;
    ++drawnFrames_;
}

GameWindow::~GameWindow()
{
    // The renderer's GL objects go before the context that holds them.
    runtime_.SetRenderPhase(nullptr);
    renderer_.reset();
}

void GameWindow::RunInteractive()
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    skipUnchanged_ = true;
    shown_.Forget();
    bool running = true;
    while (running)
    {
        // A minimised or hidden window shows nothing: the game waits, without drawing, until it is back.
        if (!window_->IsShown())
        {
            window_->WaitForEvent(HiddenWaitMilliseconds);
            window_->PollEvents(runtime_.GetInput(), runtime_.GetScreen());
            running = !window_->QuitRequested();
            last = Clock::now();
            continue;
        }
        const auto start = Clock::now();
        const float dt = std::chrono::duration<float>(start - last).count();
        last = start;
        running = Frame(std::min(dt, LongestFrame));
        // Where waiting for the display is not honoured (virtual displays, some drivers), the swap
        // returns at once: frames are paced to the display's rate instead of running free.
        const auto period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / window_->RefreshRate()));
        if (Clock::now() < start + period) std::this_thread::sleep_until(start + period);
    }
    skipUnchanged_ = false;
}

bool GameWindow::Frame(float seconds)
{
    window_->PollEvents(runtime_.GetInput(), runtime_.GetScreen());
    if (window_->QuitRequested() || runtime_.QuitRequested()) return false;
    // An uncovered window may have lost its picture: draw the next frame whatever it shows.
    if (window_->TakeExposed()) shown_.Forget();
    drewThisFrame_ = false;
    runtime_.Step(seconds);
    if (drewThisFrame_) window_->SwapBuffers();
    return !runtime_.QuitRequested();
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& file)
{
    return platform::SavePng(renderer_->ReadPixels(), file);
}

} // namespace app
