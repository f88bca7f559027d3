#include "platform/particles/ParticleCurves.h"

namespace platform
{

namespace
{
// Shared by both kinds of key: the pair around t and how far t lies between them.
template <class Key, class Value, class Get>
Value Interpolate(const std::vector<Key>& keys, float t, Value fallback, Get get)
{
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}
} // namespace

float EvaluateCurve(const std::vector<CurveKey>& keys, float t)
{
    return Interpolate(keys, t, 1.0f, [](const CurveKey& k) { return k.value; });
}

Vec4 EvaluateGradient(const std::vector<ColorKey>& keys, float t)
{
    return Interpolate(keys, t, Vec4(1.0f), [](const ColorKey& k) { return k.color; });
}

} // namespace platform
