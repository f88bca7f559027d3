// The boltworks binary. Until the window and the scenes arrive it runs the
// headless runtime for a number of frames and reports what it did.

#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/runtime/Runtime.h"
#include "platform/settings/Settings.h"

int main(int argc, char** argv)
{
    std::string error;
    const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
    {
        std::cerr << "boltworks: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (options->help)
    {
        std::cout << app::UsageText();
        return 0;
    }

    platform::RuntimeConfig config;
    config.dataDirectory = options->dataDirectory ? *options->dataDirectory : platform::DefaultDataDirectory();
    config.seed = options->seed;
    config.log = &std::cerr;
    const std::filesystem::path dataDirectory = *config.dataDirectory;
    platform::Runtime runtime(std::move(config));

    if (!options->headless)
        std::cout << "boltworks: there is no game window yet; running the headless runtime instead.\n";
    constexpr float frameTime = 1.0f / 60.0f;
    for (int i = 0; i < options->frames && !runtime.QuitRequested(); ++i)
        runtime.Step(frameTime);
    std::cout << "boltworks: ran " << runtime.GetTime().FrameCount() << " frames ("
              << runtime.GetTime().Now() << " s of game time), settings in " << dataDirectory.string()
              << "\n";
    return 0;
}
