#pragma once
// What the pieces below the level controller read of their level: the input
// lock, the zoom flag, where pieces taken off the model go and the shared
// materials. The level controller is one (it owns these fields); the scene
// builder hands each piece a reference to it, so no piece reaches upward.

#include "board/BoardLock.h"
#include "platform/render/Material.h"

namespace platform
{
class Node;
}

namespace boltworks
{

struct LevelState
{
    /// The zoom slider moved since the last press.
    bool IsZoom = false;
    /// Input lock: true while any holder holds it; the board then takes no taps or drags.
    BoardLock IsBlock;
    /// Parent of pieces taken off the model.
    platform::Node* GarbageCollector = nullptr;
    /// The see-through material of a part under a held press.
    platform::MaterialPtr ColorTransparent;
    /// The shared screw material that shows a screw's colour.
    platform::MaterialPtr Color;
    /// The shared part material that shows a part's colour.
    platform::MaterialPtr PartColor;
    /// The material of a concealed screw.
    platform::MaterialPtr UnknownColor;
};

} // namespace boltworks
