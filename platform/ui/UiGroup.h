#pragma once
// Settings for a whole subtree of widgets: fading, blocking presses, and
// switching its widgets off.

#include "platform/scene/Component.h"

namespace platform
{

class UiGroup : public ComponentOf<UiGroup>
{
public:
    /// Multiplies the alpha of everything below (0..1); at 0 nothing below is drawn.
    float alpha = 1.0f;
    /// When true, presses over this node's rectangle or any rectangle below it
    /// stop here: nothing drawn behind gets them, nor the 3D board. Widgets
    /// inside still take theirs. Off by default, so a group added only to fade
    /// a screen changes no input; a group inside a blocking one blocks as well.
    bool blocksInput = false;
    /// When false, no widget below reacts to input.
    bool interactable = true;

    /// Both at once: the group takes presses (its widgets work and nothing behind
    /// it gets them) or lets every press pass through it as if it were not there.
    void SetTakesInput(bool takes)
    {
        blocksInput = takes;
        interactable = takes;
    }
};

} // namespace platform
