#pragma once
// Keeps a scene's painted interface pictures at its screen's density: when the
// screen changes size (a window resized, a phone turned), every painted
// picture a widget shows is swapped at once for the same picture painted at
// the new density, instead of being stretched until the next scene loads.

#include "platform/scene/Component.h"

namespace boltworks
{

class SharpPictures : public platform::ComponentOf<SharpPictures>
{
public:
    void FirstFrame() override { Refresh(); }
    void Frame() override;

    /// The density the scene's pictures are painted at now.
    float Density() const { return density; }

private:
    void Refresh();
    float density = 0.0f;
};

} // namespace boltworks
