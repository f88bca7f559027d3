#pragma once
// The part every interactive widget shares: an interactable flag, press
// listeners for feedback, and the hooks the canvas calls while routing the
// pointer. A press anywhere on the widget's node or below it goes to the widget.

#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

namespace platform
{

class Widget : public Component
{
public:
    /// When false the widget ignores input, and presses fall to what lies behind.
    bool interactable = true;
    /// Called when a press lands on the widget.
    UiEvent<> onPointerDown;
    /// Called when that press ends, wherever the pointer is then.
    UiEvent<> onPointerUp;

    /// Its own flag, its component's and its groups' together, as of the latest UI pass.
    bool IsInteractable() const { return liveInteractable_; }
    /// True between the press landing on it and its release.
    bool IsPressed() const { return pressed_; }
    /// Its area on screen in pixels, as of the latest UI pass.
    const Rect& PixelRect() const { return pixelRect_; }

protected:
    /// Before its node is laid out in a UI pass (a slider places its handle here).
    virtual void BeforeLayout() {}
    /// A press landed on it at `pointer` (pixels).
    virtual void Pressed(Vec2 pointer) { (void)pointer; }
    /// The pointer moved to `pointer` while the press lasts.
    virtual void Dragged(Vec2 pointer) { (void)pointer; }
    /// The press ended over the widget it began on.
    virtual void Clicked() {}

private:
    friend class Canvas;
    Rect pixelRect_;
    bool liveInteractable_ = false;
    bool pressed_ = false;
};

/// Base for concrete widgets: gives them copying through their copy constructor.
template <class T> using WidgetOf = ComponentOf<T, Widget>;

} // namespace platform
