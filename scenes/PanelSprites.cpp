#include "scenes/PanelSprites.h"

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

// Longer than any piece, so only the edge that the piece holds shows.
constexpr float Far = 4096.0f;
constexpr float Strip = 8.0f;
const Vec4 ShadowColor{0.04f, 0.05f, 0.16f, 0.45f};

// One coordinate of the shadow rectangle's middle in a piece, and its size that way: towards
// the low side (-1) or the high side (+1) of the rectangle, or along a stretched edge (0).
void Axis(int side, float& centre, float& size)
{
    if (side == 0)
    {
        centre = Strip * 0.5f;
        size = Far;
        return;
    }
    // The rectangle's edge lies `reach` in from the outer end of the piece.
    const float edge = side < 0 ? PanelShadowReach : PanelRadius;
    centre = edge - float(side) * Far * 0.5f;
    size = Far;
}

platform::ImagePtr Piece(const char* name, int sideX, int sideY)
{
    const float depth = PanelShadowReach + PanelRadius;
    const int width = int(sideX == 0 ? Strip : depth);
    const int height = int(sideY == 0 ? Strip : depth);
    return Painted(name, width, height,
                   [=](Painter& p)
                   {
                       Vec2 centre, size;
                       Axis(sideX, centre.x, size.x);
                       Axis(sideY, centre.y, size.y);
                       p.Draw(RoundedBox(centre, size, PanelRadius),
                              Fill::Solid(ShadowColor, PanelShadowBlur));
                   });
}

PanelSprites Paint()
{
    PanelSprites s;
    s.corners[0] = Piece("panelShadowLowerLeft", -1, -1);
    s.corners[1] = Piece("panelShadowLowerRight", 1, -1);
    s.corners[2] = Piece("panelShadowUpperLeft", -1, 1);
    s.corners[3] = Piece("panelShadowUpperRight", 1, 1);
    s.edges[0] = Piece("panelShadowBottom", 0, -1);
    s.edges[1] = Piece("panelShadowTop", 0, 1);
    s.edges[2] = Piece("panelShadowLeft", -1, 0);
    s.edges[3] = Piece("panelShadowRight", 1, 0);
    return s;
}
} // namespace

const PanelSprites& Panels(float density)
{
    return paintkit::PaintedAt(density, &Paint);
}

} // namespace boltworks::sprites
