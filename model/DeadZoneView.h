#pragma once
// A trigger volume where falling pieces end: whatever enters it is switched off.

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace boltworks
{

class DeadZoneView : public platform::ComponentOf<DeadZoneView>
{
public:
    void TriggerContact(platform::Collider& other) override { other.GetNode().SetActive(false); }
};

} // namespace boltworks
