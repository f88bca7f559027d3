#pragma once
// Builds a whole level scene from a level file: the model with its parts,
// bolts, screws and rails, the box row, the wait row, the camera, the effects,
// the sound and the level controller with every reference set.

#include "data/LevelFile.h"
#include "platform/scene/Scene.h"
#include "scenes/GameContent.h"

namespace boltworks
{

/// Choices of the run rather than of the level.
struct LevelSceneOptions
{
    /// The camera can be flown with the movement keys and turned with the secondary button.
    bool freeCamera = false;
    /// Every level opens with its 3.5 s opening; off, the level is live from its first frame (tests and
    /// scripted runs).
    bool intro = true;
};

/// Builds `level` into the empty `scene`.
void BuildLevelScene(platform::Scene& scene, const LevelFile& level, const GameContent& content,
                     const LevelSceneOptions& options = {});

} // namespace boltworks
