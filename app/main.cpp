// The boltworks binary. There is no game window yet, so every run is headless:
// it loads the content, starts a scene and runs it in fixed frames, driven by
// an automation script when one is given, and reports state as JSON lines.

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/Options.h"
#include "app/Script.h"
#include "platform/runtime/Runtime.h"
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
    if (!options->headless)
        std::cout << "boltworks: there is no game window yet; running headless instead.\n";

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
    config.dataDirectory =
        options->dataDirectory ? *options->dataDirectory : platform::DefaultDataDirectory();
    config.seed = options->seed;
    config.log = &std::cerr;
    platform::Runtime runtime(std::move(config));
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
    if (!script)
    {
        automation.RunFrames(options->frames);
        automation.PrintState();
        return app::ExitOk;
    }
    return automation.Run(*script);
}
