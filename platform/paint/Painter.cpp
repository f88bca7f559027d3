/*
 * Builds shapes as distance functions paired with a bounding box, and rasterises them into a
 * canvas of float RGBA pixels. Basic shapes compute their distance directly or from a list of
 * corners; the combining functions take shapes by value, wrap their distance functions in a new
 * one and set the box to match. Draw picks the pixels to visit from the box and their coverage
 * from the distance, then blends the fill over what earlier calls left, so the order of Draw calls
 * shows in the picture. Bytes turns the canvas into 8-bit rows for Take and PaintedLater.
 */
#include "platform/paint/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform::paint
{

namespace
{
constexpr float Pi = 3.14159265358979f;

// Distance to the segment ab.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 pa = p - a, ba = b - a;
    // h is where p projects onto ab, clamped so that a point past an end is measured to that end.
    // The floor of 1e-12 keeps a segment of zero length from dividing by zero; the result is then
    // the distance to a.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Signed distance to a closed polygon (even-odd inside test).
float PolygonDistance(Vec2 p, const std::vector<Vec2>& v)
{
    float d = 1e30f;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is measured too.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        // An edge counts when its ends lie on different sides of p's height and it crosses that
        // height to the right of p. Level edges fail the first test, which keeps the divisor below
        // from being zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

Shape FromPoints(std::vector<Vec2> points)
{
    Shape s;
    // Needs at least one point; the callers here pass three or more.
    s.min = s.max = points.front();
    for (const Vec2& p : points)
    {
        s.min = glm::min(s.min, p);
        s.max = glm::max(s.max, p);
    }
    // The points are moved only after the box has been measured from them; from then on the
    // distance function owns them.
    s.distance = [points = std::move(points)](Vec2 p) { return PolygonDistance(p, points); };
    return s;
}

std::vector<Vec2> Around(Vec2 centre, int corners, float degrees, const std::function<float(int)>& radius)
{
    std::vector<Vec2> points;
    for (int i = 0; i < corners; ++i)
    {
        // Equal steps, counter-clockwise with y up: 4 corners from 90 degrees lie at 90, 180, 270
        // and 360.
        const float a = glm::radians(degrees) + 2.0f * Pi * float(i) / float(corners);
        points.push_back(centre + radius(i) * Vec2(std::cos(a), std::sin(a)));
    }
    return points;
}
} // namespace

Shape Circle(Vec2 centre, float radius)
{
    return Shape{[centre, radius](Vec2 p) { return glm::length(p - centre) - radius; }, centre - Vec2(radius),
                 centre + Vec2(radius)};
}

Shape RoundedBox(Vec2 centre, Vec2 size, float radius)
{
    const Vec2 half = size * 0.5f;
    // The rounding cannot exceed half the shorter side: a 10 x 4 box asked for radius 3 gets 2, so
    // its short ends become half circles.
    radius = std::min(radius, std::min(half.x, half.y));
    return Shape{[centre, half, radius](Vec2 p)
                 {
                     // q is measured from a box smaller by the radius on each side. Beyond that
                     // box the length term gives the distance to it; within it that term is zero
                     // and the larger, negative component gives the depth. Taking off the radius
                     // then rounds the corners.
                     const Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
                     return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
                            radius;
                 },
                 centre - half, centre + half};
}

Shape Capsule(Vec2 a, Vec2 b, float radius)
{
    return Shape{[a, b, radius](Vec2 p) { return SegmentDistance(p, a, b) - radius; },
                 glm::min(a, b) - Vec2(radius), glm::max(a, b) + Vec2(radius)};
}

Shape Polygon(Vec2 centre, float radius, int sides, float degrees)
{
    return FromPoints(Around(centre, std::max(sides, 3), degrees, [radius](int) { return radius; }));
}

Shape Star(Vec2 centre, float outer, float inner, int points, float degrees)
{
    // Tips and notches alternate, so there are two corners to a tip; even ones lie on the outer
    // circle.
    return FromPoints(Around(centre, 2 * std::max(points, 2), degrees,
                             [outer, inner](int i) { return i % 2 ? inner : outer; }));
}

Shape Triangle(Vec2 a, Vec2 b, Vec2 c)
{
    return FromPoints({a, b, c});
}

Shape Gear(Vec2 centre, float outer, float inner, int teeth)
{
    // Each tooth: a flat top over 40% of its sector, sloping flanks, a flat gap.
    std::vector<Vec2> points;
    const int n = std::max(teeth, 3);
    for (int i = 0; i < n; ++i)
    {
        const float sector = 2.0f * Pi / float(n);
        const float a = float(i) * sector + Pi * 0.5f;
        // Fractions of a sector from the tooth's middle: the top spans 0.36, each flank 0.12, and
        // the remaining 0.4 is the gap up to the next tooth's first point.
        const float steps[4] = {-0.3f, -0.18f, 0.18f, 0.3f};
        const float radii[4] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k)
        {
            const float t = a + steps[k] * sector;
            points.push_back(centre + radii[k] * Vec2(std::cos(t), std::sin(t)));
        }
    }
    return FromPoints(std::move(points));
}

Shape Rays(Vec2 centre, float radius, int count, float fill)
{
    const int n = std::max(count, 1);
    const float sector = 2.0f * Pi / float(n);
    const float half = sector * std::clamp(fill, 0.0f, 1.0f) * 0.5f;
    return Shape{[centre, radius, sector, half](Vec2 p)
                 {
                     const Vec2 d = p - centre;
                     const float r = glm::length(d);
                     // The quarter turn puts angle zero straight down, in the middle of a wedge.
                     float a = std::atan2(d.y, d.x) + Pi * 0.5f;
                     // Folds the angle to within half a sector of the nearest wedge's middle, so
                     // one test serves them all: with 4 rays, 100 degrees becomes 100 - 90 = 10.
                     a -= sector * std::floor(a / sector + 0.5f);
                     // Distance across the wedge at this radius, and beyond its end.
                     const float across = (std::abs(a) - half) * std::max(r, 1.0f);
                     return std::max(across, r - radius);
                 },
                 centre - Vec2(radius), centre + Vec2(radius)};
}

Shape Outline(Shape shape, float width)
{
    const float half = width * 0.5f;
    shape.min -= Vec2(half);
    shape.max += Vec2(half);
    // With a width of 4, a point 1 inside the old edge gives 1 - 2 = -1, on the line, and one 3
    // inside gives 3 - 2 = 1, off it.
    shape.distance = [d = std::move(shape.distance), half](Vec2 p) { return std::abs(d(p)) - half; };
    return shape;
}

Shape Grown(Shape shape, float by)
{
    // Shrinking keeps the old box: one too large merely costs time in Draw, one too small would
    // clip the shape.
    shape.min -= Vec2(std::max(by, 0.0f));
    shape.max += Vec2(std::max(by, 0.0f));
    shape.distance = [d = std::move(shape.distance), by](Vec2 p) { return d(p) - by; };
    return shape;
}

Shape Moved(Shape shape, Vec2 offset)
{
    shape.min += offset;
    shape.max += offset;
    // Moving the shape by the offset is the same as asking the old function about the point moved
    // back.
    shape.distance = [d = std::move(shape.distance), offset](Vec2 p) { return d(p - offset); };
    return shape;
}

Shape Union(Shape a, Shape b)
{
    return Shape{[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p)
                 { return std::min(da(p), db(p)); },
                 glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

Shape Cut(Shape a, Shape b)
{
    // Negating b's distance swaps its inside and outside, so the greater value is negative just
    // where p is in a and not in b. Cutting adds nothing, so a's box still holds.
    return Shape{[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p)
                 { return std::max(da(p), -db(p)); },
                 a.min, a.max};
}

Shape Intersect(Shape a, Shape b)
{
    return Shape{[da = std::move(a.distance), db = std::move(b.distance)](Vec2 p)
                 { return std::max(da(p), db(p)); },
                 glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

namespace
{
// Zero, negative, infinite and NaN scales count as 1; Draw divides by the result.
float SaneScale(float scale)
{
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}
} // namespace

int Painter::PixelsAlong(int units, float scale)
{
    // Halves round up: 101 units at 1.5 give 151.5, so 152 pixels.
    return std::max(1, int(std::lround(float(std::max(units, 1)) * SaneScale(scale))));
}

// Members are set in the order the class declares them: the pixel sizes need scale_, and pixels_
// needs both sizes, so that order must stay.
Painter::Painter(int width, int height, float scale)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), scale_(SaneScale(scale)),
      pixelWidth_(PixelsAlong(width_, scale_)), pixelHeight_(PixelsAlong(height_, scale_)),
      pixels_(std::size_t(pixelWidth_) * pixelHeight_, Vec4(0.0f))
{
}

void Painter::Draw(const Shape& shape, const Fill& fill)
{
    // Everything below is in pixels; the shape and the fill are in units.
    const float pixel = 1.0f / scale_;
    // Softness 6 at scale 2 blurs over 12 pixels; the result never drops below one pixel.
    const float edge = fill.softness > 1.0f ? std::max(fill.softness * scale_, 1.0f) : 1.0f;
    // The box is widened by the edge, because partial coverage reaches half an edge outside the
    // shape, and is then clipped to the canvas.
    const int x0 = std::max(0, int(std::floor(shape.min.x * scale_ - edge)));
    const int y0 = std::max(0, int(std::floor(shape.min.y * scale_ - edge)));
    const int x1 = std::min(pixelWidth_, int(std::ceil(shape.max.x * scale_ + edge)) + 1);
    const int y1 = std::min(pixelHeight_, int(std::ceil(shape.max.y * scale_ + edge)) + 1);
    const float span = fill.y1 - fill.y0;
    const auto colorAt = [&](Vec2 point)
    {
        // A span of zero means a flat fill and would divide by zero, so it takes t = 0, which is
        // the bottom colour.
        const float t = fill.radial    ? glm::length(point - fill.centre) / std::max(fill.radius, 1e-6f)
                        : span == 0.0f ? 0.0f
                                       : (point.y - fill.y0) / span;
        return glm::mix(fill.bottom, fill.top, std::clamp(t, 0.0f, 1.0f));
    };
    const auto blend = [this](int x, int y, const Vec4& color, float cover)
    {
        // Source-over blending for straight alpha: white at 0.5 over opaque black gives alpha 1
        // and grey 0.5. Returning on zero alpha avoids 0 / 0 on a transparent pixel.
        const float a = color.a * cover;
        if (a <= 0.0f) return;
        Vec4& dst = pixels_[std::size_t(y) * pixelWidth_ + x];
        const float outA = a + dst.a * (1.0f - a);
        const Vec3 rgb = (Vec3(color) * a + Vec3(dst) * dst.a * (1.0f - a)) / outA;
        dst = Vec4(rgb, outA);
    };
    const auto distanceAt = [&](Vec2 pixelPoint) { return shape.distance(pixelPoint * pixel) * scale_; };

    // Blocks of 8 x 8 pixels: a distance at the block's centre farther from the edge than the
    // block's half diagonal leaves the whole block empty or covered (the distances change no
    // faster than the point moves), so only blocks on the edge are measured pixel by pixel.
    constexpr int Block = 8;
    // For an edge of 1 this is about 5.66 + 1 = 6.66 pixels. Blocks cut short at the box's border
    // are smaller, so the same reach serves them.
    const float reach = float(Block) * 0.7072f + edge;
    for (int by = y0; by < y1; by += Block)
        for (int bx = x0; bx < x1; bx += Block)
        {
            const int ex = std::min(bx + Block, x1), ey = std::min(by + Block, y1);
            const float centre = distanceAt(Vec2(float(bx + ex), float(by + ey)) * 0.5f);
            if (centre > reach) continue;
            const bool covered = centre < -reach;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x)
                {
                    const Vec2 point(float(x) + 0.5f, float(y) + 0.5f);
                    // Coverage is 0.5 on the edge itself, and runs from 1 at half an edge inside
                    // to 0 at half an edge outside.
                    const float cover =
                        covered ? 1.0f : std::clamp(0.5f - distanceAt(point) / edge, 0.0f, 1.0f);
                    if (cover > 0.0f) blend(x, y, colorAt(point * pixel), cover);
                }
        }
}

std::vector<std::uint8_t> Painter::Bytes() const
{
    std::vector<std::uint8_t> bytes(pixels_.size() * 4);
    for (int y = 0; y < pixelHeight_; ++y)
        for (int x = 0; x < pixelWidth_; ++x)
        {
            // The canvas keeps its bottom row first and the bytes want the top row first, so the
            // rows are read in reverse.
            const Vec4& p = pixels_[std::size_t(pixelHeight_ - 1 - y) * pixelWidth_ + x];
            std::uint8_t* out = &bytes[(std::size_t(y) * pixelWidth_ + x) * 4];
            for (int c = 0; c < 4; ++c)
                out[c] = std::uint8_t(std::clamp(p[c], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return bytes;
}

Image Painter::Take(std::string name) const
{
    Image image;
    image.width = pixelWidth_;
    image.height = pixelHeight_;
    image.name = std::move(name);
    image.rgba = Bytes();
    return image;
}

ImagePtr PaintedLater(int width, int height, float scale, std::string name,
                      std::function<void(Painter&)> draw)
{
    auto image = std::make_shared<Image>();
    // The same function sizes the Painter below, so the size given now matches the bytes made
    // later.
    image->width = Painter::PixelsAlong(width, scale);
    image->height = Painter::PixelsAlong(height, scale);
    image->name = std::move(name);
    // The closure holds its own copies of the arguments, but whatever draw refers to must still
    // exist when it runs.
    image->rgba = Pixels::MadeLater(
        [width, height, scale, draw = std::move(draw)]
        {
            Painter painter(width, height, scale);
            draw(painter);
            return painter.Bytes();
        });
    return image;
}

} // namespace platform::paint
