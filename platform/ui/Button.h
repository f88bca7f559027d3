#pragma once
// A button: a press that starts and ends over it is a click.

#include "platform/ui/Widget.h"

namespace platform
{

class Button : public WidgetOf<Button>
{
public:
    /// Called for each click, after onPointerUp.
    UiEvent<> onClick;

protected:
    void Clicked() override { onClick.Invoke(); }
};

} // namespace platform
