/*
 * Describes the end screens' pictures as shapes drawn in pixel coordinates with y going up. Each
 * function returns an image made from a name, a size and a drawing function; Paint gathers them
 * into one EndSprites, and End hands out the set kept for a screen density. The drawing functions
 * can run long after the function that made them has returned, so they capture their values by
 * copy. The roulette's bar takes its cells from RouletteSectors, the same array the win screen
 * builds its sectors from.
 */
#include "scenes/EndSprites.h"

#include <cmath>
#include <iterator>

#include "platform/paint/Painter.h"
#include "scenes/PaintKit.h"

namespace boltworks::sprites
{

namespace
{
using platform::Vec2;
using platform::Vec4;
using namespace platform::paint;
using namespace paintkit;

// A banner: a glossy band over two darker tails with notched ends.
platform::ImagePtr Ribbon(const char* name, unsigned tailBottom, unsigned tailTop, unsigned bottom,
                          unsigned top)
{
    return Painted(name, 500, 130,
                   [=](Painter& p)
                   {
                       // The band sits 8 px above the picture's middle to leave room for the
                       // tails, which hang 7 px below it: the band spans 29 to 117 in height, the
                       // tails 22 to 84.
                       const Vec2 c = p.Centre() + Vec2(0, 8);
                       // Tails first: the band then covers their inner ends. The left one reaches
                       // x = 88 while the band starts at 48.
                       for (float side : {-1.0f, 1.0f})
                       {
                           const Vec2 at(c.x + side * 205, c.y - 20);
                           const float end = c.x + side * 246;
                           // Multiplying by `side` mirrors the notch, so on both tails its point
                           // faces the band.
                           const Shape tail =
                               Cut(RoundedBox(at, Vec2(86, 62), 6),
                                   Triangle({end, at.y - 34}, {end, at.y + 34}, {end - side * 24, at.y}));
                           Shadow(p, tail, 4, 4);
                           p.Draw(tail, Gradient(tailBottom, at.y - 31, tailTop, at.y + 31));
                       }
                       const Shape band = RoundedBox(c, Vec2(404, 88), 18);
                       Shadow(p, band, 6, 6);
                       p.Draw(band, Gradient(bottom, c.y - 44, top, c.y + 44));
                       p.Draw(Outline(RoundedBox(c, Vec2(386, 70), 12), 3), Vec4(1, 1, 1, 0.35f));
                       // A lighter strip in the band's upper part, which makes it look glossy.
                       p.Draw(RoundedBox(c + Vec2(0, 27), Vec2(360, 16), 8), Vec4(1, 1, 1, 0.25f));
                   });
}

// A star in layers from the back: shadow, dark edge, gold face, highlight. All its measures but
// the shadow and the edge follow `r`, so the small and the large star keep one shape.
void GoldStar(Painter& p, Vec2 c, float r, float degrees)
{
    const Shape star = Star(c, r, r * 0.48f, 5, degrees);
    Shadow(p, star, 5, 5);
    // The star grown by 5 px goes under the face, so just a 5 px edge of it stays visible.
    p.Draw(Grown(star, 5), Hex(0xC46A06));
    p.Draw(star, Gradient(0xF29A0E, c.y - r, 0xFFE066, c.y + r));
    p.Draw(Star(c + Vec2(0, r * 0.1f), r * 0.5f, r * 0.24f, 5, degrees), Vec4(1, 1, 1, 0.3f));
}

platform::ImagePtr Stars()
{
    return Painted("stars", 360, 200,
                   [=](Painter& p)
                   {
                       // The side stars are turned 10 degrees either way from the middle one's 90,
                       // as mirror images. The middle star comes last to lie over them where they
                       // meet.
                       GoldStar(p, {72, 84}, 56, 100);
                       GoldStar(p, {288, 84}, 56, 80);
                       GoldStar(p, {180, 108}, 80, 90);
                   });
}

platform::ImagePtr RayGlow()
{
    return Painted("rayGlow", 256, 256,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // The colour stays the same and its opacity falls to 0 exactly at the
                       // circle's radius, so the glow ends without a visible edge.
                       p.Draw(Circle(c, 126),
                              Fill::Radial(c, Hex(0xFFD54A, 0.8f), 126.0f, Hex(0xFFD54A, 0.0f)));
                   });
}

// Four-pointed glints on a ring, of a few sizes.
platform::ImagePtr Sparkles()
{
    return Painted("sparkles", 512, 512,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       for (int i = 0; i < 12; ++i)
                       {
                           // 0.5236 is about 30 degrees, so twelve glints go once round; every
                           // second one is moved on by 0.2 to break the even spacing.
                           const float angle = float(i) * 0.5236f + float(i % 2) * 0.2f;
                           const float ring = 180.0f + float(i % 3) * 26.0f;
                           // Gives 9, 24, 19 and 14 in turn, while the ring's radius repeats after
                           // three glints (180, 206, 232). The mix looks scattered but comes out
                           // the same at each painting.
                           const float size = 9.0f + float((i * 7) % 4) * 5.0f;
                           const Vec2 at = c + Vec2(std::cos(angle), std::sin(angle)) * ring;
                           p.Draw(Circle(at, size * 1.6f), Fill::Radial(at, Vec4(1, 0.95f, 0.7f, 0.45f),
                                                                        size * 1.6f, Vec4(1, 1, 1, 0)));
                           p.Draw(Star(at, size, size * 0.26f, 4, 90), Vec4(1, 1, 1, 0.95f));
                       }
                   });
}

// A cell's gradient: two 0xRRGGBB colours, for its lower and its upper edge.
struct SectorLook
{
    unsigned bottom, top;
};

SectorLook LookOf(int multiplier)
{
    switch (multiplier)
    {
    case 2:
        return {0x2C5FE8, 0x62A4FF};
    case 3:
        return {0x1E9E4A, 0x62E38F};
    case 4:
        return {0xE8900F, 0xFFC94A};
    // Red is for 5, the largest multiplier now, and for any value without a case of its own.
    default:
        return {0xD8203C, 0xFF6272};
    }
}

// The bar: one coloured cell per sector inside a dark rim; the cells span the rim's inside.
platform::ImagePtr RouletteBar()
{
    return Painted("rouletteBar", 560, 75,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       const Shape rim = RoundedBox(c, Vec2(558, 73), 36);
                       Shadow(p, rim, 3, 3);
                       p.Draw(rim, Gradient(0x14215A, 0, 0x2B3C85, 75));
                       const Shape inside = RoundedBox(c, Vec2(544, 58), 29);
                       // 544 / 7, about 77.7 px for each cell. The fourth runs from about 241 to
                       // 319, around the picture's middle at 280.
                       const float cell = 544.0f / float(std::size(RouletteSectors));
                       // The inside starts at x = 8, so the rim takes 8 px at each end of the 560.
                       // The win screen's BarRim allows for this margin; if one changes, the other
                       // has to follow, or the sector lights drift off their cells.
                       const float left = c.x - 272.0f;
                       for (std::size_t i = 0; i < std::size(RouletteSectors); ++i)
                       {
                           const SectorLook look = LookOf(RouletteSectors[i]);
                           const float x0 = left + float(i) * cell;
                           // Cells are plain rectangles; cutting them to the inside's shape rounds
                           // the outer corners of the first and the last.
                           p.Draw(Intersect(inside, RoundedBox({x0 + cell * 0.5f, c.y}, {cell, 58}, 0)),
                                  Gradient(look.bottom, c.y - 29, look.top, c.y + 29));
                           // A divider at each cell's left edge, left out for the first, where the
                           // rim already is.
                           if (i > 0) p.Draw(RoundedBox({x0, c.y}, {2.5f, 58}, 0), Vec4(1, 1, 1, 0.75f));
                       }
                       p.Draw(Intersect(inside, RoundedBox(c + Vec2(0, 17), Vec2(544, 18), 0)),
                              Vec4(1, 1, 1, 0.22f));
                   });
}

platform::ImagePtr SectorLight()
{
    return Painted("sectorLight", 80, 80,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // A glow around the edge, a bright rim, and the sector's own colour showing through.
                       p.Draw(Outline(RoundedBox(c, Vec2(64, 64), 11), 10),
                              Fill::Solid(Hex(0xFFE066, 0.75f), 5.0f));
                       // 62 of the 80 px leaves 9 px on each side for the glow.
                       p.Draw(RoundedBox(c, Vec2(62, 62), 10), Vec4(1, 1, 1, 0.1f));
                       p.Draw(Outline(RoundedBox(c, Vec2(62, 62), 10), 4), Hex(0xFFFBE0));
                   });
}

// A needle through the bar with a pointer head above it.
platform::ImagePtr Cursor()
{
    return Painted("cursor", 45, 115,
                   [=](Painter& p)
                   {
                       const Shape needle = RoundedBox({22.5f, 50}, {6, 84}, 3);
                       // Points down, with its tip at y = 80 over the needle's middle. The needle
                       // reaches up to 92, and the head, drawn later, hides that end.
                       const Shape head = Triangle({4, 112}, {41, 112}, {22.5f, 80});
                       p.Draw(Grown(needle, 2.5f), Hex(0x14215A));
                       p.Draw(needle, Vec4(1.0f));
                       // A round end for the needle's foot: a dark disc with a smaller white one
                       // on it.
                       p.Draw(Circle({22.5f, 9}, 7.5f), Hex(0x14215A));
                       p.Draw(Circle({22.5f, 9}, 5), Vec4(1.0f));
                       Shadow(p, head, 3, 3);
                       p.Draw(Grown(head, 3), Vec4(1.0f));
                       p.Draw(head, Gradient(0xD8203C, 80, 0xFF6272, 112));
                   });
}

platform::ImagePtr WaitSlot()
{
    return Painted("waitSlot", 128, 128,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, Circle(c, 56), 5, 5);
                       p.Draw(Circle(c, 58), Gradient(0x8D96AB, 6, 0xE3E7EF, 122));
                       // Shaded the other way round from the ring, darker at the top, so the
                       // middle looks sunken.
                       p.Draw(Circle(c, 42), Gradient(0xC5CBD8, 22, 0x7E889E, 106));
                   });
}

// Fills the whole set for one density. A new field of EndSprites has to be set here too, or it
// keeps its default value.
EndSprites Paint()
{
    EndSprites s;
    s.winRibbon = Ribbon("winRibbon", 0xB36A08, 0xE8900F, 0xF0A21A, 0xFFD84A);
    s.lossRibbon = Ribbon("lossRibbon", 0x8C0F2B, 0xB3122E, 0xD8203C, 0xFF6272);
    s.stars = Stars();
    s.rayGlow = RayGlow();
    s.sparkles = Sparkles();
    s.rouletteBar = RouletteBar();
    s.sectorLight = SectorLight();
    s.cursor = Cursor();
    s.waitSlot = WaitSlot();
    return s;
}
} // namespace

// The reference is to the set PaintedAt keeps, so callers such as the end screens' builder can
// hold on to it without copying the pictures.
const EndSprites& End(float density)
{
    return paintkit::PaintedAt(density, &Paint);
}

} // namespace boltworks::sprites
