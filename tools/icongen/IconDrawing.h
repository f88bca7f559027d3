#pragma once
// Draws a level's icon: its model as it stands at the start of the level, seen
// a little from above and the side, framed to fill a square, on a transparent
// background, with the game's own renderer.

#include <optional>
#include <string>

#include "data/LevelFile.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Image.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"

namespace icongen
{

struct IconDef
{
    /// Side of the icon in pixels.
    int size = 256;
    /// Pixels drawn per icon pixel along each side (smooth edges by averaging).
    int supersample = 4;
    /// The view: degrees down onto the model and round it from the front.
    float pitch = 14.0f;
    float yaw = -22.0f;
    float fieldOfView = 26.0f;
    /// Space left around the model, as a fraction of its size.
    float margin = 0.06f;
};

/// The icon of `level`. `runtime` and `renderer` draw at size x supersample pixels square
/// (the current GL context's drawable); nothing, with `error`, when the level has no model.
std::optional<platform::Image> DrawLevelIcon(platform::Runtime& runtime, platform::GlRenderer& renderer,
                                             const boltworks::LevelFile& level,
                                             const boltworks::GameContent& content, const IconDef& def,
                                             std::string& error);

} // namespace icongen
