#pragma once
// A slider: pressing its track or dragging its handle sets a value between
// minValue and maxValue. The slider's rectangle is the track; the handle's
// centre travels from one end of it to the other.

#include "platform/ui/UiRect.h"
#include "platform/ui/Widget.h"

namespace platform
{

class Slider : public WidgetOf<Slider>
{
public:
    enum class Axis
    {
        /// minValue at the left end.
        Horizontal,
        /// minValue at the bottom end.
        Vertical
    };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    Axis axis = Axis::Horizontal;
    /// Optional child rectangle placed at the value (its anchors are set on the axis).
    UiRect* handle = nullptr;
    /// Optional child rectangle that spans from the start of the track to the value.
    UiRect* fill = nullptr;
    /// Called with the new value whenever it changes.
    UiEvent<float> onValueChanged;

    float Value() const;
    /// Sets the value (clamped), calling the listeners when it changed and `notify` is true.
    void SetValue(float value, bool notify = true);
    /// The value as a fraction of the range (0..1).
    float Fraction() const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void BeforeLayout() override;
    void Pressed(Vec2 pointer) override;
    void Dragged(Vec2 pointer) override;

private:
    int Index() const { return axis == Axis::Horizontal ? 0 : 1; }
    void FollowPointer(Vec2 pointer);

    float value_ = 0.0f;
    /// Where on the handle the press caught it, along the axis, in pixels.
    float grab_ = 0.0f;
};

} // namespace platform
