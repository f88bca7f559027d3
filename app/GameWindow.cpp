#include "app/GameWindow.h"

#include <chrono>
#include <iostream>

#include "platform/render/ImageFile.h"
#include "platform/ui/Canvas.h"

namespace app
{

namespace
{
// A frame longer than this (a stall, a debugger) counts as this long, so
// nothing jumps across the board.
constexpr float LongestFrame = 0.1f;
} // namespace

std::unique_ptr<GameWindow> GameWindow::Open(platform::Runtime& runtime, int width, int height,
                                             bool offscreen, std::string& error, int samples,
                                             const std::filesystem::path& programCache)
{
    platform::WindowDef def;
    def.width = width;
    def.height = height;
    def.offscreen = offscreen;
    def.samples = samples;
    auto window = platform::Window::Open(def, error);
    if (!window)
        return nullptr;
    platform::RendererDef rendererDef;
    rendererDef.programCache = programCache;
    rendererDef.log = &std::cerr;
    auto renderer = platform::GlRenderer::Create(error, rendererDef);
    if (!renderer)
        return nullptr;
    runtime.GetScreen().SetSize(window->DrawableWidth(), window->DrawableHeight());
    return std::unique_ptr<GameWindow>(new GameWindow(runtime, std::move(window), std::move(renderer)));
}

GameWindow::GameWindow(platform::Runtime& runtime, std::unique_ptr<platform::Window> window,
                       std::unique_ptr<platform::GlRenderer> renderer)
    : runtime_(runtime), window_(std::move(window)), renderer_(std::move(renderer)), fonts_(platform::Fonts::DefaultPath(), &std::cerr)
{
    runtime_.GetServices().Add(fonts_);
    runtime_.SetRenderPhase([this](platform::Scene& scene) {
        platform::BuildUiDrawList(scene, ui_);
        renderer_->Render(runtime_.GetScreen(), &scene, &ui_);
    });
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
    bool running = true;
    while (running)
    {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        running = Frame(dt > LongestFrame ? LongestFrame : dt);
    }
}

bool GameWindow::Frame(float seconds)
{
    window_->PollEvents(runtime_.GetInput(), runtime_.GetScreen());
    if (window_->QuitRequested() || runtime_.QuitRequested())
        return false;
    runtime_.Step(seconds);
    window_->SwapBuffers();
    return !runtime_.QuitRequested();
}

bool GameWindow::SaveScreenshot(const std::filesystem::path& file)
{
    return platform::SavePng(renderer_->ReadPixels(), file);
}

} // namespace app
