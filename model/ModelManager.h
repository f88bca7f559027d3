#pragma once
// The model the player turns: its parts, and whether the press that just
// ended was a drag.

#include <vector>

#include "platform/scene/Component.h"

namespace boltworks
{

class PartManager;

class ModelManager : public platform::ComponentOf<ModelManager>
{
public:
    /// The model of the running level, or nullptr.
    static inline ModelManager* Instance = nullptr;

    /// The model's parts, in authored order.
    std::vector<PartManager*> Parts;
    /// The current (or just ended) press turned the model.
    bool IsMove = false;

    void Created() override { Instance = this; }
    void Destroyed() override
    {
        if (Instance == this)
            Instance = nullptr;
    }
    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
