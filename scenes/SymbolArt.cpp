#include "scenes/SymbolArt.h"

#include "scenes/PaintKit.h"

namespace boltworks::sprites
{

using namespace platform::paint;
using namespace paintkit;

namespace
{
platform::ImagePtr Paint()
{
    // Painted at one pixel to the unit; a scene's pictures are brought to its screen's density.
    return Painted("colorBlind", 96, 96,
                   [](Painter& p)
                   {
                       const platform::Vec4 ink = Hex(0x34437A);
                       // A circle, a triangle and a square, as the mode draws them on a row of
                       // screw heads.
                       p.Draw(Circle({24, 64}, 15), ink);
                       p.Draw(Triangle({72, 82}, {55, 50}, {89, 50}), ink);
                       p.Draw(RoundedBox({48, 24}, {28, 28}, 3), ink);
                   });
}
} // namespace

const platform::ImagePtr& ColorBlindIcon()
{
    static const platform::ImagePtr painted = Paint();
    return painted;
}

} // namespace boltworks::sprites
