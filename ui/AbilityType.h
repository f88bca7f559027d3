#pragma once
// The boosters: three the player keeps a stock of, the extra box bought per
// use, and the revive's effect.

#include <cstdint>
#include <string>
#include <string_view>

#include "meta/KeyConstants.h"

namespace platform
{
class Node;
}

namespace boltworks
{

enum class AbilityType : std::int32_t
{
    /// Opens one more wait slot.
    AddSlot = 0,
    /// Shuffles the colours among the screws on the model, four times in a row.
    Recolor = 1,
    /// Pulls screws of the open boxes' colours off the model into the boxes.
    Magnet = 2,
    /// Unlocks the locked box that was tapped; bought per use.
    Container = 3,
    /// The revive: unlocks a locked box in a colour a waiting screw can use.
    ReviveContainer = 4,
};

/// The booster's name as written in its stock key and in the interface's names.
constexpr std::string_view AbilityTypeName(AbilityType type)
{
    switch (type)
    {
    case AbilityType::AddSlot:
        return "AddSlot";
    case AbilityType::Recolor:
        return "Recolor";
    case AbilityType::Magnet:
        return "Magnet";
    case AbilityType::Container:
        return "Container";
    case AbilityType::ReviveContainer:
        return "ReviveContainer";
    }
    return "";
}

/// The three boosters with a stock, in the order the booster row shows them.
inline constexpr AbilityType StockAbilities[] = {AbilityType::AddSlot, AbilityType::Recolor,
                                                 AbilityType::Magnet};

/// The stored key of a booster's stock: "#ability_" and its name ("#ability_Recolor").
inline std::string AbilityKey(AbilityType type)
{
    return std::string(KeyConstants::Ability) + std::string(AbilityTypeName(type));
}

/// One picture of the buy screen and the booster it shows.
struct BuyPreview
{
    AbilityType Ability = AbilityType::AddSlot;
    platform::Node* Preview = nullptr;
};

} // namespace boltworks
