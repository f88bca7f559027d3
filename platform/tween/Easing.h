#pragma once
// Easing curves: how a tween's progress through its time maps to progress
// through its values. Every curve starts at 0 and ends at 1; the back and
// elastic curves overshoot on the way.

namespace platform
{

enum class Easing
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve every tween uses unless it names another.
inline constexpr Easing DefaultEasing = Easing::OutQuad;

/// Eased progress for time progress `t` in [0, 1].
float Ease(Easing curve, float t);

} // namespace platform
