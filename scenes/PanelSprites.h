#pragma once
// The soft shadow under the interface's rounded panels, painted once per
// screen density as eight small pieces (four corners, four edges) that a
// panel of any size lays around itself, so a large popup costs no large
// picture.

#include "platform/render/Image.h"

namespace boltworks::sprites
{

/// The panels' shape and their shadow, in canvas units.
inline constexpr float PanelRadius = 64.0f;
/// How far the shadow falls below its panel, and how wide its soft edge is.
inline constexpr float PanelShadowDrop = 14.0f;
inline constexpr float PanelShadowBlur = 40.0f;
/// How far the shadow reaches outside its rectangle.
inline constexpr float PanelShadowReach = PanelShadowBlur * 0.5f + 2.0f;

struct PanelSprites
{
    /// Lower-left, lower-right, upper-left, upper-right: each (reach + radius) square.
    platform::ImagePtr corners[4];
    /// Bottom, top (stretched along x), left, right (stretched along y).
    platform::ImagePtr edges[4];
};

/// The pieces at `density` screen pixels per canvas unit (see paintkit::PaintedAt).
const PanelSprites& Panels(float density = 1.0f);

} // namespace boltworks::sprites
