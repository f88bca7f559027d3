#pragma once
// The size of the drawable screen in pixels. The app sets it from the window;
// cameras and input read it.

#include <cassert>

#include "platform/math/Math.h"

namespace platform
{

class Screen
{
public:
    Screen() = default;
    Screen(int width, int height) { SetSize(width, height); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// Pixels across and up.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Width and height as a vector, for pixel arithmetic.
    Vec2 Size() const { return Vec2(float(width_), float(height_)); }
    /// Width over height.
    float Aspect() const { return float(width_) / float(height_); }

    /// Changes one side, keeping the other.
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    /// Both at once; a screen is at least one pixel each way.
    void SetSize(int width, int height)
    {
        assert(width > 0 && height > 0 && "screen size must be positive");
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

private:
    int width_ = 540;
    int height_ = 960;
};

} // namespace platform
