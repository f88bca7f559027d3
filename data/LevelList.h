#pragma once
// The authored level list (content/levels.json): the levels in play order,
// each with its scene, its file, whether it is hard, its icon and the boosters
// it offers. Every scene is resolved through the content index; the list never
// names a file the index did not find. Format: docs/level-list.md.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/ContentIndex.h"
#include "platform/base/Result.h"

namespace boltworks
{

/// One authored level.
struct LevelListRow
{
    std::string Scene;
    /// The level file's name in the levels folder.
    std::string File;
    /// The icon's file name in the icons folder (empty when there is no list).
    std::string Icon;
    bool IsHard = false;
    bool AddSlot = false;
    bool Recolor = false;
    bool Magnet = false;
};

struct LevelList
{
    std::vector<LevelListRow> Levels;
    /// Things a designer should know that do not stop the game: index levels the list
    /// leaves out, icons that are missing or were drawn from an older level file.
    std::vector<std::string> Warnings;
};

/// Most levels a list may hold.
inline constexpr std::size_t MaxListedLevels = 1000;
/// The most bytes the level list (and the icons' fingerprint file beside it) may hold.
inline constexpr std::size_t MaxLevelListBytes = 1u << 20;

/// Parses and validates list text against `index`; `source` names the file in messages.
platform::Result<LevelList> ParseLevelList(std::string_view text, std::string_view source, const ContentIndex& index);
/// Reads `levels.json` of the index's content folder, and checks the icons in its `icons` folder.
/// A folder without the file plays the index's levels in file-name order (with a warning).
platform::Result<LevelList> LoadLevelList(const ContentIndex& index);

/// A short fingerprint of a file's bytes (16 hexadecimal digits): the icons record the one of
/// the level file they were drawn from.
std::string ContentHash(std::string_view bytes);

/// Where the icons are drawn to and what records their level files' fingerprints.
inline constexpr const char* IconFolder = "icons";
inline constexpr const char* IconSourcesFile = "sources.json";

} // namespace boltworks
