#pragma once
// Everything the scenes are built from that stays loaded for the whole run:
// the level index, the colour table in its mesh form, the sound table with its
// clips, the shared materials, the level sequence with its icons and the debug panel's settings.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "board/ColorControllerSO.h"
#include "data/ColorTable.h"
#include "data/ContentIndex.h"
#include "data/DebugSettings.h"
#include "meta/LevelControllerSO.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace boltworks
{

struct MarkMeshes;

struct GameContent
{
    ContentIndex index;
    /// Screw, box and lid looks in every colour (one geometry of each, tinted).
    ColorControllerSO colors;
    /// A locked box's badge with its price, made once for every level (its body is the box geometry
    /// in the locked grey).
    platform::MeshPtr lockedBadge;
    /// A wait slot's share of the tray, made once for every level.
    platform::MeshPtr waitTray;
    /// The colour-blind marks' symbol meshes, made once for every level.
    std::shared_ptr<const MarkMeshes> marks;
    /// The screws' colours as the colour table gives them (their trails are drawn in them).
    std::vector<ColorRow> screwPalette;
    /// One row per sound effect, with its clip.
    std::vector<Audio> sounds;
    platform::AudioClipPtr music;
    float musicVolume = 1.0f;
    /// The shared screw material (shows the mesh's colour): coloured polished metal, also the bolts'.
    platform::MaterialPtr screwMaterial;
    /// The shared material of parts, rails and boxes (shows the mesh's colour): matte toy plastic.
    platform::MaterialPtr partMaterial;
    /// The material of a concealed screw (hides its colour).
    platform::MaterialPtr unknownMaterial;
    /// The see-through material of a part under a held press.
    platform::MaterialPtr transparentMaterial;
    /// The level sequence, one for the whole run: copies of the content share it.
    std::shared_ptr<LevelControllerSO> levelController = std::make_shared<LevelControllerSO>();
    /// The debug panel's password hash and unlock count; none without a debug.json, and then the
    /// panel cannot be unlocked.
    std::optional<DebugSettings> debug;
    /// What a designer should know about the content that does not stop the game.
    std::vector<std::string> warnings;
};

/// The most pixels across a level icon is kept at: the level strip shows it 99 canvas units wide,
/// 149 pixels on a 3x phone; the files hold more, for the menu's tools and the docs.
inline constexpr int IconPixels = 160;

/// Loads the index, the colour table, the sound table, the level list and the debug settings of a
/// content folder. A missing debug.json is a warning; any other bad file fails the load. A clip whose
/// WAV file is missing or broken plays as silence and is said in one line on stderr, or in
/// `clipProblems` when given (for a caller that reads the content beside other work and says it later).
platform::Result<GameContent> LoadGameContent(const std::filesystem::path& contentDirectory,
                                              std::vector<std::string>* clipProblems = nullptr);

} // namespace boltworks
