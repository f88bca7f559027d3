#pragma once
// The pictures of the level's interface, painted from shapes once per screen density:
// the HUD's round buttons and toggles, the booster buttons with their icons,
// badges and cover, the zoom slider, the level strip's cells, and the wide
// buttons of the buy and pause screens.

#include "platform/render/Image.h"

namespace boltworks::sprites
{

struct LevelSprites
{
    platform::ImagePtr pause;
    /// The HUD toggles: the switched-off look and the "on" look drawn over it.
    platform::ImagePtr soundOff;
    platform::ImagePtr soundOn;
    platform::ImagePtr vibrationOff;
    platform::ImagePtr vibrationOn;
    /// A booster button, and its cover while the level does not offer the booster.
    platform::ImagePtr boosterButton;
    platform::ImagePtr boosterLocked;
    /// The booster icons, and the extra box's for the buy screen.
    platform::ImagePtr addSlot;
    platform::ImagePtr recolor;
    platform::ImagePtr magnet;
    platform::ImagePtr container;
    /// The stock count's badge and the "+" badge of an empty stock.
    platform::ImagePtr countBadge;
    platform::ImagePtr plusBadge;
    /// The zoom slider.
    platform::ImagePtr sliderTrack;
    platform::ImagePtr sliderHandle;
    platform::ImagePtr zoomIn;
    platform::ImagePtr zoomOut;
    /// The level strip: a cell, the current level's highlight, and a cell without a picture.
    platform::ImagePtr iconCell;
    platform::ImagePtr iconCurrent;
    platform::ImagePtr iconPlaceholder;
    /// Wide buttons of the screens.
    platform::ImagePtr greenButton;
    platform::ImagePtr blueButton;
    platform::ImagePtr orangeButton;
    platform::ImagePtr greyButton;
    /// The glow behind a booster's picture on the buy screen.
    platform::ImagePtr previewGlow;
};

/// The pictures at `density` screen pixels per canvas unit, made at the first call for
/// that density and each painted when first drawn (see paintkit::PaintedAt); 1 makes them at
/// their size in canvas units.
const LevelSprites& Level(float density = 1.0f);

} // namespace boltworks::sprites
