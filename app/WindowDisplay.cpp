// The window program's display side: the game window with its GL renderer, and the sound output and
// rumble a player gets.

#include "app/Display.h"

#include "app/GameWindow.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/feedback/SdlHaptics.h"

namespace app
{

const bool HasDisplay = true;

namespace
{
class WindowDisplay final : public Display
{
public:
    explicit WindowDisplay(std::unique_ptr<platform::Window> window) : window_(std::move(window)) {}

    std::optional<std::string> Attach(platform::Runtime& runtime,
                                      const std::filesystem::path& programCache) override
    {
        auto opened = GameWindow::Open(runtime, std::move(window_), programCache);
        if (!opened) return opened.Error();
        game_ = std::move(opened).Value();
        return std::nullopt;
    }
    void RunInteractive() override { game_->RunInteractive(); }
    int DrawnFrames() const override { return game_->DrawnFrames(); }
    bool SaveScreenshot(const std::filesystem::path& file) override { return game_->SaveScreenshot(file); }

private:
    // The window until it is attached; then the game window that draws into it.
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<GameWindow> game_;
};
} // namespace

platform::Result<std::unique_ptr<Display>> OpenDisplay(int width, int height, bool offscreen, int samples,
                                                       std::optional<platform::ScreenInsets> insets)
{
    auto window = OpenGameWindow(width, height, offscreen, samples, insets);
    if (!window) return platform::Result<std::unique_ptr<Display>>::Failure(window.Error());
    return std::unique_ptr<Display>(std::make_unique<WindowDisplay>(std::move(window).Value()));
}

void OpenPlayerDevices(platform::RuntimeConfig& config, std::ostream& log)
{
    config.audio = platform::OpenAudioDevice(log);
    config.haptics = platform::OpenHaptics();
}

} // namespace app
