#pragma once
// The colour-blind symbols drawn on screws and boxes. Each is flat, facing +z, centred on the origin:
// a white face in a dark rim, so it reads on every colour from the yellow to the graphite, on a screw
// head a few millimetres across on a phone.

#include <string_view>
#include <vector>

#include "board/ColorSymbol.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace boltworks::looks
{

/// The colours of a mark.
inline constexpr platform::Vec4 MarkFace{0.98f, 0.98f, 1.0f, 1.0f};
inline constexpr platform::Vec4 MarkRim{0.1f, 0.12f, 0.2f, 1.0f};

/// A flat triangle of a mark's outline, in units of its radius.
struct MarkTriangle
{
    platform::Vec2 a, b, c;
};
/// The symbol's shape, grown outward by `grow` (in units of its radius; its rim is the shape grown).
/// Every symbol but None lies within about 1 of the centre.
std::vector<MarkTriangle> SymbolShape(ColorSymbol symbol, float grow);

/// The symbol `radius` across half its width, its face `lift` in front of z = 0 and its rim half
/// that; with `badge` above 0, on a round badge in `badgeColor` of that radius (in units of `radius`)
/// a quarter of `lift` in front instead of its rim. None gives no mesh.
platform::MeshPtr SymbolMark(ColorSymbol symbol, float radius, float lift, float badge = 0.0f,
                             const platform::Vec4& badgeColor = MarkRim);

} // namespace boltworks::looks
