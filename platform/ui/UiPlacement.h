#pragma once
// Where interface nodes lie relative to one another, in canvas units, and
// moving a node to another parent without moving it on screen. Both assume
// the nodes between the canvas and the parents involved keep a scale of 1.

#include <optional>

#include "platform/math/Math.h"

namespace platform
{

class Node;

/// Where the centre of `node`'s rectangle lies, in canvas units from the centre of `parent`'s (shown or
/// not); nothing when either is not under a canvas.
std::optional<Vec2> OffsetInCanvas(const Node& node, const Node& parent);

/// Where the screen pixel `pixel` (origin bottom-left) lies, in canvas units from the centre of `parent`'s
/// rectangle; nothing when `parent` is not under a canvas.
std::optional<Vec2> PixelInCanvas(Vec2 pixel, const Node& parent);

/// Moves `node` under `parent` where it shows the same: its rectangle is anchored at the centre of
/// `parent`'s, its size fixed to what it was laid out at, its pivot and scale kept.
void ReparentKeepingPlace(Node& node, Node& parent);

} // namespace platform
