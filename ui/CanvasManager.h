#pragma once
// The in-level interface. So far: the screw counter.

#include "platform/scene/Component.h"
#include "platform/ui/TextLabel.h"

namespace boltworks
{

class CanvasManager : public platform::ComponentOf<CanvasManager>
{
public:
    /// The label that shows "current/max".
    platform::TextLabel* screwText = nullptr;

    /// Shows the screw counter as "{current}/{max}".
    void SetScrewText(int current, int max);

    void RemapReferences(const platform::CloneMap& map) override { screwText = map.Map(screwText); }
};

} // namespace boltworks
