#pragma once
// Builds the level's end screens: the win screen (title, turning rays and
// pulsing glow behind the stars, the reward with its coin, the balance the
// coins fly into, the reward roulette, continue, confetti and the coin burst)
// and the loss screen (title, the screw count, the revive offer with its
// price or the retry alone), every part registered under its name.

#include "platform/scene/Scene.h"
#include "platform/ui/UiNames.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

/// Builds both screens under `root`, hidden, and joins them to `canvas`.
void BuildLevelEndScreens(platform::Scene& scene, platform::Node& root, CanvasManager& canvas,
                          platform::UiNames& names);

} // namespace boltworks
