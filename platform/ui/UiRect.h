#pragma once
// Where a widget sits: anchors pick a point or a span of the parent's
// rectangle, the pivot is the point of this rectangle placed there. Nodes
// without a UiRect take their parent's rectangle (plain containers).

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform
{

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect
{
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    /// True for points on the lower and left edges and inside, not on the upper and right edges.
    bool Contains(Vec2 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
};

class UiRect : public ComponentOf<UiRect>
{
public:
    /// Lower-left and upper-right anchors, as fractions (0..1) of the parent's rectangle.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    /// The point of this rectangle (fractions of its size) that `position` places.
    Vec2 pivot{0.5f};
    /// Offset of the pivot from its place in the anchors' span, in canvas units.
    Vec2 position{0.0f};
    /// Added to the anchors' span: the whole size when the anchors meet, a
    /// margin (negative shrinks) when they spread.
    Vec2 size{100.0f};
    /// Anchored in the canvas's safe area (the screen less a notch or a home bar) instead of the
    /// parent's rectangle; meant for nodes whose parents up to the canvas keep a scale of 1.
    bool safeArea = false;

    /// Anchors and pivot all at `point` (e.g. {1, 1} for the top-right corner).
    void AnchorTo(Vec2 point) { anchorMin = anchorMax = pivot = point; }
    /// Covers the parent's rectangle exactly.
    void Fill();

    /// This rectangle inside `parent`, in the same units.
    Rect Place(const Rect& parent) const;
    /// Where it was on screen, in pixels, at the latest UI pass.
    const Rect& PixelRect() const { return pixelRect_; }

private:
    friend class Canvas;
    Rect pixelRect_;
};

} // namespace platform
