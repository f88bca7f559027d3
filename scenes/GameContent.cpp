#include "scenes/GameContent.h"

#include <future>
#include <iostream>

#include "core/LevelManager.h"
#include "data/ColorTable.h"
#include "data/LevelList.h"
#include "data/SoundTable.h"
#include "platform/audio/WavFile.h"
#include "platform/base/Parallel.h"
#include "platform/paint/Resample.h"
#include "platform/render/ImageFile.h"
#include "scenes/Looks.h"
#include "scenes/MarkBuilder.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

namespace
{

// How the shared materials take the light.
constexpr float ScrewRoughness = 0.3f;
constexpr float ScrewMetalness = 0.8f;
constexpr float PlasticRoughness = 0.55f;
// Level icons a thread of the header reads is worth starting for: a header is one open and one small
// read, a new thread costs as much as several dozen of them.
constexpr std::size_t IconsPerThread = 64;

// Every colour of a kind shows the same geometry in its own tint: one mesh on the GPU and in
// memory however many colours the table has.
std::vector<ColorData> MeshesInLooks(const std::vector<ColorRow>& rows, const platform::MeshPtr& geometry)
{
    std::vector<ColorData> table;
    for (const ColorRow& row : rows)
        table.push_back({row.Type, {geometry, row.Color}});
    return table;
}

// Checks a clip's WAV file and reads its length; the samples are read when the clip is first
// played, so a silent run reads none. A missing or broken file gives a clip that keeps no
// time (the sound then simply ends at once) and one line for stderr in `problems`.
platform::AudioClipPtr LoadClip(const std::filesystem::path& file, const std::string& name,
                                std::vector<std::string>& problems)
{
    platform::WavLoad wav = platform::OpenWav(file);
    if (!wav)
    {
        problems.push_back(wav.error);
        auto silent = std::make_shared<platform::AudioClip>();
        silent->name = name;
        return silent;
    }
    wav.clip->name = name;
    return std::make_shared<const platform::AudioClip>(std::move(*wav.clip));
}

// A level's icon: its size from the file's header now, its pixels decoded and shrunk to
// IconPixels the first time they are read (the level strip drawing it), so a run that never shows
// the strip decodes none. A file that fails to decode then shows as a clear picture of its size,
// with one line on stderr.
platform::ImagePtr IconFrom(const std::filesystem::path& file, const LevelListRow& row, std::string& error)
{
    const std::optional<platform::PictureSize> size = platform::ReadPngSize(file, error);
    if (!size) return nullptr;
    auto icon = std::make_shared<platform::Image>();
    icon->name = row.Icon;
    icon->width = size->width;
    icon->height = size->height;
    platform::paint::ShrunkSize(icon->width, icon->height, IconPixels);
    icon->rgba = platform::Pixels::MadeLater(
        [file, scene = row.Scene, width = icon->width, height = icon->height]
        {
            std::string error;
            if (std::optional<platform::Image> full = platform::LoadPng(file, error))
            {
                platform::Image shrunk = platform::paint::ShrunkToFit(*full, IconPixels);
                if (shrunk.width == width && shrunk.height == height) return std::move(shrunk.rgba.Write());
                error = "changed size while the game ran";
            }
            std::cerr << "boltworks: " << file.generic_string() << ": " << error << "; \"" << scene
                      << "\" shows no picture\n";
            return platform::Pixels::Bytes(std::size_t(width) * std::size_t(height) * 4, 0);
        });
    return icon;
}

// The level sequence from the list, each level with its icon; an icon that cannot be read is a warning.
std::vector<LevelData> SequenceOf(const LevelList& list, const std::filesystem::path& iconFolder,
                                  std::vector<std::string>& warnings)
{
    // The icons' headers are read a few at a time; the warnings keep the list's order.
    std::vector<LevelData> levels(list.Levels.size());
    std::vector<std::string> problems(list.Levels.size());
    platform::EachAtOnce(list.Levels.size(), IconsPerThread,
                         [&](std::size_t i)
                         {
                             const LevelListRow& row = list.Levels[i];
                             LevelData& level = levels[i];
                             level.SceneName = row.Scene;
                             level.IsHard = row.IsHard;
                             level.AddSlot = row.AddSlot;
                             level.Recolor = row.Recolor;
                             level.Magnet = row.Magnet;
                             if (row.Icon.empty()) return;
                             const std::filesystem::path file = iconFolder / row.Icon;
                             std::string error;
                             if (platform::ImagePtr icon = IconFrom(file, row, error))
                             {
                                 level.Icon = std::move(icon);
                                 return;
                             }
                             // A missing icon was said by the list's check; one that is there but
                             // cannot be read is said here.
                             std::error_code ec;
                             if (std::filesystem::is_regular_file(file, ec))
                                 problems[i] = file.generic_string() + ": " + error + "; \"" + row.Scene +
                                               "\" shows no picture";
                         });
    for (std::string& problem : problems)
        if (!problem.empty()) warnings.push_back(std::move(problem));
    return levels;
}
} // namespace

platform::Result<GameContent> LoadGameContent(const std::filesystem::path& contentDirectory,
                                              std::vector<std::string>* clipProblems)
{
    // The colour table with the meshes made from it, the sound table with its clips' headers, and the
    // meshes every level shares need nothing else of the content: they are made on threads of their own
    // while the levels, the level list and the icons are read. Failures count in the order the files
    // are named below, as if read one after another.
    struct ColorMeshes
    {
        platform::Result<ColorTable> table;
        ColorControllerSO meshes;
        std::shared_ptr<const MarkMeshes> marks;
    };
    auto meshesMade =
        std::async(std::launch::async | std::launch::deferred,
                   [&contentDirectory]
                   {
                       ColorMeshes made{LoadColorTable(contentDirectory / "colors.json"), {}, {}};
                       if (!made.table) return made;
                       const ColorTable& table = made.table.Value();
                       made.meshes.screwColors = MeshesInLooks(table.ScrewColors, looks::ScrewGeometry());
                       made.meshes.containerColors =
                           MeshesInLooks(table.ContainerColors, looks::BoxBodyGeometry());
                       made.meshes.lidColors = MeshesInLooks(table.LidColors, looks::LidGeometry());
                       made.marks = std::make_shared<const MarkMeshes>(MakeMarkMeshes(table.ScrewColors));
                       return made;
                   });
    struct Shared
    {
        platform::MeshPtr lockedBadge;
        platform::MeshPtr waitTray;
    };
    auto sharedMade = std::async(
        std::launch::async | std::launch::deferred,
        []
        {
            return Shared{looks::PadlockBadge(CanvasManager::ContainerCost),
                          looks::WaitTrayGeometry(LevelManager::WaitSlotSpace)};
        });
    struct Sounds
    {
        platform::Result<SoundTable> table;
        std::vector<Audio> clips;
        platform::AudioClipPtr music;
        std::vector<std::string> problems;
    };
    auto soundsRead = std::async(
        std::launch::async | std::launch::deferred,
        [&contentDirectory]
        {
            Sounds read{LoadSoundTable(contentDirectory / "sounds.json"), {}, {}, {}};
            if (!read.table) return read;
            const std::filesystem::path soundFolder = contentDirectory / "sounds";
            for (const SoundRow& row : read.table.Value().Sounds)
                read.clips.push_back(
                    {row.Type, LoadClip(soundFolder / row.Clip, row.Clip, read.problems), row.Volume});
            const MusicData& music = read.table.Value().Music;
            read.music = LoadClip(soundFolder / music.Clip, music.Clip, read.problems);
            return read;
        });

    auto index = ContentIndex::Scan(contentDirectory);
    if (!index) return platform::Result<GameContent>::Failure(index.Error());
    auto list = LoadLevelList(index.Value());
    // A build may leave the debug panel's settings out: the panel then stays locked.
    const std::filesystem::path debugFile = contentDirectory / DebugFileName;
    std::optional<platform::Result<DebugSettings>> debug;
    std::error_code ec;
    if (std::filesystem::exists(debugFile, ec)) debug = LoadDebugSettings(debugFile);
    std::vector<std::string> iconWarnings;
    std::vector<LevelData> sequence;
    if (list && (!debug || *debug))
        sequence = SequenceOf(list.Value(), contentDirectory / IconFolder, iconWarnings);

    ColorMeshes colors = meshesMade.get();
    if (!colors.table) return platform::Result<GameContent>::Failure(colors.table.Error());
    Sounds clips = soundsRead.get();
    if (!clips.table) return platform::Result<GameContent>::Failure(clips.table.Error());
    if (!list) return platform::Result<GameContent>::Failure(list.Error());
    if (debug && !*debug) return platform::Result<GameContent>::Failure(debug->Error());

    GameContent content;
    content.warnings = index.Value().Problems();
    content.warnings.insert(content.warnings.end(), list.Value().Warnings.begin(),
                            list.Value().Warnings.end());
    if (debug) content.debug = std::move(*debug).Value();
    if (!content.debug)
        content.warnings.push_back(debugFile.generic_string() +
                                   ": missing; the debug panel cannot be unlocked");
    content.warnings.insert(content.warnings.end(), iconWarnings.begin(), iconWarnings.end());
    content.levelController = std::make_shared<LevelControllerSO>(std::move(sequence));
    content.index = std::move(index).Value();
    content.colors = std::move(colors.meshes);
    content.screwPalette = colors.table.Value().ScrewColors;
    Shared shared = sharedMade.get();
    content.lockedBadge = std::move(shared.lockedBadge);
    content.waitTray = std::move(shared.waitTray);
    content.marks = std::move(colors.marks);

    if (clipProblems)
        clipProblems->insert(clipProblems->end(), clips.problems.begin(), clips.problems.end());
    else
        for (const std::string& problem : clips.problems)
            std::cerr << "boltworks: " << problem << '\n';
    content.sounds = std::move(clips.clips);
    content.music = std::move(clips.music);
    content.musicVolume = clips.table.Value().Music.Volume;

    // Screws and bolts are polished coloured metal with sharp highlights; parts and boxes a
    // matte plastic with a broad, soft sheen.
    const auto surface = [](platform::Material& material, float roughness, float metalness)
    {
        material.SetRoughness(roughness);
        material.SetMetalness(metalness);
    };
    content.screwMaterial = std::make_shared<platform::Material>("Color");
    surface(*content.screwMaterial, ScrewRoughness, ScrewMetalness);
    content.unknownMaterial = std::make_shared<platform::Material>("UnknownColor", looks::UnknownScrewColor);
    content.unknownMaterial->SetUsesVertexColors(false);
    surface(*content.unknownMaterial, ScrewRoughness, ScrewMetalness);
    content.partMaterial = std::make_shared<platform::Material>("PartColor");
    surface(*content.partMaterial, PlasticRoughness, 0.0f);
    content.transparentMaterial =
        std::make_shared<platform::Material>("ColorTransparent", platform::Vec4(1, 1, 1, 0.35f), true);
    surface(*content.transparentMaterial, PlasticRoughness, 0.0f);
    return content;
}

} // namespace boltworks
