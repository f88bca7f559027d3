/*
 * Builds the interface's common pieces out of nodes and components. Place and Fill create a child
 * node with its rectangle, while Picture, PressableButton and Blocking add components to a node
 * that exists already. The larger pieces, such as panels, labels, wide buttons and setting rows,
 * are chains of these. Offsets run from an anchor to the piece's centre with y upward, and
 * children created later lie over earlier ones.
 */
#include "scenes/UiParts.h"

#include "audio/ButtonView.h"
#include "platform/camera/Screen.h"
#include "scenes/PanelSprites.h"

namespace boltworks::ui_parts
{

using platform::Vec2;
using platform::Vec4;

// A screen twice as wide as the reference gives 2. A scene without a Screen gets 1, which is one
// pixel to the canvas unit.
float PictureDensity(const platform::Scene& scene)
{
    // The interface's canvases scale the reference width to the screen's.
    const auto* screen = scene.Find<platform::Screen>();
    return screen ? float(screen->Width()) / ReferenceSize.x : 1.0f;
}

platform::Node& Place(platform::Scene& scene, platform::Node& parent, const std::string& name, Vec2 anchor,
                      Vec2 offset, Vec2 size)
{
    platform::Node& node = scene.CreateNode(name, &parent);
    auto& rect = node.AddComponent<platform::UiRect>();
    // With both anchors on one point nothing stretches, so `size` is the full size whatever the
    // parent's. The middle pivot makes `offset` point to the node's centre.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = Vec2(0.5f);
    rect.position = offset;
    rect.size = size;
    return node;
}

platform::Node& Fill(platform::Scene& scene, platform::Node& parent, const std::string& name)
{
    platform::Node& node = scene.CreateNode(name, &parent);
    node.AddComponent<platform::UiRect>().Fill();
    return node;
}

// Callers pass a null image for plain plates, which are then described by the colour and corner
// radius alone.
platform::UiImage& Picture(platform::Node& node, platform::ImagePtr image, Vec4 color)
{
    auto& picture = node.AddComponent<platform::UiImage>();
    picture.image = std::move(image);
    picture.color = color;
    return picture;
}

// Adds eight shadow pieces and then the face, so the face covers the shadow's inner part. Add the
// panel's contents after this call, or the face will cover them too. The returned image is the
// face, on a child of `node`.
platform::UiImage& Panel(platform::Scene& scene, platform::Node& node, Vec4 color)
{
    using namespace sprites;
    const PanelSprites& pieces = Panels(PictureDensity(scene));
    // Each piece reaches from the shadow's rounded edge `radius` in to `reach` out; the shadow is
    // the panel's rectangle fallen by the drop.
    const float depth = PanelShadowReach + PanelRadius;
    // The distance from the panel's edge to a piece's centre, positive outward. With a reach of 40
    // and a radius of 60, a piece is 100 deep and its centre lies at -10, so it runs from 60
    // inside to 40 outside.
    const float out = (PanelShadowReach - PanelRadius) * 0.5f;
    const auto piece = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                           const platform::ImagePtr& image)
    {
        platform::Node& shadow = scene.CreateNode(name, &node);
        auto& rect = shadow.AddComponent<platform::UiRect>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.pivot = Vec2(0.5f);
        rect.position = position + Vec2(0.0f, -PanelShadowDrop);
        rect.size = size;
        Picture(shadow, image);
    };
    for (int i = 0; i < 4; ++i)
    {
        // The index counts lower left, lower right, upper left, upper right, and `pieces.corners`
        // must keep that order. For i = 2 the corner is (0, 1) and `side` is (-1, 1), which points
        // outward to the upper left.
        const Vec2 corner(float(i % 2), float(i / 2));
        const Vec2 side = corner * 2.0f - Vec2(1.0f);
        piece("Shadow Corner", corner, corner, side * out, Vec2(depth), pieces.corners[i]);
    }
    // The anchors span the whole side, so the negative size is taken off the panel's length: a
    // panel 900 wide with a radius of 60 leaves 780, just the stretch between the two corner
    // pieces. The edges are stored as bottom, top, left, right.
    piece("Shadow Bottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -out}, {-2.0f * PanelRadius, depth},
          pieces.edges[0]);
    piece("Shadow Top", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, out}, {-2.0f * PanelRadius, depth},
          pieces.edges[1]);
    piece("Shadow Left", {0.0f, 0.0f}, {0.0f, 1.0f}, {-out, 0.0f}, {depth, -2.0f * PanelRadius},
          pieces.edges[2]);
    piece("Shadow Right", {1.0f, 0.0f}, {1.0f, 1.0f}, {out, 0.0f}, {depth, -2.0f * PanelRadius},
          pieces.edges[3]);
    platform::UiImage& face = Picture(Fill(scene, node, "Face"), nullptr, color);
    face.cornerRadius = PanelRadius;
    return face;
}

// The text gets a child node of its own, so `node` can carry a picture as well, and its rectangle
// bounds the text.
platform::TextLabel& Label(platform::Scene& scene, platform::Node& node, const std::string& text,
                           float fontSize, Vec4 color, bool bold)
{
    auto& label = Fill(scene, node, "Text").AddComponent<platform::TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

platform::TextLabel& ShadowedLabel(platform::Scene& scene, platform::Node& node, const std::string& text,
                                   float fontSize, Vec4 color, float drop)
{
    platform::TextLabel& label = Label(scene, node, text, fontSize, color);
    label.shadowColor = Vec4(0.06f, 0.09f, 0.3f, 0.5f);
    // `drop` is given as a positive distance and negated, because y points up.
    label.shadowOffset = Vec2(0.0f, -drop);
    return label;
}

platform::Button& PressableButton(platform::Node& node, platform::AudioClipPtr click)
{
    auto& button = node.AddComponent<platform::Button>();
    node.AddComponent<ButtonView>().clip = std::move(click);
    return button;
}

platform::Button& WideButton(platform::Scene& scene, platform::Node& parent, const std::string& name,
                             Vec2 offset, Vec2 size, platform::ImagePtr look, const char* caption)
{
    platform::Node& node = Place(scene, parent, name, Centre, offset, size);
    Picture(node, std::move(look));
    if (caption)
    {
        platform::Node& text = Place(scene, node, "Caption", Centre, {0.0f, 6.0f}, size);
        // The caption's size follows the button's height: 150 gives 63.
        ShadowedLabel(scene, text, caption, size.y * 0.42f, White, 5.0f);
    }
    return PressableButton(node, nullptr);
}

void SettingRow(platform::Scene& scene, platform::Node& panel, const std::string& name, const char* caption,
                platform::ImagePtr icon, float y, platform::ImagePtr off, platform::ImagePtr on,
                platform::AudioClipPtr click, platform::Button*& button, platform::Node*& mark,
                float captionSize)
{
    // Across the row's 720 units the icon covers 5 to 115, the caption 140 to 480 and the toggle
    // 500 to 720, so a longer caption has 20 units to spare before the toggle.
    platform::Node& row = Place(scene, panel, name + " Row", Centre, {0.0f, y}, {720.0f, 150.0f});
    Picture(Place(scene, row, "Icon", {0.0f, 0.5f}, {60.0f, 0.0f}, {110.0f, 110.0f}), std::move(icon));
    platform::Node& text = Place(scene, row, "Caption", {0.0f, 0.5f}, {310.0f, 0.0f}, {340.0f, 120.0f});
    Label(scene, text, caption, captionSize, Ink).align = platform::TextAlign::Left;
    platform::Node& toggle =
        Place(scene, row, name + " Button", {1.0f, 0.5f}, {-110.0f, 0.0f}, {220.0f, 121.0f});
    Picture(toggle, std::move(off));
    button = &PressableButton(toggle, std::move(click));
    // The "on" picture is a child filling the toggle, so it covers the "off" one while active. The
    // setting's current value is not applied here; that is left to the holder of `mark`.
    mark = &Fill(scene, toggle, "On");
    Picture(*mark, std::move(on));
}

// Returns the node it was given, so the call can wrap another builder's result.
platform::Node& Blocking(platform::Node& node)
{
    node.AddComponent<platform::UiGroup>().blocksInput = true;
    return node;
}

// Starts hidden and without input; whoever shows the screen has to change both.
platform::UiGroup& Screen(platform::Scene& scene, platform::Node& parent, const char* name)
{
    auto& group = Fill(scene, parent, name).AddComponent<platform::UiGroup>();
    group.alpha = 0.0f;
    group.SetTakesInput(false);
    return group;
}

} // namespace boltworks::ui_parts
