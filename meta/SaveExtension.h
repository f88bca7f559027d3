#pragma once
// The game's access to the stored settings under the KeyConstants keys.
// Values are read when needed and written at once; nothing is cached. Reads go
// through the key table (meta/StoredKeys.h): a bad stored value reads as its
// key's fallback, and the next store of the key replaces it.

#include <string>

#include "meta/KeyConstants.h"
#include "meta/StoredKeys.h"
#include "platform/settings/Settings.h"

namespace boltworks
{

struct SaveExtension
{
    SaveExtension() = delete;

    /// Stores an integer under `key`.
    static void SetSave(platform::Settings& settings, const std::string& key, int value)
    {
        settings.SetInt(key, value);
    }
    /// The integer under `key`; 0 when absent, the key's fallback when the stored value is bad.
    static int GetSave(const platform::Settings& settings, const std::string& key)
    {
        return ReadStoredInt(settings, key);
    }
    /// An on/off setting: on when it reads 1. Unless `isForce`, it flips first (stored as 1 or
    /// 0). Returns whether it is on.
    static bool ToggleSave(platform::Settings& settings, const std::string& key, bool isForce)
    {
        bool on = GetSave(settings, key) == 1;
        if (!isForce)
        {
            on = !on;
            SetSave(settings, key, on ? 1 : 0);
        }
        return on;
    }
    /// Stores the played level order ("#levels").
    static void SaveLevels(platform::Settings& settings, const std::string& value)
    {
        settings.SetString(KeyConstants::Levels, value);
    }
    /// The played level order ("#levels"); "" when absent or bad.
    static std::string GetLevels(const platform::Settings& settings)
    {
        return ReadStoredString(settings, KeyConstants::Levels);
    }
};

} // namespace boltworks
