#pragma once
// A trigger volume where falling pieces end: whatever enters it is switched off.

#include "platform/physics/Collider.h"
#include "platform/physics/TriggerReceiver.h"
#include "platform/scene/Node.h"

namespace boltworks
{

class DeadZoneView : public platform::ComponentOf<DeadZoneView, platform::TriggerReceiver>
{
public:
    /// Only falling pieces get here: it watches nothing that the model holds.
    DeadZoneView() { simulatedOnly = true; }
    void TriggerContact(platform::Collider& other) override { other.GetNode().SetActive(false); }
};

} // namespace boltworks
