#pragma once
// The values a fresh install starts with. Stored while "#first_game" still
// reads 0; that flag is set only once the first start has completed, so a
// start cut short stores the same values again.

#include "meta/SaveExtension.h"

namespace boltworks
{

/// Money on the first start.
inline constexpr int FirstStartMoney = 1000;

/// Stores, in this order, "#vibration" 1, "#audio" 1, "#ability_AddSlot" 1,
/// "#money" 1000 and "#fake_level" 1 when "#first_game" reads 0; true when it did.
inline bool StoreFirstStartValues(platform::Settings& settings)
{
    if (SaveExtension::GetSave(settings, KeyConstants::FirstStart) != 0) return false;
    SaveExtension::SetSave(settings, KeyConstants::Vibration, 1);
    SaveExtension::SetSave(settings, KeyConstants::Audio, 1);
    SaveExtension::SetSave(settings, std::string(KeyConstants::Ability) + "AddSlot", 1);
    SaveExtension::SetSave(settings, KeyConstants::Money, FirstStartMoney);
    SaveExtension::SetSave(settings, KeyConstants::FakeLevel, 1);
    return true;
}

} // namespace boltworks
