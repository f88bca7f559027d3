/*
 * Turns anchors, pivot, offset and size into a rectangle within the parent's. Centred anchors and
 * pivot with size 100 in a 300-wide parent start at 100.
 */
#include "platform/ui/UiRect.h"

namespace platform
{

void UiRect::Fill()
{
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    position = Vec2(0.0f);
    size = Vec2(0.0f);
}

Rect UiRect::Place(const Rect& parent) const
{
    const Vec2 spanMin = parent.min + parent.size * anchorMin;
    const Vec2 span = parent.size * (anchorMax - anchorMin);
    const Vec2 full = span + size;
    const Vec2 pivotAt = spanMin + span * pivot + position;
    return Rect{pivotAt - full * pivot, full};
}

} // namespace platform
