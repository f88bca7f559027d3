#pragma once
// One part of the model and the bolts that hold it: once every one of them
// has dropped away, the part falls off the model.

#include <vector>

#include "board/BoltManager.h"
#include "board/LevelState.h"
#include "platform/scene/Component.h"

namespace boltworks
{

class PartManager : public platform::ComponentOf<PartManager>
{
public:
    /// The bolts holding this part, in authored order.
    std::vector<BoltManager*> Bolts;
    /// The level it belongs to (set when the scene is built); outside a level a part never falls.
    const LevelState* level = nullptr;

    /// Falls off the model when every bolt is gone.
    void TrySetPhysic();

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override
    {
        for (BoltManager*& bolt : Bolts)
            bolt = map.Map(bolt);
    }
};

} // namespace boltworks
