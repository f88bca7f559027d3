#pragma once
// Builds the tutorial a level file names into the interface's tutorial layer:
// the tap-and-turn hints with the finger and circles, the first booster's offer
// and use screens, or a granted booster's screen.

#include "core/LevelManager.h"
#include "data/LevelFile.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiGroup.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

/// The tutorial object (hidden until the level is live; none when the level has no tutorial) and the
/// tutorial layer's group, which fades in with it.
struct BuiltTutorial
{
    platform::Node* object = nullptr;
    platform::UiGroup* group = nullptr;
};

/// Builds the tutorial of `file` (if any) into `canvas`.
BuiltTutorial BuildTutorial(platform::Scene& scene, const LevelFile& file, LevelManager& level,
                            CanvasManager& canvas);

} // namespace boltworks
