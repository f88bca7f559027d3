#pragma once
// Where a player's stored data (settings, the event record) lives when no
// folder is given: the platform's per-user folder for the game, without
// leaving behind the data of an earlier version kept somewhere else.

#include <filesystem>
#include <optional>

namespace platform
{

/// The platform's per-user folder for the game (created if need be): on Linux $XDG_DATA_HOME/boltworks,
/// else ~/.local/share/boltworks; the app's own storage on a phone. When an earlier version's folder
/// (EarlierDataFolder) holds data and this one does not, that folder, so nothing stored is lost.
std::filesystem::path DefaultDataFolder();

/// The folder earlier versions used on every platform: $XDG_DATA_HOME/boltworks when that is an
/// absolute path, else $HOME/.local/share/boltworks, else "boltworks" in the working folder.
std::filesystem::path EarlierDataFolder();

/// The choice behind DefaultDataFolder: `preferred` (none when the platform has no such folder) unless it
/// is empty or missing while `earlier` holds something; `earlier` too when `preferred` is none or relative.
std::filesystem::path ChooseDataFolder(const std::optional<std::filesystem::path>& preferred,
                                       const std::filesystem::path& earlier);

} // namespace platform
