#include <cmath>
#include <string>

#include "platform/render/MeshShapes.h"
#include "scenes/Symbols.h"

namespace boltworks::looks
{

using platform::Vec2;
using platform::Vec3;

namespace
{
constexpr float Pi = 3.14159265358979f;
using Triangles = std::vector<MarkTriangle>;

Vec2 Polar(float radius, float radians, Vec2 centre = Vec2(0.0f))
{
    return centre + radius * Vec2(std::cos(radians), std::sin(radians));
}

// A polygon every point of which the centre sees: a fan of triangles from it.
void Fan(Triangles& out, Vec2 centre, const std::vector<Vec2>& outline)
{
    for (std::size_t i = 0; i < outline.size(); ++i)
        out.push_back({centre, outline[i], outline[(i + 1) % outline.size()]});
}

// The band between two lines of as many points, each point of one facing its partner on the other.
void Strip(Triangles& out, const std::vector<Vec2>& a, const std::vector<Vec2>& b)
{
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
    {
        out.push_back({a[i], a[i + 1], b[i + 1]});
        out.push_back({a[i], b[i + 1], b[i]});
    }
}

std::vector<Vec2> Arc(Vec2 centre, float radius, float from, float sweep, int steps)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= steps; ++i)
        points.push_back(
            Polar(radius, from + sweep * static_cast<float>(i) / static_cast<float>(steps), centre));
    return points;
}

void Disc(Triangles& out, Vec2 centre, float radius, int steps = 28)
{
    std::vector<Vec2> rim = Arc(centre, radius, 0.0f, 2.0f * Pi, steps);
    rim.pop_back();
    Fan(out, centre, rim);
}

// A regular star or polygon: `points` corners on `outer`, and between them notches on `inner`
// (none when `inner` is 0), the first corner straight up.
std::vector<Vec2> Starred(Vec2 centre, int points, float outer, float inner)
{
    std::vector<Vec2> outline;
    for (int i = 0; i < points; ++i)
    {
        const float a = Pi * 0.5f + 2.0f * Pi * static_cast<float>(i) / static_cast<float>(points);
        outline.push_back(Polar(outer, a, centre));
        if (inner > 0.0f) outline.push_back(Polar(inner, a + Pi / static_cast<float>(points), centre));
    }
    return outline;
}

void Rectangle(Triangles& out, Vec2 lo, Vec2 hi)
{
    out.push_back({lo, {hi.x, lo.y}, hi});
    out.push_back({lo, hi, {lo.x, hi.y}});
}

// The part of a disc outside a second, smaller disc that covers one side of it.
void Crescent(Triangles& out, float grow)
{
    const Vec2 inner(0.42f, 0.26f);
    const float r1 = 0.95f + grow;
    const float r2 = 0.78f - grow;
    // Where the two circles cross, on either side of the line between their centres.
    const float d = glm::length(inner);
    const Vec2 along = inner / d;
    const Vec2 across(-along.y, along.x);
    const float x = (d * d + r1 * r1 - r2 * r2) / (2.0f * d);
    const float h = std::sqrt(std::max(r1 * r1 - x * x, 0.0f));
    const Vec2 p1 = along * x + across * h;
    const Vec2 p2 = along * x - across * h;
    // The outer rim goes the long way round, away from the inner disc; the inner one the short way,
    // through the side facing the outer disc's centre. Both run from p1 to p2 counter-clockwise.
    const float a1 = std::atan2(p1.y, p1.x);
    float outerSweep = std::atan2(p2.y, p2.x) - a1;
    while (outerSweep <= 0.0f)
        outerSweep += 2.0f * Pi;
    const float b1 = std::atan2(p1.y - inner.y, p1.x - inner.x);
    float innerSweep = std::atan2(p2.y - inner.y, p2.x - inner.x) - b1;
    while (innerSweep <= 0.0f)
        innerSweep += 2.0f * Pi;
    constexpr int steps = 24;
    Strip(out, Arc({0.0f, 0.0f}, r1, a1, outerSweep, steps), Arc(inner, r2, b1, innerSweep, steps));
}

void Heart(Triangles& out, float grow)
{
    // The classic heart curve, about 33 wide and 29 high, its middle lifted to the origin.
    constexpr int steps = 48;
    constexpr float scale = 0.95f / 16.5f;
    const Vec2 middle(0.0f, -2.5f);
    std::vector<Vec2> outline;
    for (int i = 0; i < steps; ++i)
    {
        const float t = 2.0f * Pi * static_cast<float>(i) / steps;
        const float s = std::sin(t);
        const Vec2 p(16.0f * s * s * s,
                     13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t));
        outline.push_back((p - middle) * scale * (1.0f + grow / 0.8f));
    }
    // The curve's own origin sees all of it.
    Fan(out, -middle * scale * (1.0f + grow / 0.8f), outline);
}

platform::MeshPtr Build(const Triangles& badge, const platform::Vec4& badgeColor, const Triangles& rim,
                        const Triangles& face, float radius, float lift, std::string name)
{
    platform::MeshBuilder builder;
    const Vec3 normal(0.0f, 0.0f, 1.0f);
    auto layer = [&](const Triangles& triangles, float z, const platform::Vec4& shade)
    {
        for (const MarkTriangle& t : triangles)
        {
            const auto a = builder.Vertex(Vec3(t.a * radius, z), normal, shade);
            const auto b = builder.Vertex(Vec3(t.b * radius, z), normal, shade);
            const auto c = builder.Vertex(Vec3(t.c * radius, z), normal, shade);
            builder.Triangle(a, b, c);
        }
    };
    layer(badge, lift * 0.25f, badgeColor);
    layer(rim, lift * 0.5f, MarkRim);
    layer(face, lift, MarkFace);
    return builder.Build(std::move(name));
}
} // namespace

std::vector<MarkTriangle> SymbolShape(ColorSymbol symbol, float grow)
{
    Triangles out;
    const Vec2 o(0.0f);
    switch (symbol)
    {
    case ColorSymbol::None:
        break;
    case ColorSymbol::Star:
        Fan(out, o, Starred(o, 5, 1.0f + grow * 2.2f, 0.45f + grow * 1.2f));
        break;
    case ColorSymbol::Heart:
        Heart(out, grow);
        break;
    case ColorSymbol::Square:
        Rectangle(out, Vec2(-0.62f - grow), Vec2(0.62f + grow));
        break;
    case ColorSymbol::Crescent:
        Crescent(out, grow);
        break;
    case ColorSymbol::Ring:
    {
        std::vector<Vec2> outer = Arc(o, 0.92f + grow, 0.0f, 2.0f * Pi, 32);
        std::vector<Vec2> inner = Arc(o, 0.5f - grow, 0.0f, 2.0f * Pi, 32);
        Strip(out, outer, inner);
        break;
    }
    case ColorSymbol::Triangle:
        // Its corners on a circle about the middle of its height, so it sits centred.
        Fan(out, {0.0f, -0.24f}, Starred({0.0f, -0.24f}, 3, 0.95f + grow * 2.0f, 0.0f));
        break;
    case ColorSymbol::Bar:
        Rectangle(out, {-0.92f - grow, -0.3f - grow}, {0.92f + grow, 0.3f + grow});
        break;
    case ColorSymbol::Circle:
        // A dot: small enough to stay apart from the square, and just filling the ring's hole.
        Disc(out, o, 0.5f + grow, 32);
        break;
    case ColorSymbol::Plus:
    {
        const float w = 0.3f + grow, l = 0.9f + grow;
        Fan(out, o,
            {{w, l},
             {-w, l},
             {-w, w},
             {-l, w},
             {-l, -w},
             {-w, -w},
             {-w, -l},
             {w, -l},
             {w, -w},
             {l, -w},
             {l, w},
             {w, w}});
        break;
    }
    }
    return out;
}

namespace
{
// The rim's width, in units of the mark's radius.
constexpr float RimWidth = 0.16f;
} // namespace

platform::MeshPtr SymbolMark(ColorSymbol symbol, float radius, float lift, float badge,
                             const platform::Vec4& badgeColor)
{
    if (symbol == ColorSymbol::None) return nullptr;
    // On a badge the symbol's own rim is not needed: the badge sets it apart from the colour around.
    Triangles disc, rim;
    if (badge > 0.0f)
        Disc(disc, Vec2(0.0f), badge, 36);
    else
        rim = SymbolShape(symbol, RimWidth);
    return Build(disc, badgeColor, rim, SymbolShape(symbol, 0.0f), radius, lift,
                 "mark-" + std::string(ColorSymbolName(symbol)));
}

} // namespace boltworks::looks
