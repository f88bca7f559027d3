#pragma once
// The size of the drawable screen in pixels, and the game's column in it. The
// app sets it from the window; cameras, the interface and input read the
// column. A portrait game on a landscape window keeps a portrait column in the
// middle of the drawable (see SetWidestAspect), with bars at its sides; where
// the column is the whole drawable the two are the same.

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/math/Math.h"

namespace platform
{

/// What the system keeps for itself at each edge of the column (a notch, rounded corners, the home
/// bar), in pixels of the column.
struct ScreenInsets
{
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    bool operator==(const ScreenInsets&) const = default;
};

class Screen
{
public:
    Screen() = default;
    Screen(int width, int height) { SetSize(width, height); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// Pixels across and up of the game's column.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Width and height of the column as a vector, for pixel arithmetic.
    Vec2 Size() const { return Vec2(float(width_), float(height_)); }
    /// Width over height of the column.
    float Aspect() const { return float(width_) / float(height_); }

    /// The whole drawable, bars included.
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    /// The column's lower-left corner in drawable pixels.
    Vec2 Origin() const { return Vec2(float(originX_), 0.0f); }
    /// True when the column is narrower than the drawable (bars at its sides).
    bool Letterboxed() const { return width_ != drawableWidth_ || height_ != drawableHeight_; }
    /// A drawable pixel (origin bottom-left) in the column's pixels.
    Vec2 FromDrawable(Vec2 pixel) const { return pixel - Origin(); }
    /// True for a column pixel inside the column.
    bool Contains(Vec2 pixel) const
    {
        return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < float(width_) && pixel.y < float(height_);
    }

    /// The widest the column may be, width over height; 0 (the default) lets it take the whole drawable.
    float WidestAspect() const { return widestAspect_; }
    void SetWidestAspect(float aspect)
    {
        widestAspect_ = std::max(aspect, 0.0f);
        Arrange();
    }

    /// The edges the system keeps for itself; the interface lays itself out inside them.
    const ScreenInsets& SafeInsets() const { return insets_; }
    void SetSafeInsets(const ScreenInsets& insets) { insets_ = insets; }

    /// Changes one side of the drawable, keeping the other.
    void SetWidth(int width) { SetSize(width, drawableHeight_); }
    void SetHeight(int height) { SetSize(drawableWidth_, height); }
    /// The drawable's size; a screen is at least one pixel each way. The column follows.
    void SetSize(int width, int height)
    {
        assert(width > 0 && height > 0 && "screen size must be positive");
        drawableWidth_ = width > 0 ? width : 1;
        drawableHeight_ = height > 0 ? height : 1;
        Arrange();
    }

private:
    void Arrange()
    {
        height_ = drawableHeight_;
        width_ = drawableWidth_;
        if (widestAspect_ > 0.0f && float(drawableWidth_) > widestAspect_ * float(drawableHeight_))
            width_ = std::max(1, int(std::lround(widestAspect_ * float(drawableHeight_))));
        originX_ = (drawableWidth_ - width_) / 2;
    }

    int width_ = 540;
    int height_ = 960;
    int drawableWidth_ = 540;
    int drawableHeight_ = 960;
    int originX_ = 0;
    float widestAspect_ = 0.0f;
    ScreenInsets insets_;
};

} // namespace platform
