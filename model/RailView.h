#pragma once
// A rail: a piece no bolt holds. It never blocks a screw; it learns which bolts
// touch it and falls once all of them are gone.

#include <vector>

#include "board/LevelState.h"
#include "platform/scene/Component.h"

namespace platform
{
class MeshCollider;
}

namespace boltworks
{

class BoltManager;

class RailView : public platform::ComponentOf<RailView>
{
public:
    /// The bolts this rail rests on, found when its first frame begins.
    std::vector<BoltManager*> holdBolts;
    platform::MeshCollider* meshCollider = nullptr;
    /// Started to fall.
    bool isHide = false;
    /// The level it belongs to (set when the scene is built); outside a level a rail never falls.
    const LevelState* level = nullptr;

    /// Falls when every bolt it rests on is gone.
    void TrySetPhysic();

    /// Rests on the bolt of `touching`, if it has one.
    void TryAddHoldBolt(const platform::Collider& touching);

    void FirstFrame() override;
    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
