#pragma once
// Finds the content folder and maps scene names to level files. A level is only ever reached through
// the index: a scene name is looked up, never turned into a path.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/LevelFile.h"
#include "platform/base/Result.h"

namespace boltworks
{

/// The most level files the index reads from one folder (docs/level-format.md, "Limits").
inline constexpr std::size_t MaxLevelFiles = 10000;

/// Scene name → level file, built by scanning `levels/*.json` of a content folder.
class ContentIndex
{
public:
    /// Scans `contentDirectory`/levels, reading each file only as far as its name (the rest is checked
    /// when the level loads). Fails only when that folder cannot be listed; files that cannot be read, or
    /// whose name is missing, bad or already taken, are left out and reported in Problems().
    static platform::Result<ContentIndex> Scan(const std::filesystem::path& contentDirectory);

    /// The file of a scene; names holding '/', '\' or '..', and names of no level, are refused.
    platform::Result<std::filesystem::path> LevelPath(std::string_view sceneName) const;
    /// Loads and validates the level of a scene.
    platform::Result<LevelFile> LoadLevel(std::string_view sceneName) const;
    /// Whether a level of that scene name exists.
    bool HasLevel(std::string_view sceneName) const;
    /// The fingerprint (ContentHash) of the scene's level file as the scan read it, so the file
    /// need not be read again to check what was drawn from it; empty for no such scene.
    std::string FileHash(std::string_view sceneName) const;

    /// The scene names found, in file-name order.
    const std::vector<std::string>& SceneNames() const { return names_; }
    /// One message per file left out (unreadable, no valid name, duplicate scene name).
    const std::vector<std::string>& Problems() const { return problems_; }
    /// The content folder that was scanned.
    const std::filesystem::path& Directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    std::map<std::string, std::filesystem::path, std::less<>> levels_;
    std::map<std::string, std::string, std::less<>> hashes_;
    std::vector<std::string> names_;
    std::vector<std::string> problems_;
};

/// The content folder: `override` when given, else $BOLTWORKS_CONTENT when set, else the source tree's
/// content/ when it exists (the build records where), else "content" in the working folder.
std::filesystem::path FindContentDirectory(const std::filesystem::path& override = {});

} // namespace boltworks
