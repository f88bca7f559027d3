/*
 * Builds the level interface's pictures out of simple shapes in canvas units, with y pointing up.
 * Small helpers return a bare glyph as a Shape, while the picture functions hand Painted a name, a
 * canvas size and a lambda that draws the layers from back to front. Paint gathers the results
 * into one LevelSprites, and Level passes it to PaintedAt, which keeps a set for each density. The
 * lambdas capture by value because they run when a picture is first drawn, after the function that
 * made them has returned.
 */
#include "scenes/LevelSprites.h"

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

// All four components are 1, alpha included, so this white is opaque.
const Vec4 White{1.0f};

Shape PauseBars(Vec2 c)
{
    return Union(RoundedBox(c + Vec2(-15, 0), Vec2(18, 58), 6), RoundedBox(c + Vec2(15, 0), Vec2(18, 58), 6));
}

// The triangle's point lies inside the box, 6 units past its right edge, so the two join without a
// seam. The cone then opens to x = c.x + 4.
Shape SpeakerGlyph(Vec2 c)
{
    return Union(RoundedBox(c + Vec2(-24, 0), Vec2(20, 30), 4),
                 Triangle(c + Vec2(-20, 0), c + Vec2(4, 28), c + Vec2(4, -28)));
}

Shape SoundWaves(Vec2 c)
{
    // Keeps only what lies between c.x + 14 and c.x + 66. The full rings below become arcs on the
    // right, 10 units clear of the speaker cone, which ends at c.x + 4.
    const Shape right = RoundedBox(c + Vec2(40, 0), Vec2(52, 100), 0);
    return Union(Intersect(Outline(Circle(c + Vec2(2, 0), 20), 7), right),
                 Intersect(Outline(Circle(c + Vec2(2, 0), 36), 7), right));
}

Shape PhoneGlyph(Vec2 c)
{
    // The screen hole sits 2 units above the middle, which leaves a frame of 7 units at the top,
    // 11 at the bottom and 6 at each side.
    return Union(Cut(RoundedBox(c, Vec2(36, 60), 8), RoundedBox(c + Vec2(0, 2), Vec2(24, 42), 3)),
                 Circle(c + Vec2(0, -23), 3));
}

Shape Shakes(Vec2 c)
{
    // Gives Union a shape to start from. It is the same stroke the loop adds first for side -1, so
    // it doesn't change the outline.
    Shape lines = Capsule(c + Vec2(-32, -14), c + Vec2(-38, 0), 3.5f);
    for (float side : {-1.0f, 1.0f})
    {
        // Each side is a chevron of two strokes meeting at its outer point: for c.x = 80 the right
        // one runs from x = 112 out to 118 and back.
        const float x = c.x + side * 32;
        lines = Union(lines, Capsule({x, c.y - 14}, {x + side * 6, c.y}, 3.5f));
        lines = Union(lines, Capsule({x + side * 6, c.y}, {x, c.y + 14}, 3.5f));
    }
    return lines;
}

// A slash across a glyph, with a gap cut around it so it reads on the glyph.
Shape Slashed(const Shape& glyph, Vec2 c)
{
    const Shape slash = Capsule(c + Vec2(-38, 38), c + Vec2(38, -38), 6);
    // The wide capsule is cut from the glyph before the narrow one is added; cutting after the
    // union would remove the slash as well. Both must keep the same end points, or the gap becomes
    // uneven.
    return Union(Cut(glyph, Capsule(c + Vec2(-38, 38), c + Vec2(38, -38), 12)), slash);
}

// A rounded square button face (200 x 200) in a soft gradient.
platform::ImagePtr BoosterFace(const char* name, unsigned rim, unsigned bottom, unsigned top)
{
    return Painted(name, 200, 200,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, RoundedBox(c, Vec2(176, 176), 40), 7, 6);
                       // The rim has the face's size but sits 6 units lower, so once the face is
                       // drawn over it only a lip along the bottom shows.
                       p.Draw(RoundedBox(c - Vec2(0, 6), Vec2(180, 176), 42), Hex(rim));
                       // The gradient stops are the face's own edges: the centre is at 100 and
                       // half the height is 88, giving 12 and 188. They must move with the size.
                       p.Draw(RoundedBox(c, Vec2(180, 176), 42), Gradient(bottom, 12, top, 188));
                       p.Draw(RoundedBox(c + Vec2(0, 58), Vec2(140, 34), 17), Vec4(1, 1, 1, 0.35f));
                   });
}

platform::ImagePtr LockedCover()
{
    return Painted("boosterLocked", 200, 200,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // Same boxes, radii and offset as in BoosterFace, so the cover hides a
                       // button's face and rim exactly when laid over it. Change the two together.
                       p.Draw(RoundedBox(c - Vec2(0, 6), Vec2(180, 176), 42), Hex(0x8E95A6));
                       p.Draw(RoundedBox(c, Vec2(180, 176), 42), Gradient(0xAEB4C2, 12, 0xD3D8E2, 188));
                       // A padlock.
                       const Vec2 body = c + Vec2(0, -14);
                       // The clip box starts at y = 110 and drops the ring's lower part. The lock
                       // body drawn later reaches up to 116 and so hides the cut ends of the
                       // shackle.
                       p.Draw(Intersect(Outline(Circle(c + Vec2(0, 22), 26), 11),
                                        RoundedBox(c + Vec2(0, 40), Vec2(80, 60), 0)),
                              Hex(0x6B7285));
                       p.Draw(RoundedBox(body + Vec2(0, 8), Vec2(22, 40), 0), Hex(0x6B7285));
                       Shadow(p, RoundedBox(body, Vec2(76, 60), 12), 3, 3);
                       p.Draw(RoundedBox(body, Vec2(76, 60), 12),
                              Gradient(0x5B6275, body.y - 30, 0x7D8499, body.y + 30));
                       p.Draw(Circle(body + Vec2(0, 5), 8), Hex(0xD3D8E2));
                       p.Draw(RoundedBox(body + Vec2(0, -8), Vec2(7, 18), 3), Hex(0xD3D8E2));
                   });
}

// An extra wait slot: a wait tray with the wrench that fits it.
platform::ImagePtr AddSlotIcon()
{
    return Painted("addSlot", 160, 160,
                   [=](Painter& p)
                   {
                       const Vec2 tray(62, 62);
                       Shadow(p, Circle(tray, 46), 5, 5);
                       p.Draw(Circle(tray, 48), Gradient(0x8D96AB, 14, 0xE3E7EF, 110));
                       // The light colour is at the bottom here, the reverse of the ring around
                       // it, which makes the middle look sunken rather than raised.
                       p.Draw(Circle(tray, 33), Gradient(0xC5CBD8, 29, 0x7E889E, 95));
                       p.Draw(Polygon(tray + Vec2(0, 3), 20, 6, 0),
                              Gradient(Shade(0x2DBE60, 0.75f), 45, Shade(0x2DBE60, 1.3f), 85));
                       p.Draw(Circle(tray + Vec2(0, 3), 7), Hex(0x9AA3B5));
                       // The wrench lies across the top right: a handle and an open jaw.
                       const Vec2 jaw(112, 114);
                       const Vec2 end(70, 72);
                       // The square cut spans 1 to 23 units right of and above the jaw's centre.
                       // Its far corner is about 32 units out, beyond the head's radius of 26, so
                       // the jaw opens through the rim to the upper right.
                       const Shape head =
                           Cut(Circle(jaw, 26),
                               Union(RoundedBox(jaw + Vec2(12, 12), Vec2(22, 22), 2), Circle(jaw, 10)));
                       // The handle is added after the jaw is cut and stops about 20 units short
                       // of the jaw's centre, between the bore's radius of 10 and the head's 26,
                       // so it meets the head without filling the opening.
                       const Shape wrench = Union(Capsule(end, jaw - Vec2(14, 14), 10), head);
                       Shadow(p, wrench, 4, 4);
                       p.Draw(wrench, Gradient(0x6B7285, 60, 0xE9EDF3, 140));
                       p.Draw(Outline(wrench, 3), Hex(0x4F566A));
                   });
}

// Recolouring: three screw heads of different colours inside two turning arrows.
platform::ImagePtr RecolorIcon()
{
    return Painted(
        "recolor", 160, 160,
        [=](Painter& p)
        {
            const Vec2 c = p.Centre();
            const Vec4 arrow = Hex(0x3A4A8C);
            const Shape ring = Outline(Circle(c, 62), 11);
            // Each clip box covers one quadrant, from the centre out to 90 units, which leaves two
            // opposite quarter rings.
            const Shape upperRight = Intersect(ring, RoundedBox(c + Vec2(45, 45), Vec2(90, 90), 0));
            const Shape lowerLeft = Intersect(ring, RoundedBox(c + Vec2(-45, -45), Vec2(90, 90), 0));
            // The arrowhead's base is 6 units inside the quarter ring so that they overlap, and it
            // points down; its twin at the left points up, so both turn clockwise. The base's
            // outer corner is at 80 + 62 + 18 = 160, the canvas edge, so there is no room for a
            // larger head.
            p.Draw(Union(upperRight, Triangle(c + Vec2(62 - 18, 6), c + Vec2(62 + 18, 6), c + Vec2(62, -16))),
                   arrow);
            p.Draw(
                Union(lowerLeft, Triangle(c + Vec2(-62 - 18, -6), c + Vec2(-62 + 18, -6), c + Vec2(-62, 16))),
                arrow);
            const struct
            {
                Vec2 at;
                unsigned bottom, top;
            } heads[] = {{{80, 100}, Shade(0xE63946, 0.8f), Shade(0xE63946, 1.25f)},
                         {{56, 60}, Shade(0x005EED, 0.8f), Shade(0x005EED, 1.3f)},
                         {{104, 60}, Shade(0xFFD23F, 0.85f), Shade(0xFFD23F, 1.3f)}};
            for (const auto& h : heads)
            {
                Shadow(p, Polygon(h.at, 24, 6, 0), 3, 3);
                // The stops follow each head's own centre, so all three are shaded alike wherever
                // they stand.
                p.Draw(Polygon(h.at, 25, 6, 0), Gradient(h.bottom, h.at.y - 25, h.top, h.at.y + 25));
                p.Draw(Circle(h.at, 9), Hex(0x9AA3B5));
            }
        });
}

// The magnet: a red horseshoe with silver tips and a spark between them.
platform::ImagePtr MagnetIcon()
{
    return Painted(
        "magnet", 160, 160,
        [=](Painter& p)
        {
            const Vec2 c(80, 78);
            // Only the lower half of the ring is kept, so the horseshoe opens upwards.
            const Shape bend =
                Intersect(Outline(Circle(c, 38), 28), RoundedBox(c + Vec2(0, -40), Vec2(120, 80), 0));
            // The arms are centred 38 units out, the ring's radius, and are 28 wide like its
            // outline, so they carry the bend on in line. Change these numbers together.
            const Shape arms = Union(RoundedBox(c + Vec2(-38, 22), Vec2(28, 44), 0),
                                     RoundedBox(c + Vec2(38, 22), Vec2(28, 44), 0));
            const Shape body = Union(bend, arms);
            Shadow(p, body, 5, 5);
            p.Draw(body, Gradient(0xB3122E, 26, 0xFF5A6A, 110));
            p.Draw(Intersect(Outline(Circle(c, 44), 6), RoundedBox(c + Vec2(-30, -30), Vec2(40, 40), 0)),
                   Vec4(1, 1, 1, 0.35f));
            for (float side : {-1.0f, 1.0f})
            {
                // The arms end 44 units above c and a tip is 24 high, so a centre at 56 puts the
                // tip's lower edge exactly on the arm's end.
                const Vec2 tip = c + Vec2(side * 38, 56);
                p.Draw(RoundedBox(tip, Vec2(28, 24), 3),
                       Gradient(0x9AA3B5, tip.y - 12, 0xF2F4F8, tip.y + 12));
            }
            const Vec4 spark = Hex(0xFFC22E);
            p.Draw(Capsule(c + Vec2(0, 60), c + Vec2(0, 74), 4), spark);
            p.Draw(Capsule(c + Vec2(-14, 56), c + Vec2(-22, 66), 3.5f), spark);
            p.Draw(Capsule(c + Vec2(14, 56), c + Vec2(22, 66), 3.5f), spark);
        });
}

// The extra box: a box with its lid and a plus on its front.
platform::ImagePtr ContainerIcon()
{
    return Painted("container", 160, 160,
                   [=](Painter& p)
                   {
                       const Vec2 c(80, 70);
                       Shadow(p, RoundedBox(c, Vec2(120, 70), 12), 5, 5);
                       // In the Blue box's colours of the palette.
                       p.Draw(RoundedBox(c, Vec2(120, 72), 12),
                              Gradient(Shade(0x2676F0, 0.75f), c.y - 36, 0x2676F0, c.y + 36));
                       // The lid's lower edge meets the body's top at c.y + 36, and it overhangs
                       // the body by 5 units on each side.
                       p.Draw(RoundedBox(c + Vec2(0, 46), Vec2(130, 20), 8),
                              Gradient(0x1E5EC0, c.y + 36, Shade(0x1E5EC0, 1.35f), c.y + 56));
                       p.Draw(Union(RoundedBox(c, Vec2(40, 12), 6), RoundedBox(c, Vec2(12, 40), 6)), White);
                   });
}

platform::ImagePtr Badge(const char* name, unsigned bottom, unsigned top, bool plus)
{
    return Painted(name, 72, 72,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, Circle(c, 30), 2, 3);
                       // The coloured disc drawn next is 5 units smaller in radius, so this one
                       // remains as a white ring.
                       p.Draw(Circle(c, 32), White);
                       p.Draw(Circle(c, 27), Gradient(bottom, c.y - 27, top, c.y + 27));
                       if (plus)
                           p.Draw(Union(RoundedBox(c, Vec2(32, 10), 5), RoundedBox(c, Vec2(10, 32), 5)),
                                  White);
                   });
}

platform::ImagePtr SliderTrack()
{
    return Painted("sliderTrack", 48, 400,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       p.Draw(RoundedBox(c, Vec2(28, 384), 14), Vec4(0.06f, 0.1f, 0.38f, 0.28f));
                       // Both sizes are 16 less than the outer bar's, which leaves an even border
                       // of 8 units all round.
                       p.Draw(RoundedBox(c, Vec2(12, 368), 6), Vec4(1, 1, 1, 0.75f));
                   });
}

platform::ImagePtr SliderHandle()
{
    return Painted("sliderHandle", 96, 96,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Shadow(p, Circle(c, 38), 4, 4);
                       p.Draw(Circle(c, 40), Gradient(0x2C5FE8, 8, 0x62A4FF, 88));
                       p.Draw(Circle(c, 30), Gradient(0xE9EDF3, 18, 0xFFFFFF, 78));
                       for (float dy : {-8.0f, 0.0f, 8.0f})
                           p.Draw(RoundedBox(c + Vec2(0, dy), Vec2(26, 4), 2), Hex(0x9AA3B5));
                   });
}

platform::ImagePtr Magnifier(const char* name, bool plus)
{
    return Painted(name, 72, 72,
                   [=](Painter& p)
                   {
                       // The lens sits up and to the left of the canvas centre to make room for
                       // the handle, which ends at (60, 12) on the 72-unit canvas.
                       const Vec2 c(30, 42);
                       const Vec4 ink = Hex(0x3A4A8C);
                       p.Draw(Circle(c, 20), Vec4(1, 1, 1, 0.85f));
                       p.Draw(Outline(Circle(c, 20), 6), ink);
                       p.Draw(Capsule(c + Vec2(15, -15), c + Vec2(30, -30), 6), ink);
                       Shape sign = RoundedBox(c, Vec2(20, 6), 3);
                       if (plus) sign = Union(sign, RoundedBox(c, Vec2(6, 20), 3));
                       p.Draw(sign, ink);
                   });
}

platform::ImagePtr Cell(const char* name, unsigned rim, unsigned face, int size)
{
    return Painted(name, size, size,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // Every measure is a share of the size, so the cell keeps its proportions.
                       // At 128 the rim is 115.2 wide and the face 102.4, leaving 6.4 of rim on
                       // each side.
                       const float s = float(size);
                       Shadow(p, RoundedBox(c, Vec2(s * 0.86f), s * 0.22f), s * 0.03f, s * 0.04f);
                       p.Draw(RoundedBox(c, Vec2(s * 0.9f), s * 0.24f), Hex(rim));
                       p.Draw(RoundedBox(c, Vec2(s * 0.8f), s * 0.2f), Hex(face));
                   });
}

platform::ImagePtr CurrentGlow()
{
    return Painted("iconCurrent", 160, 160,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       Fill glow = Fill::Solid(Hex(0xFFD54A, 0.9f), 8.0f);
                       // Only the glow's outer 5 units on each side stay visible once the 128-wide
                       // face covers its middle.
                       p.Draw(RoundedBox(c, Vec2(138), 36), glow);
                       p.Draw(RoundedBox(c, Vec2(128), 32), Gradient(0xE8900F, 16, 0xFFD84A, 144));
                   });
}

platform::ImagePtr Placeholder()
{
    return Painted("iconPlaceholder", 96, 96,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // A hexagonal nut with a real hole, at 18% opacity, so whatever lies behind
                       // it shows through.
                       p.Draw(Cut(Polygon(c, 30, 6, 0), Circle(c, 13)), Vec4(0.13f, 0.17f, 0.36f, 0.18f));
                   });
}

platform::ImagePtr PreviewGlow()
{
    return Painted("previewGlow", 256, 256,
                   [=](Painter& p)
                   {
                       const Vec2 c = p.Centre();
                       // The fade reaches zero alpha at 124, the circle's own radius, so no edge
                       // shows. Both stops share one colour, so only the opacity changes.
                       p.Draw(Circle(c, 124),
                              Fill::Radial(c, Hex(0xFFE9A8, 0.95f), 124.0f, Hex(0xFFE9A8, 0.0f)));
                       p.Draw(Circle(c, 86), Gradient(0xDCE8FF, 42, 0xFFFFFF, 214));
                       p.Draw(Outline(Circle(c, 86), 4), Vec4(0, 0, 0.2f, 0.1f));
                   });
}

LevelSprites Paint()
{
    LevelSprites s;
    const Vec2 c(80, 80);
    s.pause = RoundButton("pause", 0xE8900F, 0xFFC94A, 0xB36A08, PauseBars(c));
    s.soundOn = RoundButton("soundOn", 0x2C5FE8, 0x62A4FF, 0x1D3FA8, Union(SpeakerGlyph(c), SoundWaves(c)));
    // The speaker moves 8 units right because no waves fill that side here; the slash stays
    // centred on the button.
    s.soundOff =
        RoundButton("soundOff", 0x8E95A6, 0xC3C8D4, 0x6B7285, Slashed(SpeakerGlyph(c + Vec2(8, 0)), c));
    s.vibrationOn = RoundButton("vibrationOn", 0x2C5FE8, 0x62A4FF, 0x1D3FA8, Union(PhoneGlyph(c), Shakes(c)));
    s.vibrationOff = RoundButton("vibrationOff", 0x8E95A6, 0xC3C8D4, 0x6B7285, Slashed(PhoneGlyph(c), c));
    s.boosterButton = BoosterFace("boosterButton", 0xB9C4DE, 0xE6ECF8, 0xFFFFFF);
    s.boosterLocked = LockedCover();
    s.addSlot = AddSlotIcon();
    s.recolor = RecolorIcon();
    s.magnet = MagnetIcon();
    s.container = ContainerIcon();
    s.countBadge = Badge("countBadge", 0xD8203C, 0xFF6272, false);
    s.plusBadge = Badge("plusBadge", 0x1E9E4A, 0x62E38F, true);
    s.sliderTrack = SliderTrack();
    s.sliderHandle = SliderHandle();
    s.zoomIn = Magnifier("zoomIn", true);
    s.zoomOut = Magnifier("zoomOut", false);
    s.iconCell = Cell("iconCell", 0xC9D3EA, 0xFFFFFF, 128);
    s.iconCurrent = CurrentGlow();
    s.iconPlaceholder = Placeholder();
    // WideButton takes the darkest tone first, whereas RoundButton above takes it last, as the two
    // orange sets show. Colours copied between them must be reordered.
    s.greenButton = WideButton("greenButton", 0x178A3C, 0x25B257, 0x6BE38E);
    s.blueButton = WideButton("blueButton", 0x1D3FA8, 0x2C5FE8, 0x62A4FF);
    s.orangeButton = WideButton("orangeButton", 0xB36A08, 0xE8900F, 0xFFC94A);
    s.greyButton = WideButton("greyButton", 0x6B7285, 0x9AA1B2, 0xC8CDD8);
    s.previewGlow = PreviewGlow();
    return s;
}
} // namespace

const LevelSprites& Level(float density)
{
    return paintkit::PaintedAt(density, &Paint);
}

} // namespace boltworks::sprites
