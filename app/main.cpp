// The boltworks binary. It loads the content, registers the scenes and then
// either opens the game window and plays, or runs headless in fixed frames
// (driven by an automation script and reporting state as JSON lines), or draws
// offscreen and writes a screenshot.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/GameWindow.h"
#include "app/Options.h"
#include "app/Script.h"
#include "meta/FirstStart.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/feedback/LocalAnalytics.h"
#include "platform/feedback/SdlHaptics.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/settings/Settings.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{
constexpr const char* MenuScene = "Main Menu";

int Fail(int code, const std::string& message)
{
    std::cerr << "boltworks: " << message << "\n";
    return code;
}

std::optional<std::string> ReadAll(const std::string& file)
{
    if (file == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// A short list of names for messages.
std::string NameList(const std::vector<std::string>& names)
{
    constexpr std::size_t Shown = 12;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < Shown; ++i)
        out += (i ? ", " : "") + ("\"" + names[i] + "\"");
    if (names.size() > Shown) out += " and " + std::to_string(names.size() - Shown) + " more";
    return out.empty() ? "none" : out;
}
} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options)
    {
        std::cerr << "boltworks: " << error << "\n" << app::UsageText();
        return app::ExitBadInput;
    }
    if (options->help)
    {
        std::cout << app::UsageText();
        return app::ExitOk;
    }
    const std::filesystem::path dataDirectory =
        options->dataDirectory ? *options->dataDirectory : platform::DefaultDataDirectory();
    if (options->analytics)
    {
        platform::PrintAnalytics(dataDirectory, std::cout);
        return app::ExitOk;
    }
    // The window: to play, or hidden to draw a screenshot. Headless runs have none.
    const bool windowed = !options->headless || options->screenshot;
    const bool interactive = !options->headless && !options->screenshot;

    // Everything the user gave is checked before the runtime opens the stored settings.
    std::optional<app::Script> script;
    if (options->script)
    {
        const auto text = ReadAll(*options->script);
        if (!text) return Fail(app::ExitBadInput, "cannot read the script \"" + *options->script + "\"");
        auto parsed = app::ParseScript(*text, *options->script == "-" ? "<stdin>" : *options->script);
        if (!parsed) return Fail(app::ExitBadInput, parsed.Error());
        script = std::move(parsed).Value();
    }

    std::optional<boltworks::LevelFile> level;
    if (options->levelFile)
    {
        auto loaded = boltworks::LoadLevelFile(*options->levelFile);
        if (!loaded) return Fail(app::ExitBadContent, loaded.Error());
        level = std::move(loaded).Value();
    }

    const std::filesystem::path contentDirectory =
        boltworks::FindContentDirectory(options->contentDirectory.value_or(std::filesystem::path()));
    auto loadedContent = boltworks::LoadGameContent(contentDirectory);
    if (!loadedContent) return Fail(app::ExitBadContent, loadedContent.Error());
    // The scenes refer to the content, so it outlives the runtime.
    const boltworks::GameContent content = std::move(loadedContent).Value();
    for (const std::string& problem : content.index.Problems())
        std::cerr << "boltworks: warning: " << problem << "\n";

    platform::RuntimeConfig config;
    config.dataDirectory = dataDirectory;
    config.seed = options->seed;
    config.log = &std::cerr;
    config.screenWidth = options->width;
    config.screenHeight = options->height;
    if (interactive)
    {
        // A player gets sound, rumble and a local record of the game's events;
        // scripted runs keep the silent, recording stand-ins.
        config.audio = platform::OpenAudioDevice(std::cerr);
        config.haptics = platform::OpenHaptics();
        config.analytics = std::make_unique<platform::LocalAnalytics>(dataDirectory, std::cerr);
    }
    platform::Runtime runtime(std::move(config));
    runtime.SetUiPhase(platform::HandleUiInput);
    // A player's fresh install starts with sound and vibration on and its
    // coins (the menu will do this once it exists); scripted runs start from
    // exactly what is stored.
    if (interactive)
        boltworks::StoreFirstStartValues(runtime.GetSettings());

    std::unique_ptr<app::GameWindow> window;
    if (windowed)
    {
        window = app::GameWindow::Open(runtime, options->width, options->height, !interactive, error,
                                       options->msaa, dataDirectory / "gl-programs.bin");
        if (!window)
            return Fail(app::ExitBadContent, "cannot open the game window: " + error +
                                                 " (run with --headless to play without one)");
    }
    app::Automation automation(runtime, std::cout, std::cerr);

    boltworks::LevelSceneOptions sceneOptions;
    sceneOptions.freeCamera = options->freeCamera;
    boltworks::RegisterGameScenes(runtime, content, sceneOptions);
    if (runtime.GetLayers().NameToLayer("Rail") < 0) boltworks::DefineLayers(runtime.GetLayers());
    std::string start;
    if (level)
    {
        start = level->Name;
        boltworks::RegisterLevelScene(runtime, content, *level, sceneOptions);
    }
    else if (options->scene)
    {
        start = *options->scene;
        if (!runtime.Scenes().HasScene(start))
            return Fail(app::ExitBadContent,
                        "no scene is called \"" + start + "\" in " + contentDirectory.generic_string() +
                            "; the scenes are: " + NameList(runtime.Scenes().SceneNames()));
    }
    else if (runtime.Scenes().HasScene(MenuScene))
        start = MenuScene;
    else if (!content.index.SceneNames().empty())
        start = content.index.SceneNames().front();
    else
        return Fail(app::ExitBadContent, contentDirectory.generic_string() + " has no levels and no \"" +
                                             MenuScene + "\" to start in");

    // A level of the index is read when its scene loads; read it now so that a broken one stops the run here.
    if (!level && content.index.HasLevel(start))
        if (auto check = content.index.LoadLevel(start); !check)
            return Fail(app::ExitBadContent, check.Error());
    if (script)
        if (auto problem =
                app::CheckScriptNames(*script, runtime.Scenes(), content, level ? &*level : nullptr))
            return Fail(app::ExitBadContent, *problem);

    automation.Start(start);
    if (interactive)
    {
        window->RunInteractive();
        return app::ExitOk;
    }
    if (options->screenshot)
    {
        const int result = script ? automation.Run(*script) : app::ExitOk;
        if (result != app::ExitOk)
            return result;
        const float until = static_cast<float>(runtime.GetTime().Now()) + options->after;
        while (runtime.GetTime().Now() + 1e-6 < until)
            automation.RunFrames(1);
        if (!window->SaveScreenshot(*options->screenshot))
            return Fail(app::ExitBadInput, "cannot write the screenshot \"" + options->screenshot->string() + "\"");
        std::cout << "boltworks: wrote " << options->screenshot->string() << "\n";
        return app::ExitOk;
    }
    if (!script)
    {
        automation.RunFrames(options->frames);
        automation.PrintState();
        return app::ExitOk;
    }
    return automation.Run(*script);
}
