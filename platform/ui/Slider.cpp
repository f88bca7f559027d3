/*
 * Turns pointer positions along one axis into a clamped value and, before layout, turns that value
 * back into anchors for the handle and fill. Presses and drags both end in SetValue, which
 * notifies listeners only of a change. The grab offset taken at a press holds for the drags after
 * it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace platform
{

float Slider::Value() const
{
    // Ordering the limits first keeps std::clamp valid when minValue is above maxValue, a slider
    // that runs backwards.
    return std::clamp(value_, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float value, bool notify)
{
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (value == Value()) return;
    value_ = value;
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::Fraction() const
{
    const float range = maxValue - minValue;
    return range == 0.0f ? 0.0f : (Value() - minValue) / range;
}

void Slider::RemapReferences(const CloneMap& map)
{
    handle = map.Map(handle);
    fill = map.Map(fill);
}

void Slider::BeforeLayout()
{
    const int i = Index();
    const float t = Fraction();
    if (handle)
    {
        handle->anchorMin[i] = t;
        handle->anchorMax[i] = t;
        handle->position[i] = 0.0f;
    }
    if (fill)
    {
        fill->anchorMin[i] = 0.0f;
        fill->anchorMax[i] = t;
    }
}

void Slider::Pressed(Vec2 pointer)
{
    const int i = Index();
    grab_ = 0.0f;
    // Keeps a handle caught off-centre from jumping under the pointer.
    if (handle && handle->PixelRect().Contains(pointer)) grab_ = pointer[i] - handle->PixelRect().Center()[i];
    FollowPointer(pointer);
}

void Slider::Dragged(Vec2 pointer)
{
    FollowPointer(pointer);
}

void Slider::FollowPointer(Vec2 pointer)
{
    const int i = Index();
    const Rect& track = PixelRect();
    if (track.size[i] <= 0.0f) return;
    // With a track from 100, 200 long, a grab of 5 and the pointer at 155, t is 0.25.
    const float t = std::clamp((pointer[i] - grab_ - track.min[i]) / track.size[i], 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

} // namespace platform
