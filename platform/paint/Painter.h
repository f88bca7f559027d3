#pragma once
// Pictures made from code: shapes given by signed distance (negative inside)
// are filled with a colour or a gradient, with a smooth edge one pixel wide
// (or as soft as asked, for shadows and glows), one over the other. The
// interface's generated sprites (coins, gears, buttons, rays) are painted here.
// Coordinates are the picture's own units with the origin at its lower-left
// corner and y up, as on screen; a painter made with a scale lays that many
// pixels on each unit, so one drawing is crisp at any screen density.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Image.h"

namespace platform::paint
{

/// A shape: its signed distance at a point, and the box outside which it is surely empty.
struct Shape
{
    std::function<float(Vec2)> distance;
    Vec2 min{0.0f};
    Vec2 max{0.0f};
};

Shape Circle(Vec2 centre, float radius);
/// A rectangle of `size` centred on `centre`, corners rounded by `radius`.
Shape RoundedBox(Vec2 centre, Vec2 size, float radius);
/// The points within `radius` of the segment from `a` to `b`.
Shape Capsule(Vec2 a, Vec2 b, float radius);
/// A regular polygon with `sides` corners on a circle of `radius`, the first at `degrees` (0: to the right).
Shape Polygon(Vec2 centre, float radius, int sides, float degrees = 90.0f);
/// A star with `points` tips on `outer` and notches on `inner`.
Shape Star(Vec2 centre, float outer, float inner, int points, float degrees = 90.0f);
/// A triangle.
Shape Triangle(Vec2 a, Vec2 b, Vec2 c);
/// A gear: `teeth` flat-topped teeth between `inner` and `outer` radius.
Shape Gear(Vec2 centre, float outer, float inner, int teeth);
/// `count` wedges around `centre` out to `radius`, each `fill` (0..1) of its sector wide.
Shape Rays(Vec2 centre, float radius, int count, float fill);

/// The outline of `shape`, `width` wide, centred on its edge.
Shape Outline(Shape shape, float width);
/// `shape` grown by `by` (shrunk when negative).
Shape Grown(Shape shape, float by);
/// `shape` moved by `offset`.
Shape Moved(Shape shape, Vec2 offset);
Shape Union(Shape a, Shape b);
/// `a` with `b` cut out of it.
Shape Cut(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);

/// What a shape is filled with.
struct Fill
{
    /// A flat colour, or a vertical gradient from `bottom` at y0 to `top` at y1.
    Vec4 bottom{1.0f};
    Vec4 top{1.0f};
    float y0 = 0.0f;
    float y1 = 0.0f;
    /// Width of the smooth edge: 1 (or less) is one pixel, crisp at any scale; larger blurs
    /// over that many of the picture's units (shadows and glows).
    float softness = 1.0f;

    static Fill Solid(Vec4 color, float softness = 1.0f) { return Fill{color, color, 0.0f, 0.0f, softness}; }
    static Fill Vertical(Vec4 bottom, float y0, Vec4 top, float y1)
    {
        return Fill{bottom, top, y0, y1, 1.0f};
    }
    /// From `inner` at `centre` to `outer` at `radius` from it and beyond.
    static Fill Radial(Vec2 centre, Vec4 inner, float radius, Vec4 outer)
    {
        Fill fill = Solid(inner);
        fill.top = outer;
        fill.radial = true;
        fill.centre = centre;
        fill.radius = radius;
        return fill;
    }

    /// A radial gradient instead of the vertical one.
    bool radial = false;
    Vec2 centre{0.0f};
    float radius = 0.0f;
};

class Painter
{
public:
    /// A transparent picture of `width` x `height` units, `scale` pixels to the unit (at
    /// least one pixel each way).
    Painter(int width, int height, float scale = 1.0f);

    /// The size in units.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The size in pixels.
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    float Scale() const { return scale_; }
    /// The centre point.
    Vec2 Centre() const { return Vec2(float(width_), float(height_)) * 0.5f; }

    /// Paints `fill` over what is there, inside `shape`.
    void Draw(const Shape& shape, const Fill& fill);
    /// Paints a shape in a flat colour.
    void Draw(const Shape& shape, Vec4 color) { Draw(shape, Fill::Solid(color)); }

    /// The picture as 8-bit RGBA (rows from the top), called `name`.
    Image Take(std::string name) const;
    /// Its pixels alone, as Take lays them out.
    std::vector<std::uint8_t> Bytes() const;

    /// Pixels along a side of `units` units at `scale` pixels to the unit, as a painter makes it.
    static int PixelsAlong(int units, float scale);

private:
    int width_;
    int height_;
    float scale_;
    int pixelWidth_;
    int pixelHeight_;
    /// Straight (not premultiplied) colour, rows from the bottom.
    std::vector<Vec4> pixels_;
};

/// A picture of `width` x `height` units at `scale` pixels to the unit, called `name`, that
/// `draw` paints on a fresh painter the first time its pixels are read. Its size is known at
/// once; a picture nothing reads is never painted.
ImagePtr PaintedLater(int width, int height, float scale, std::string name,
                      std::function<void(Painter&)> draw);

} // namespace platform::paint
