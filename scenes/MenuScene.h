#pragma once
// Builds the "Main Menu" scene: its canvas with the loading screen, the menu
// (coin balance, level strip with rays, start button, settings gear) and the
// settings popup, its music, and the MenuManager with every reference set.

#include "platform/scene/Scene.h"
#include "scenes/GameContent.h"

namespace boltworks
{

/// The menu scene's name, which the level screens load to go back to it.
inline constexpr const char* MenuSceneName = "Main Menu";
/// Cells of the level strip and screws of the loading screen.
inline constexpr int PreviewCount = 5;
inline constexpr int LoadScrewCount = 8;

/// Builds the menu into the empty `scene`.
void BuildMenuScene(platform::Scene& scene, const GameContent& content);

} // namespace boltworks
