#pragma once
// Builds the level's hidden debug panel (DebugManager) on a canvas of its own
// over the level's interface: two invisible unlock buttons in the bottom
// corners, the password panel with its field, and the cheat panel.

#include <optional>

#include "anim/StartAnimManager.h"
#include "data/DebugSettings.h"
#include "platform/scene/Scene.h"
#include "ui/CanvasManager.h"
#include "ui/DebugManager.h"

namespace boltworks
{

/// Builds the panel for `canvas`; without `settings` it can never be unlocked.
DebugManager& BuildDebugPanel(platform::Scene& scene, CanvasManager& canvas, StartAnimManager& intro,
                              const std::optional<DebugSettings>& settings);

} // namespace boltworks
