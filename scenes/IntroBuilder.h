#pragma once
// Builds the level's opening (StartAnimManager) into the interface: the large
// counter with its glow and caption, the sparkle burst, and the screw panel and
// icon it opens, wired to the camera, the boxes, the wait row, the HUD and the
// level's tutorial.

#include "anim/StartAnimManager.h"
#include "core/LevelManager.h"
#include "platform/scene/Scene.h"
#include "scenes/TutorialBuilder.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

/// Builds the opening of `level` into `canvas`'s intro layer; with `play` false the level is live from its
/// first frame (its lids' places are still recorded and its tutorial still shown).
StartAnimManager& BuildIntro(platform::Scene& scene, LevelManager& level, CanvasManager& canvas,
                             platform::Node& waitRow, const BuiltTutorial& tutorial, bool play);

} // namespace boltworks
