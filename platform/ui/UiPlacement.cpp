#include "platform/ui/UiPlacement.h"

#include "platform/scene/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace platform
{

namespace
{
const Canvas* CanvasAbove(const Node& node)
{
    for (const Node* n = &node; n; n = n->Parent())
        if (const Canvas* canvas = n->GetComponent<Canvas>()) return canvas;
    return nullptr;
}
} // namespace

std::optional<Vec2> PixelInCanvas(Vec2 pixel, const Node& parent)
{
    const Canvas* canvas = CanvasAbove(parent);
    if (!canvas || canvas->Scale() <= 0.0f) return std::nullopt;
    // A canvas root has no rectangle of its own: it covers the screen.
    const std::optional<Rect> base = parent.GetComponent<Canvas>()
                                         ? std::optional<Rect>(Rect{Vec2(0.0f), canvas->Size() * canvas->Scale()})
                                         : LaidOutRect(parent);
    if (!base) return std::nullopt;
    return (pixel - base->Center()) / canvas->Scale();
}

std::optional<Vec2> OffsetInCanvas(const Node& node, const Node& parent)
{
    const auto at = LaidOutRect(node);
    if (!at) return std::nullopt;
    return PixelInCanvas(at->Center(), parent);
}

void ReparentKeepingPlace(Node& node, Node& parent)
{
    auto* rect = node.GetComponent<UiRect>();
    const auto at = LaidOutRect(node);
    const Canvas* canvas = CanvasAbove(parent);
    const std::optional<Vec2> centre = OffsetInCanvas(node, parent);
    node.SetParent(&parent, false);
    if (!rect || !at || !canvas || !centre || canvas->Scale() <= 0.0f) return;
    // The laid-out rectangle holds the node's own scale, which stays on the node.
    const Vec2 scale(node.LocalScale().x, node.LocalScale().y);
    const Vec2 size = at->size / canvas->Scale();
    rect->size = Vec2(scale.x != 0.0f ? size.x / scale.x : rect->size.x,
                      scale.y != 0.0f ? size.y / scale.y : rect->size.y);
    rect->anchorMin = rect->anchorMax = Vec2(0.5f);
    // Scaling about the pivot keeps the pivot where it was: place the pivot there.
    rect->position = *centre + (rect->pivot - Vec2(0.5f)) * size;
}

} // namespace platform
