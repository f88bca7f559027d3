/*
 * Connects scene names to the functions that build them. Registering only stores a builder; a
 * level or the menu is built when the runtime loads its scene. A level's data is either held in
 * memory for every load or read from the content index at load time. The builders refer to the one
 * shared content but carry their own copy of the options.
 */
#include "scenes/GameScenes.h"

#include <iostream>
#include <memory>

#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"

namespace boltworks
{

void DefineLayers(platform::PhysicsLayers& layers)
{
    const int rail = layers.Add("Rail");
    const int fly = layers.Add("Fly");
    const int containers = layers.Add("Containers");
    // Falling pieces pass through the box row and never touch screws in flight.
    for (int other = 0; other < platform::LayerCount; ++other)
    {
        // The loop runs over every layer index, Rail and the two layers themselves included, so
        // Fly and Containers collide with nothing at all.
        layers.SetCollision(fly, other, false);
        layers.SetCollision(containers, other, false);
    }
    (void)rail;
}

void RegisterLevelScene(platform::Runtime& runtime, const GameContent& content, LevelFile level,
                        const LevelSceneOptions& options)
{
    // A negative index means the name is unknown, so "Rail" stands for all three layers being
    // defined; renaming it in DefineLayers alone would define them again on each registration.
    if (runtime.GetLayers().NameToLayer("Rail") < 0) DefineLayers(runtime.GetLayers());
    auto shared = std::make_shared<const LevelFile>(std::move(level));
    runtime.Scenes().Register(shared->Name, [shared, &content, options](platform::Scene& scene)
                              { BuildLevelScene(scene, *shared, content, options); });
}

void RegisterMenuScene(platform::Runtime& runtime, const GameContent& content)
{
    // A menu with no level to start would be a dead end.
    if (content.levelController->levels.empty()) return;
    runtime.Scenes().Register(MenuSceneName,
                              [&content](platform::Scene& scene) { BuildMenuScene(scene, content); });
}

void RegisterIndexLevel(platform::Runtime& runtime, const GameContent& content, const std::string& name,
                        const LevelSceneOptions& options, std::optional<LevelFile> alreadyRead)
{
    if (runtime.GetLayers().NameToLayer("Rail") < 0) DefineLayers(runtime.GetLayers());
    // The holder is shared because copies of the builder must agree on whether the level was used
    // up.
    auto first = std::make_shared<std::optional<LevelFile>>(std::move(alreadyRead));
    // Levels are read when their scene loads, so an edit shows on the next load.
    auto build = [name, first, &content, options](platform::Scene& scene)
    {
        if (*first)
        {
            const LevelFile level = std::move(**first);
            // Moving the level out leaves the optional still engaged; without this reset the next
            // load would build from the emptied level instead of reading the file.
            first->reset();
            BuildLevelScene(scene, level, content, options);
            return;
        }
        auto level = content.index.LoadLevel(name);
        if (!level)
        {
            // A level that cannot be read leaves its scene without content, and the game keeps
            // running.
            std::cerr << "boltworks: " << level.Error() << "\n";
            return;
        }
        BuildLevelScene(scene, level.Value(), content, options);
    };
    runtime.Scenes().Register(name, std::move(build));
}

void RegisterGameScenes(platform::Runtime& runtime, const GameContent& content,
                        const LevelSceneOptions& options)
{
    if (runtime.GetLayers().NameToLayer("Rail") < 0) DefineLayers(runtime.GetLayers());
    runtime.GetScreen().SetWidestAspect(WidestScreenAspect);
    RegisterMenuScene(runtime, content);
    for (const std::string& name : content.index.SceneNames())
        RegisterIndexLevel(runtime, content, name, options);
}

} // namespace boltworks
