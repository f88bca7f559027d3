// The game's programs. They load the content, register the scenes and then
// either open the game window and play, or run headless in fixed frames
// (driven by an automation script and reporting state as JSON lines), or draw
// offscreen and write a screenshot. `boltworks` runs headless and hands every
// run that needs a window over to `boltworks-window` (app/Display.h).

#include <malloc.h>

#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Display.h"
#include "app/Options.h"
#include "app/Script.h"
#include "data/JsonFields.h"
#include "platform/base/FileRead.h"
#include "platform/datafolder/DataFolder.h"
#include "platform/feedback/LocalAnalytics.h"
#include "platform/runtime/Runtime.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{
constexpr const char* MenuScene = "Main Menu";

int Fail(int code, const std::string& message)
{
    // The message may quote the command line or a file name: kept to one line.
    std::cerr << "boltworks: " << boltworks::fields::Escaped(message) << "\n";
    return code;
}

// A folder where a file is expected gets a message of its own, not a reader's complaint about what it holds.
std::optional<std::string> FolderNotFile(const std::filesystem::path& file, const std::string& expected)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(file, ec)) return std::nullopt;
    return file.generic_string() + ": is a folder; " + expected;
}

platform::Result<std::string> ReadAll(const std::string& file)
{
    return file == "-" ? platform::ReadStream(std::cin, "<stdin>", app::MaxScriptBytes)
                       : platform::ReadFile(file, app::MaxScriptBytes);
}

std::string WindowProblem(const std::string& error)
{
    return "cannot open the game window: " + error + " (run with --headless to play without one)";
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
    // The start's threads each get a malloc arena, which grows a page at a time by default: one
    // mprotect each, and every one stalls the page faults of all threads. Reserved a megabyte at a
    // time instead (reserving touches nothing: the resident memory is the same).
    mallopt(M_TOP_PAD, 1 << 20);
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
        options->dataDirectory ? *options->dataDirectory : platform::DefaultDataFolder();
    if (options->analytics)
    {
        platform::PrintAnalytics(dataDirectory, std::cout);
        return app::ExitOk;
    }
    // The window: to play, or hidden to draw a screenshot. Headless runs have none.
    const bool windowed = !options->headless || options->screenshot;
    const bool interactive = !options->headless && !options->screenshot;
    // Before anything is read or said: the window program does all of that itself.
    if (windowed && !app::HasDisplay)
        return Fail(app::ExitBadContent, WindowProblem(app::HandOverToWindowProgram(argv)));

    // Everything the user gave is checked before the runtime opens the stored settings.
    std::optional<app::Script> script;
    if (options->script)
    {
        if (auto folder = FolderNotFile(*options->script, "--script expects a JSON Lines file"))
            return Fail(app::ExitBadInput, *folder);
        const auto text = ReadAll(*options->script);
        if (!text) return Fail(app::ExitBadInput, text.Error());
        auto parsed = app::ParseScript(text.Value(), *options->script == "-" ? "<stdin>" : *options->script);
        if (!parsed) return Fail(app::ExitBadInput, parsed.Error());
        script = std::move(parsed).Value();
    }

    // The level file given is read on a thread of its own while the content is read here: neither needs
    // the other. A bad level file is said as before the content, and what the content has to say waits
    // until the level file passes.
    std::future<platform::Result<boltworks::LevelFile>> levelRead;
    if (options->levelFile)
        levelRead =
            std::async(std::launch::async | std::launch::deferred,
                       [&]() -> platform::Result<boltworks::LevelFile>
                       {
                           if (auto folder = FolderNotFile(
                                   *options->levelFile,
                                   "--level expects a level file such as content/levels/level-01.json"))
                               return platform::Result<boltworks::LevelFile>::Failure(*folder);
                           return boltworks::LoadLevelFile(*options->levelFile);
                       });
    const std::filesystem::path contentDirectory =
        boltworks::FindContentDirectory(options->contentDirectory.value_or(std::filesystem::path()));
    std::vector<std::string> clipProblems;
    auto loadedContent = boltworks::LoadGameContent(contentDirectory, &clipProblems);

    std::optional<boltworks::LevelFile> level;
    if (levelRead.valid())
    {
        auto loaded = levelRead.get();
        if (!loaded) return Fail(app::ExitBadContent, loaded.Error());
        level = std::move(loaded).Value();
    }
    if (!loadedContent) return Fail(app::ExitBadContent, loadedContent.Error());
    // The scenes refer to the content, so it outlives the runtime.
    const boltworks::GameContent content = std::move(loadedContent).Value();
    for (const std::string& problem : clipProblems)
        std::cerr << "boltworks: " << problem << "\n";
    for (const std::string& problem : content.warnings)
        std::cerr << "boltworks: warning: " << problem << "\n";

    std::optional<platform::ScreenInsets> insets;
    if (options->insets)
    {
        const auto& [top, right, bottom, left] = *options->insets;
        insets = platform::ScreenInsets{float(left), float(bottom), float(right), float(top)};
    }
    // The window comes before the sound output, so that a start without a display stops at once.
    std::unique_ptr<app::Display> display;
    if (windowed)
    {
        auto opened = app::OpenDisplay(options->width, options->height, !interactive, options->msaa, insets);
        if (!opened) return Fail(app::ExitBadContent, WindowProblem(opened.Error()));
        display = std::move(opened).Value();
    }

    platform::RuntimeConfig config;
    config.dataDirectory = dataDirectory;
    config.seed = options->seed;
    config.log = &std::cerr;
    // The stored settings are opened on a thread of their own while the first scene is built; their
    // first reader waits for them.
    config.settingsInBackground = true;
    config.screenWidth = options->width;
    config.screenHeight = options->height;
    // Every run keeps a record of the game's events in its data folder; scripted runs also
    // keep them in memory for their state lines.
    auto record = std::make_unique<platform::LocalAnalytics>(dataDirectory, std::cerr);
    if (interactive)
    {
        // A player gets sound and rumble; scripted runs keep the silent, recording stand-ins.
        app::OpenPlayerDevices(config, std::cerr);
        config.analytics = std::move(record);
    }
    else
        config.analytics = std::make_unique<platform::RecordingAnalytics>(std::move(record));
    platform::Runtime runtime(std::move(config));
    // Without a window the insets given hold for the whole run.
    if (!display && insets) runtime.GetScreen().SetSafeInsets(*insets);
    runtime.SetUiPhase(platform::HandleUiInput);

    if (display)
        if (auto problem = display->Attach(runtime, dataDirectory / "gl-programs.bin"))
            return Fail(app::ExitBadContent, WindowProblem(*problem));
    app::Automation automation(runtime, std::cout, std::cerr);

    boltworks::LevelSceneOptions sceneOptions;
    sceneOptions.freeCamera = options->freeCamera;
    sceneOptions.intro = !options->noIntro;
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

    // A level of the index is read when its scene loads; read it now so that a broken one stops the run
    // here, and let the first load take what was read.
    if (!level && content.index.HasLevel(start))
    {
        auto check = content.index.LoadLevel(start);
        if (!check) return Fail(app::ExitBadContent, check.Error());
        boltworks::RegisterIndexLevel(runtime, content, start, sceneOptions, std::move(check).Value());
    }
    if (script)
        if (auto problem =
                app::CheckScriptNames(*script, runtime.Scenes(), content, level ? &*level : nullptr))
            return Fail(app::ExitBadContent, *problem);

    automation.Start(start);
    if (interactive)
    {
        display->RunInteractive();
        return app::ExitOk;
    }
    if (options->screenshot)
    {
        const int result = script ? automation.Run(*script) : app::ExitOk;
        if (result != app::ExitOk) return result;
        // At least one frame is drawn: --after 0 without a script shows the scene's first frame.
        const float until = static_cast<float>(runtime.GetTime().Now()) + options->after;
        while (runtime.GetTime().Now() + 1e-6 < until || display->DrawnFrames() == 0)
            automation.RunFrames(1);
        if (!display->SaveScreenshot(*options->screenshot))
            return Fail(app::ExitBadInput,
                        "cannot write the screenshot \"" + options->screenshot->string() + "\"");
        std::cout << "boltworks: wrote " << options->screenshot->string() << "\n";
        return app::ExitOk;
    }
    if (options->stream)
        return automation.RunStream(
            std::cin, [&](const app::Script& line)
            { return app::CheckScriptNames(line, runtime.Scenes(), content, level ? &*level : nullptr); });
    if (!script)
    {
        automation.RunFrames(options->frames);
        automation.PrintState();
        return app::ExitOk;
    }
    return automation.Run(*script);
}
