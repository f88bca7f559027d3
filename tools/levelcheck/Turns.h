#pragma once
// The turns of the model the level check works with. A player turns the model by dragging:
// across the screen about the world up axis, up and down about the world right axis. The
// search knows a bolt as tappable when the tap ray reaches it from one of a finite set of
// poses; the written script reaches any pose from any other with three straight drags.

#include <vector>

#include "platform/math/Math.h"
#include "tools/levelcheck/BoardModel.h"

namespace boltworks::check
{

/// The poses tried: the start pose first, then turns all round at three tilts, nearest first.
std::vector<View> TurnViews();

/// A turn in three straight drags: `firstPitch` about the world right axis, then `yaw` about
/// the world up axis, then `lastPitch` about the right axis again (degrees, in the rotation
/// sense of platform/math: a positive pitch turns +y towards +z, a positive yaw +z towards +x).
struct TurnPlan
{
    float firstPitch = 0.0f;
    float yaw = 0.0f;
    float lastPitch = 0.0f;

    /// The degrees dragged in all.
    float Size() const;
};

/// The drags that take the model from pose `from` to pose `to`, the shorter of the two ways.
TurnPlan PlanTurn(const platform::Quat& from, const platform::Quat& to);

/// The angle between two poses, in degrees.
float AngleBetween(const platform::Quat& a, const platform::Quat& b);

} // namespace boltworks::check
