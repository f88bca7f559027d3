#pragma once
// Fitting the board to the screen: the room the model takes over its idle
// turn, the camera's view from its own place, the free area the interface
// leaves, the distance at which the model fills that area, and where the box
// and wait rows go so they keep their place and size next to the interface.

#include <optional>
#include <vector>

#include "platform/math/Math.h"

namespace platform
{
class Node;
}

namespace boltworks
{

/// A camera's view from its own place (the opening glides the camera itself from elsewhere).
struct CameraView
{
    platform::Vec3 position{0.0f};
    platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    /// The screen's size in pixels.
    platform::Vec2 screen{540.0f, 960.0f};

    /// The pixel a world point lands on (x, y, origin bottom-left) and its depth along the view axis (z).
    platform::Vec3 Project(const platform::Vec3& world) const;
    /// The world point at `depth` along the view axis that lands on `pixel`.
    platform::Vec3 Unproject(const platform::Vec2& pixel, float depth) const;
    /// The unit direction of the ray from the camera through `pixel`.
    platform::Vec3 RayThrough(const platform::Vec2& pixel) const;
};

/// Where the level's interface leaves room for the board, in pixels of the game column.
struct BoardLayout
{
    /// The free area below the top rows and above the booster row, clear of the zoom slider.
    platform::Vec2 areaMin{0.0f};
    platform::Vec2 areaMax{0.0f};
    /// The screen less the system's insets: the rows stay inside it.
    platform::Vec2 safeMin{0.0f};
    platform::Vec2 safeMax{0.0f};
    /// Pixels per interface unit.
    float unit = 1.0f;

    bool operator==(const BoardLayout&) const = default;
};

/// A slice of the room a turning model takes: an upright cylinder around its axis.
struct TurnBand
{
    /// The lowest and highest point of the slice, above the pivot, and its farthest from the axis.
    float bottom = 0.0f;
    float top = 0.0f;
    float radius = 0.0f;
};

/// The room the model takes while it turns about the world's up axis through its pivot: an upright
/// cylinder around the pivot, and the narrower slices of it that its pieces actually sweep.
struct TurnBounds
{
    /// The farthest any point lies from the axis.
    float radius = 0.0f;
    /// The lowest and highest point, above the pivot.
    float bottom = 0.0f;
    float top = 0.0f;
    /// Slices from the bottom up, each as wide as the widest piece reaching into it; none: the whole
    /// cylinder.
    std::vector<TurnBand> bands;

    /// Height of the middle of the cylinder above the pivot.
    float Middle() const { return (bottom + top) * 0.5f; }
};

/// The turn bounds of every mesh under `model`, shown or not, around the node's world position.
/// Each mesh sweeps the slices its height reaches at its own farthest from the axis.
TurnBounds ModelTurnBounds(const platform::Node& model);

/// The distance from the camera, along the ray through the middle of the area, at which the
/// cylinder's middle stands when the picture of its slices fits [areaMin, areaMax] shrunk by `margin` pixels
/// on every side, touching it on the tighter side. Nothing when the area is empty.
std::optional<float> FitDistance(const CameraView& view, const TurnBounds& bounds, platform::Vec2 areaMin,
                                 platform::Vec2 areaMax, float margin);

/// An axis-aligned box in some node's own space.
struct LocalBox
{
    platform::Vec3 min{0.0f};
    platform::Vec3 max{0.0f};
    bool empty = true;
};

/// The box around every mesh under `node` (shown or not), in `node`'s own space without its scale.
LocalBox MeshBounds(const platform::Node& node);

/// Where a row goes: its world position and uniform scale.
struct RowPlace
{
    platform::Vec3 position{0.0f};
    float scale = 1.0f;
};

/// Screen the rows are made for: 1080 x 1920 interface units, a 9:16 portrait phone.
inline constexpr platform::Vec2 ReferenceScreen{1080.0f, 1920.0f};

/// Where a row placed at `authored` (turned by `rotation`, its meshes inside `bounds`) for the
/// reference screen goes on `view`'s screen: the same distance in interface units from the middle
/// of the safe area's bottom edge and the same size in interface units, scaled down further when it
/// would come closer than `sideMargin` pixels to the safe area's sides.
RowPlace PlaceRow(const CameraView& view, const BoardLayout& layout, const platform::Vec3& authored,
                  const platform::Quat& rotation, const LocalBox& bounds, float sideMargin);

} // namespace boltworks
