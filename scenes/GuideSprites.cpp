/*
 * Describes the pictures of the level's opening, tutorials and debug panel as layered shapes, with
 * y growing upwards. Each function hands a size and a drawing routine to Painted, where later
 * draws cover earlier ones. Paint gathers the results into one set, and Guide asks PaintedAt for
 * the set that fits a screen density. The shapes are laid out in fixed units, so a change of
 * picture size means moving the shapes too.
 */
#include "scenes/GuideSprites.h"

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

// The dark outline colour shared by the hand and the arrows.
const Vec4 Ink = Hex(0x1E2A5E);

platform::ImagePtr CounterGlow()
{
    return Painted("counterGlow", 512, 512,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // Both fills reach zero alpha at radius 250, the edge of their shapes, so
                       // the glow ends softly and inside the 256 units from centre to border.
                       p.Draw(Circle(c, 250),
                              Fill::Radial(c, Hex(0xFFF1B8, 0.85f), 250.0f, Hex(0xFFD54A, 0.0f)));
                       p.Draw(Rays(c, 250, 14, 0.45f),
                              Fill::Radial(c, Hex(0xFFFFFF, 0.35f), 250.0f, Hex(0xFFFFFF, 0.0f)));
                   });
}

platform::ImagePtr Finger()
{
    return Painted(
        "finger", 200, 240,
        [=](Painter& p)
        {
            // The index finger points straight up from a loose fist, a sleeve at the wrist.
            const Shape index = Capsule(Vec2(82, 112), Vec2(82, 212), 20);
            const Shape knuckles = Union(Union(Capsule(Vec2(112, 118), Vec2(112, 132), 18),
                                               Capsule(Vec2(138, 110), Vec2(138, 122), 16)),
                                         Capsule(Vec2(158, 98), Vec2(158, 108), 14));
            const Shape palm = RoundedBox(Vec2(118, 84), Vec2(112, 96), 34);
            const Shape thumb = Capsule(Vec2(74, 84), Vec2(48, 116), 17);
            // Joining the parts first lets the outline follow the whole silhouette; outlining them
            // one by one would draw seams across the hand.
            const Shape hand = Union(Union(index, knuckles), Union(palm, thumb));
            const Shape sleeve = RoundedBox(Vec2(122, 30), Vec2(104, 40), 10);
            Shadow(p, Union(hand, sleeve), 6, 8, 0.3f);
            // Outlines are made by drawing a grown copy in Ink first and the shape itself on top,
            // which leaves a rim of 6 units showing. The fingertip reaches y 212 + 20 = 232, so
            // with the rim it ends at 238 of 240; a longer finger would be cut off.
            p.Draw(Grown(hand, 6), Ink);
            p.Draw(hand, Gradient(0xF3D9C6, 40, 0xFFF6EE, 220));
            // The union has swallowed the borders between the fingers, so two knuckles are traced
            // again in Ink's colour at 35% alpha. Their capsules must stay equal to those in the
            // knuckles shape.
            p.Draw(Outline(Capsule(Vec2(112, 118), Vec2(112, 132), 18), 3), Vec4(0.12f, 0.16f, 0.37f, 0.35f));
            p.Draw(Outline(Capsule(Vec2(138, 110), Vec2(138, 122), 16), 3), Vec4(0.12f, 0.16f, 0.37f, 0.35f));
            p.Draw(RoundedBox(Vec2(82, 196), Vec2(22, 18), 8), Vec4(1, 1, 1, 0.7f));
            // Drawn after the hand so that the cuff hides the palm's lower edge: the sleeve
            // reaches up to y 50, the palm down to 36.
            p.Draw(Grown(sleeve, 5), Ink);
            p.Draw(sleeve, Gradient(0x2C5FE8, 10, 0x62A4FF, 50));
        });
}

platform::ImagePtr Circles()
{
    return Painted("circles", 256, 256,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // The wider, soft-edged gold ring has the same radius as the white one
                       // drawn over it, so it shows as a glow around it.
                       p.Draw(Outline(Circle(c, 108), 14), Fill::Solid(Hex(0xFFD54A, 0.55f), 10.0f));
                       p.Draw(Outline(Circle(c, 108), 8), Hex(0xFFFFFF, 0.95f));
                       p.Draw(Outline(Circle(c, 72), 7), Hex(0xFFD54A, 0.95f));
                   });
}

platform::ImagePtr Rotate()
{
    return Painted("rotate", 480, 200,
                   [=](Painter& p)
                   {
                       // An arc over the model with an arrow head at each end.
                       const Vec2 centre(240, -300);
                       // The circle's top is at y -300 + 440 = 140. The box keeps only x 70 to 410
                       // of it, and the cut ends meet the bases of the arrow heads.
                       const Shape arc = Intersect(Outline(Circle(centre, 440), 22),
                                                   RoundedBox(Vec2(240, 120), Vec2(340, 200), 0));
                       const Shape left = Triangle(Vec2(24, 86), Vec2(56, 140), Vec2(86, 74));
                       // The left head mirrored about x 240, for example 480 - 24 = 456; move both
                       // together.
                       const Shape right = Triangle(Vec2(456, 86), Vec2(424, 140), Vec2(394, 74));
                       const Shape arrows = Union(arc, Union(left, right));
                       Shadow(p, arrows, 5, 6);
                       p.Draw(Grown(arrows, 5), Ink);
                       p.Draw(arrows, Gradient(0xFFC22E, 20, 0xFFE98A, 160));
                   });
}

platform::ImagePtr Field()
{
    return Painted("field", 400, 120,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // The grey box is 8 units larger each way than the one over it, which
                       // leaves a rim of 4. The corner radii differ by the same 4, so the rim
                       // stays even round the corners.
                       p.Draw(RoundedBox(c, Vec2(392, 112), 28), Hex(0x9AA3B5));
                       p.Draw(RoundedBox(c, Vec2(384, 104), 24), Gradient(0xEEF1F7, 8, 0xFFFFFF, 112));
                   });
}

GuideSprites Paint()
{
    GuideSprites s;
    s.counterGlow = CounterGlow();
    s.finger = Finger();
    s.circles = Circles();
    s.rotate = Rotate();
    s.field = Field();
    return s;
}
} // namespace

const GuideSprites& Guide(float density)
{
    return paintkit::PaintedAt(density, &Paint);
}

} // namespace boltworks::sprites
