#pragma once
// Keyed curves over a particle's life, read by linear interpolation between
// keys and held flat before the first and after the last.

#include <vector>

#include "platform/particles/ParticleSystemDef.h"

namespace platform
{

/// The curve's value at `t` (keys sorted by time); 1 for an empty curve.
float EvaluateCurve(const std::vector<CurveKey>& keys, float t);
/// The gradient's colour at `t` (keys sorted by time); opaque white for an empty one.
Vec4 EvaluateGradient(const std::vector<ColorKey>& keys, float t);

} // namespace platform
