/*
 * Describes the interface pictures as layered shapes and gathers them into one set per density.
 * Paint calls a helper for each picture, and each helper passes a drawing function to the paint
 * kit, which runs it later; the functions therefore capture their parameters by value. Within a
 * picture the order of the draws matters: shadow first, then body, then highlights. Interface
 * hands Paint to PaintedAt, which sets the density that the pictures are made at, so Paint should
 * not be called on its own.
 */
#include "scenes/Sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>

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

platform::ImagePtr Background(const char* name, unsigned bottom, unsigned top)
{
    return Painted(
        name, 270, 480,
        [=](Painter& p)
        {
            // Larger than the 270 x 480 picture on both axes, so the soft edge of the box falls
            // outside it.
            p.Draw(RoundedBox(p.Centre(), Vec2(280, 490), 0), Gradient(bottom, 0, top, 480));
            // Faint bolts and nuts scattered over the sky.
            const struct
            {
                // Positions are in picture units from the lower left; kind 0 is a hexagon with a
                // hole, kind 1 a plain ring.
                Vec2 at;
                float size;
                int kind;
            } marks[] = {{{30, 440}, 22, 0},  {{235, 395}, 16, 1}, {{210, 300}, 26, 0}, {{45, 250}, 14, 1},
                         {{250, 150}, 20, 1}, {{25, 120}, 24, 0},  {{150, 40}, 15, 1},  {{120, 420}, 10, 1}};
            for (const auto& m : marks)
            {
                // The hole and the ring's thickness follow the size: a nut of 22 gets a hole of
                // radius 9.9.
                const Shape nut = m.kind == 0 ? Cut(Polygon(m.at, m.size, 6, 0), Circle(m.at, m.size * 0.45f))
                                              : Outline(Circle(m.at, m.size), m.size * 0.3f);
                p.Draw(nut, Vec4(1, 1, 1, 0.07f));
            }
        });
}

// Built from the outside in: rim, lighter face, face outline, bolt head, then a highlight at the
// upper left.
platform::ImagePtr Coin()
{
    return Painted("coin", 128, 128,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, Circle(c, 56), 4, 5);
                       p.Draw(Circle(c, 58), Gradient(0xD48A0C, 8, 0xFFD54A, 120));
                       p.Draw(Circle(c, 46), Gradient(0xFFC22E, 20, 0xFFEB8F, 108));
                       p.Draw(Outline(Circle(c, 46), 4), Hex(0xE0991A));
                       // A hex bolt head pressed into the face.
                       p.Draw(Polygon(c + Vec2(0, -2), 22, 6, 0), Hex(0xE5A11E));
                       p.Draw(Polygon(c, 22, 6, 0), Gradient(0xF4B42A, 44, 0xFFE277, 84));
                       p.Draw(Circle(c, 8), Hex(0xD98F12));
                       p.Draw(Capsule(c + Vec2(-30, 22), c + Vec2(-18, 36), 5), Vec4(1, 1, 1, 0.55f));
                   });
}

// Measures are fractions of the size, so the 192 and 256 pictures keep the same proportions.
platform::ImagePtr Cell(const char* name, int size, bool hard, bool current)
{
    return Painted(
        name, size, size,
        [=](Painter& p)
        {
            const Vec2 c = p.Centre();
            // Leaves 4% of the size free on each side for the shadow, about 10 units at 256.
            const float r = float(size) * 0.46f;
            // The star's valleys lie at 0.86 of r, outside the pale inner disc at 0.7 of r, so the
            // disc never cuts through the outline.
            const Shape outer = hard ? Star(c, r, r * 0.86f, current ? 18 : 14) : Circle(c, r);
            // A star casts the shadow of a plain disc, slightly smaller than its tips.
            Shadow(p, hard ? Circle(c, r * 0.9f) : outer, float(size) * 0.03f, float(size) * 0.03f);
            const float bottom = c.y - r, top = c.y + r;
            // Hard is tested before current, so a hard current level is red too and differs from
            // other hard ones by its size and number of points.
            if (hard)
                p.Draw(outer, Gradient(0xB3122E, bottom, 0xFF4F61, top));
            else if (current)
                p.Draw(outer, Gradient(0xE8900F, bottom, 0xFFD84A, top));
            else
                p.Draw(outer, Gradient(0x1C57D8, bottom, 0x4F92FF, top));
            const float inner = r * (hard ? 0.7f : 0.78f);
            p.Draw(Circle(c, inner), hard ? Gradient(0xFFD9DD, c.y - inner, 0xFFF6F6, c.y + inner)
                                          : Gradient(0xDCE8FF, c.y - inner, 0xFFFFFF, c.y + inner));
            p.Draw(Outline(Circle(c, inner), float(size) * 0.02f), Vec4(0, 0, 0.2f, 0.12f));
            p.Draw(
                Capsule(c + Vec2(-r * 0.55f, r * 0.5f), c + Vec2(-r * 0.2f, r * 0.72f), float(size) * 0.035f),
                Vec4(1, 1, 1, 0.5f));
        });
}

// The colour's alpha scales both layers, 0.75 for the wedges and 0.45 for the glow.
platform::ImagePtr RaysPicture(const char* name, Vec4 color)
{
    return Painted(name, 512, 512,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // Wedges that fade out towards their ends, over a soft glow in the middle.
                       const Vec4 clear(platform::Vec3(color), 0.0f);
                       // Fades to the same colour at zero alpha, so the ends thin out without
                       // shifting towards another hue.
                       Fill wedges =
                           Fill::Radial(c, Vec4(platform::Vec3(color), color.a * 0.75f), 250.0f, clear);
                       // Set on a named fill because the softness is given separately from the
                       // radial colours.
                       wedges.softness = 3.0f;
                       p.Draw(Rays(c, 250, 14, 0.42f), wedges);
                       p.Draw(Circle(c, 200),
                              Fill::Radial(c, Vec4(platform::Vec3(color), color.a * 0.45f), 200.0f, clear));
                   });
}

platform::ImagePtr Plate()
{
    return Painted("hardPlate", 240, 60,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // The box spans x 2 to 238, and the two triangles bite into its ends as far
                       // as x = 16 and x = 224, giving a ribbon with forked ends.
                       const Shape ribbon =
                           Cut(Cut(RoundedBox(c, Vec2(236, 44), 8), Triangle({0, 8}, {0, 52}, {16, 30})),
                               Triangle({240, 8}, {240, 52}, {224, 30}));
                       Shadow(p, ribbon, 3, 3);
                       p.Draw(ribbon, Gradient(0xA30E2A, 8, 0xF0384F, 52));
                       // This frame runs from x = 20 to 220 and so stays 4 units clear of the
                       // notches.
                       p.Draw(Outline(RoundedBox(c, Vec2(200, 34), 6), 2), Vec4(1, 1, 1, 0.35f));
                   });
}

// Both states share size and track, so exchanging one for the other moves nothing but the knob.
platform::ImagePtr Toggle(const char* name, bool on)
{
    return Painted(name, 200, 110,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       const Shape track = RoundedBox(c, Vec2(180, 86), 43);
                       Shadow(p, track, 2, 3, 0.2f);
                       p.Draw(track, on ? Gradient(0x23A957, 12, 0x53D585, 98)
                                        : Gradient(0xA3AAB8, 12, 0xC8CED8, 98));
                       // Puts the knob at x = 147 or 53. With its radius of 36 it stays 7 units
                       // inside the track, the same gap as above and below it.
                       const Vec2 knob = c + Vec2(on ? 47.0f : -47.0f, 0.0f);
                       Shadow(p, Circle(knob, 36), 3, 4);
                       p.Draw(Circle(knob, 36), Gradient(0xE9EDF3, knob.y - 36, 0xFFFFFF, knob.y + 36));
                   });
}

platform::ImagePtr Speaker()
{
    return Painted(
        "speaker", 96, 96,
        [=](Painter& p)
        {
            const Vec4 ink = Hex(0x34437A);
            // The box is the back of the speaker and the triangle, widening to the right, is its
            // cone; the union paints them as one shape.
            p.Draw(Union(RoundedBox({26, 48}, {18, 28}, 3), Triangle({30, 48}, {52, 72}, {52, 24})), ink);
            // Covers x from 62 on, so intersecting it with the full rings leaves only the arcs to
            // the right of the cone.
            const Shape right = RoundedBox({80, 48}, {36, 96}, 0);
            p.Draw(Intersect(Outline(Circle({50, 48}, 16), 6), right), ink);
            p.Draw(Intersect(Outline(Circle({50, 48}, 30), 6), right), ink);
        });
}

platform::ImagePtr Vibration()
{
    return Painted("vibration", 96, 96,
                   [=](Painter& p)
                   {
                       const Vec4 ink = Hex(0x34437A);
                       // The screen opening is 2 units above the middle, which leaves 11 units of
                       // frame at the bottom for the button dot at y = 24.
                       p.Draw(Cut(RoundedBox({48, 48}, {34, 60}, 8), RoundedBox({48, 50}, {22, 42}, 3)), ink);
                       p.Draw(Circle({48, 24}, 3), ink);
                       // Draws the zigzag on both sides; multiplying by side mirrors it, so the
                       // bends point outwards to x = 14 and x = 82.
                       for (float side : {-1.0f, 1.0f})
                       {
                           const float x = 48 + side * 28;
                           p.Draw(Capsule({x, 34}, {x + side * 6, 42}, 3), ink);
                           p.Draw(Capsule({x + side * 6, 42}, {x, 50}, 3), ink);
                           p.Draw(Capsule({x, 50}, {x + side * 6, 58}, 3), ink);
                       }
                   });
}

// A screw head in its palette colour: lit from above, darker below.
platform::ImagePtr ScrewHead(const std::string& name, unsigned color)
{
    // The prefix belongs to the picture's name only; the set stores the screw under the bare
    // colour name.
    return Painted("screw" + name, 96, 96,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, Polygon(c, 42, 6, 0), 4, 4);
                       // The outer hexagon runs from 72% of the colour at the bottom to a
                       // lightened tone at the top, so it reads as a bevel around the inner face.
                       p.Draw(Polygon(c, 42, 6, 0), Gradient(Shade(color, 0.72f), 8, Shade(color, 1.3f), 88));
                       // The upper half of the face shows the colour itself.
                       p.Draw(Polygon(c, 34, 6, 0), Gradient(Shade(color, 0.85f), 16, color, 52));
                       p.Draw(Outline(Polygon(c, 34, 6, 0), 3), Vec4(1, 1, 1, 0.3f));
                       // The grey disc drawn next is 4 units smaller in radius, so this one
                       // remains as a dark ring around it.
                       p.Draw(Circle(c, 17), Fill::Solid(Vec4(0, 0, 0.1f, 0.35f)));
                       p.Draw(Circle(c, 13), Hex(0x9AA3B5));
                       p.Draw(Capsule(c + Vec2(-22, 22), c + Vec2(-8, 31), 4), Vec4(1, 1, 1, 0.5f));
                   });
}

InterfaceSprites Paint()
{
    InterfaceSprites s;
    s.menuBackground = Background("menuBackground", 0x83D9FF, 0x4A6CF7);
    s.loadBackground = Background("loadBackground", 0x4B57CF, 0x23286A);
    s.coin = Coin();
    // The middle of a 160 x 160 round button, where the glyphs below are centred.
    const Vec2 c(80, 80);
    s.settings =
        RoundButton("settings", 0x2C5FE8, 0x62A4FF, 0x1D3FA8, Cut(Gear(c, 46, 34, 8), Circle(c, 14)));
    // The two strokes are joined into one shape, so the translucent shade under the glyph does not
    // darken twice where they cross.
    s.close = RoundButton("close", 0xD8203C, 0xFF6272, 0x9C1128,
                          Union(Capsule(c + Vec2(-24, -24), c + Vec2(24, 24), 9),
                                Capsule(c + Vec2(-24, 24), c + Vec2(24, -24), 9)));
    s.level = Cell("level", 192, false, false);
    s.hardLevel = Cell("hardLevel", 192, true, false);
    // Painted larger than the ordinary cells because the menu shows the current level larger, at
    // 300 units against 180.
    s.currentLevel = Cell("currentLevel", 256, false, true);
    s.hardCurrentLevel = Cell("hardCurrentLevel", 256, true, true);
    s.rays = RaysPicture("rays", Vec4(1.0f, 0.98f, 0.85f, 1.0f));
    s.hardRays = RaysPicture("hardRays", Vec4(1.0f, 0.45f, 0.35f, 1.0f));
    s.play = WideButton("play", 0x178A3C, 0x25B257, 0x6BE38E);
    s.hardPlay = WideButton("hardPlay", 0x8C0F2B, 0xD01F42, 0xFF6478);
    s.hardPlate = Plate();
    s.dot = Painted("dot", 32, 32, [](Painter& p) { p.Draw(Circle(p.Centre(), 12), Vec4(1, 1, 1, 0.85f)); });
    s.toggleOff = Toggle("toggleOff", false);
    s.toggleOn = Toggle("toggleOn", true);
    s.speaker = Speaker();
    s.vibration = Vibration();
    // The loading screen looks screws up by these names, so a tone removed or renamed in
    // ScrewTones must be changed there too.
    for (const ScrewTone& screw : ScrewTones)
        s.screws[screw.name] = ScrewHead(screw.name, screw.color);
    return s;
}
} // namespace

const InterfaceSprites& Interface(float density)
{
    // PaintedAt keeps one set per set type. Asking for another density replaces it and ends the
    // life of the returned reference, while pictures already held by widgets live on.
    return paintkit::PaintedAt(density, &Paint);
}

} // namespace boltworks::sprites
