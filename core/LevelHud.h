#pragma once
// What the level controller tells the level's interface: the screw counter,
// a press on a locked box, and the end of the level. ui/'s CanvasManager is
// the one implementation; the controller holds it through this interface so
// that core/ never includes the interface that stands on it.

#include "platform/scene/Component.h"

namespace boltworks
{

class LevelHud : public platform::Component
{
public:
    /// Shows the screw counter.
    virtual void SetScrewText(int current, int max) = 0;
    /// Shows (true) or hides (false) the booster row and the zoom slider.
    virtual void SetAbilitiesState(bool state) = 0;
    /// A press hit a locked box: offer it for sale.
    virtual void HitContainer() = 0;
    /// Reports the finished game and opens the win or loss screen; the outcome and the score are
    /// read from the level controller the interface was given.
    virtual void ShowEndScreen() = 0;
    /// Whether a win or loss screen is open.
    virtual bool IsEndScreenOpen() const = 0;
};

} // namespace boltworks
