#pragma once
// One entry of the level sequence: the level's scene, whether it is marked
// hard, its picture for the level strip and the boosters it offers.

#include <string>

#include "platform/render/Image.h"

namespace boltworks
{

struct LevelData
{
    /// The level is entered by loading the scene of this name.
    std::string SceneName;
    /// Shown with the hard pictures in the menu.
    bool IsHard = false;
    /// The level's picture (a drawing of its model); empty when none was drawn.
    platform::ImagePtr Icon;
    /// The boosters the level offers.
    bool AddSlot = false;
    bool Recolor = false;
    bool Magnet = false;

    /// An entry with the same six values.
    LevelData Clone() const { return *this; }
};

} // namespace boltworks
