#pragma once
// Small helpers that build interface nodes in canvas units: a rectangle
// placed by its centre, a picture, a label, a button with its press feel, a
// screen over the HUD.

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace boltworks::ui_parts
{

/// Canvas units: every screen is laid out for 1080 x 1920 and scaled to the screen's width.
inline constexpr platform::Vec2 ReferenceSize{1080.0f, 1920.0f};
/// Anchors: points of the parent's rectangle.
inline constexpr platform::Vec2 Centre{0.5f, 0.5f};
inline constexpr platform::Vec2 Top{0.5f, 1.0f};
inline constexpr platform::Vec2 Bottom{0.5f, 0.0f};
inline constexpr platform::Vec2 TopLeft{0.0f, 1.0f};
inline constexpr platform::Vec2 TopRight{1.0f, 1.0f};
inline constexpr platform::Vec2 Right{1.0f, 0.5f};
/// The interface's white, its dark ink and the blue of popup titles.
inline constexpr platform::Vec4 White{1.0f};
inline constexpr platform::Vec4 Ink{0.13f, 0.17f, 0.36f, 1.0f};
inline constexpr platform::Vec4 TitleBlue{0.29f, 0.42f, 0.97f, 1.0f};
/// The see-through navy of the counters' pills, and the popups' paper.
inline constexpr platform::Vec4 Pill{0.06f, 0.1f, 0.38f, 0.72f};
inline constexpr platform::Vec4 Paper{0.96f, 0.97f, 1.0f, 1.0f};

/// Screen pixels per canvas unit on `scene`'s screen now: the density its pictures are painted at.
float PictureDensity(const platform::Scene& scene);
/// A node whose rectangle of `size` has its centre `offset` from the point `anchor` of its parent.
platform::Node& Place(platform::Scene& scene, platform::Node& parent, const std::string& name,
                      platform::Vec2 anchor, platform::Vec2 offset, platform::Vec2 size);
/// A node covering its parent.
platform::Node& Fill(platform::Scene& scene, platform::Node& parent, const std::string& name);
/// A picture on `node`, tinted by `color`.
platform::UiImage& Picture(platform::Node& node, platform::ImagePtr image,
                           platform::Vec4 color = platform::Vec4(1.0f));
/// A rounded panel in `color` over a soft shadow, filling `node`: the shadow's pieces and the
/// face become its first children, so add what the panel holds after this.
platform::UiImage& Panel(platform::Scene& scene, platform::Node& node, platform::Vec4 color);
/// A label filling `node`; bold unless told otherwise.
platform::TextLabel& Label(platform::Scene& scene, platform::Node& node, const std::string& text,
                           float fontSize, platform::Vec4 color, bool bold = true);
/// A label with a dark drop shadow `drop` canvas units below it.
platform::TextLabel& ShadowedLabel(platform::Scene& scene, platform::Node& node, const std::string& text,
                                   float fontSize, platform::Vec4 color, float drop);
/// A button on `node` with the press feel; `click` is its own click where no level sound player exists.
platform::Button& PressableButton(platform::Node& node, platform::AudioClipPtr click);
/// A button of `size` centred `offset` from its parent's centre, in the picture `look`, with a
/// white caption when one is given.
platform::Button& WideButton(platform::Scene& scene, platform::Node& parent, const std::string& name,
                             platform::Vec2 offset, platform::Vec2 size, platform::ImagePtr look,
                             const char* caption);
/// The caption of the colour-blind toggle, in the menu's settings and on the pause screen, and the
/// font size that fits it beside its switch.
inline constexpr const char* ColorBlindCaption = "COLOUR-BLIND";
inline constexpr float ColorBlindCaptionSize = 46.0f;
/// A settings row `y` from the centre of `panel` (720 wide): `icon`, `caption` and a switch in the
/// pictures `off` and `on`; gives the switch's button and its "on" mark (the `on` picture over it).
void SettingRow(platform::Scene& scene, platform::Node& panel, const std::string& name, const char* caption,
                platform::ImagePtr icon, float y, platform::ImagePtr off, platform::ImagePtr on,
                platform::AudioClipPtr click, platform::Button*& button, platform::Node*& mark,
                float captionSize = 58.0f);
/// Makes presses stop on `node`: nothing behind it, neither widgets nor the board, gets them.
platform::Node& Blocking(platform::Node& node);
/// A screen over the HUD covering `parent`: hidden (alpha 0) and letting every press through
/// until it opens.
platform::UiGroup& Screen(platform::Scene& scene, platform::Node& parent, const char* name);

} // namespace boltworks::ui_parts
