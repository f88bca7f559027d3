/*
 * Makes the inputs of a level test and brings a running scene up from them. A test describes its
 * bolts as lists of colours, gets a level file back and hands it to a run, which creates the
 * content, starts a runtime, loads the scene and steps one frame. The run then holds a reference
 * to the level manager, taken from a global instance once the scene is loaded, so content, runtime
 * and level have to be set up in that order.
 */
#include "tests/game/GameFixture.h"

#include <memory>

#include "core/LevelManager.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"

namespace boltworks::test
{

namespace
{
std::vector<ColorData> MeshRows(const std::string& kind)
{
    std::vector<ColorData> rows;
    // Starts at 1, so the colour with value 0 gets no row. The mesh name joins kind and colour
    // name, which keeps a box mesh apart from a lid mesh of the same colour.
    for (std::size_t i = 1; i < ColorTypeNames.size(); ++i)
        rows.push_back(
            {static_cast<ColorType>(i),
             platform::MakeBoxMesh(platform::Vec3(0.01f), kind + "-" + std::string(ColorTypeNames[i]))});
    return rows;
}

platform::AudioClipPtr Clip(const std::string& name, float seconds)
{
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    clip->seconds = seconds;
    return clip;
}
} // namespace

GameContent TestContent()
{
    GameContent content;
    content.colors.screwColors = MeshRows("screw");
    content.colors.containerColors = MeshRows("box");
    content.colors.lidColors = MeshRows("lid");
    for (std::size_t i = 0; i < SoundTypeNames.size(); ++i)
        content.sounds.push_back(
            {static_cast<SoundType>(i), Clip(std::string(SoundTypeNames[i]), 0.5f), 0.8f});
    content.music = Clip("music", 30.0f);
    content.screwMaterial = std::make_shared<platform::Material>("Color");
    content.unknownMaterial = std::make_shared<platform::Material>("UnknownColor");
    content.transparentMaterial = std::make_shared<platform::Material>("ColorTransparent");
    return content;
}

namespace
{
LevelManager& StartLevel(GameRuntime& game, const LevelFile& file, const GameContent& content,
                         const std::function<void(GameRuntime&)>& prepare)
{
    // Calling an empty std::function throws, and the default for this argument is empty.
    if (prepare) prepare(game);
    DefineLayers(game.runtime.GetLayers());
    // Straight into play: the level's opening has tests of its own.
    game.Load([&](platform::Scene& scene) { BuildLevelScene(scene, file, content, {.intro = false}); });
    game.Step();
    return *LevelManager::Instance;
}
} // namespace

// Members are initialised in the order the class declares them, and StartLevel uses both content
// and game, so level must stay declared last.
LevelRun::LevelRun(const LevelFile& file, platform::RuntimeConfig config,
                   const std::function<void(GameRuntime&)>& prepare)
    : content(TestContent()), game(std::move(config)), level(StartLevel(game, file, content, prepare))
{
}

const std::vector<platform::AnalyticsEvent>& LevelRun::Events()
{
    return static_cast<platform::RecordingAnalytics&>(game.runtime.GetAnalytics()).events;
}

LevelFile MakeLevel(const std::vector<std::vector<ColorType>>& bolts, int openSlots, int openWaitSlots)
{
    LevelFile level;
    level.Name = "Test Level";
    level.Settings.OpenSlots = openSlots;
    level.Settings.OpenWaitSlots = openWaitSlots;
    PartData part;
    part.Name = "Plate";
    part.Size = platform::Vec3(0.8f, 0.5f, 0.06f);
    for (std::size_t i = 0; i < bolts.size(); ++i)
    {
        BoltData bolt;
        bolt.Name = "Bolt " + std::to_string(i + 1);
        // Bolts stand 0.1 apart from x = -0.3, so the fourth one sits at x = 0.
        bolt.Position = platform::Vec3(-0.3f + 0.1f * static_cast<float>(i), 0.0f, -0.04f);
        bolt.Rotation = platform::Vec3(0.0f, 180.0f, 0.0f);
        bolt.Screws = bolts[i];
        // The part refers to its bolts by name; the name is copied here because the next line
        // moves the bolt away.
        part.Bolts.push_back(bolt.Name);
        level.Bolts.push_back(std::move(bolt));
    }
    level.Parts.push_back(std::move(part));
    return level;
}

} // namespace boltworks::test
