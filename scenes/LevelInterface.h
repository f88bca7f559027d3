#pragma once
// Builds the level's interface: the HUD laid out for a portrait phone screen
// (title, level strip, coins, screw counter, pause, the two toggles, the zoom
// slider and the booster row above the boxes), the buy screen, the pause
// screen and the end screens, every widget registered under its name for the
// automation state.

#include "core/LevelManager.h"
#include "platform/scene/Scene.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

/// What each stocked booster costs and what the buy screen says of it.
struct BoosterOffer
{
    AbilityType type;
    const char* title;
    const char* info;
    int price;
};
inline constexpr BoosterOffer BoosterOffers[] = {
    {AbilityType::AddSlot, "EXTRA SLOT", "Opens one more wait slot\nfor a screw to rest in", 300},
    {AbilityType::Recolor, "RECOLOUR", "Deals the colours of the screws\non the model out anew", 450},
    {AbilityType::Magnet, "MAGNET", "Pulls screws of the open boxes'\ncolours straight into them", 600},
};

/// Layers of the interface over the HUD, under its screens, in drawing order (nodes under its canvas).
inline constexpr const char* ScrewPanelLayer = "Screw Panel Layer";
inline constexpr const char* IntroLayer = "Intro Layer";
inline constexpr const char* TutorialLayer = "Tutorial Layer";

/// Builds the interface into `scene` and joins it to `level` both ways.
CanvasManager& BuildLevelInterface(platform::Scene& scene, LevelManager& level);

} // namespace boltworks
