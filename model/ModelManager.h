#pragma once
// The model the player turns. A drag adds to a rotation velocity that dies
// away, a still press makes the part under it see-through, and after a few
// idle seconds the model turns slowly by itself. It also tells the puzzle
// whether the press that just ended was a drag.

#include <vector>

#include "board/LevelState.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace boltworks
{

class PartManager;

class ModelManager : public platform::ComponentOf<ModelManager>
{
public:
    static constexpr float maxRotationSpeed = 500.0f;
    static constexpr float minMagnitude = 0.0001f;
    static constexpr float inertiaDamping = 5.0f;
    static constexpr float rotationSpeed = 30.0f;
    static constexpr float threshold = 30.0f;
    static constexpr float showDelay = 0.3f;
    static constexpr float rotateDelay = 4.0f;
    static constexpr float passiveRotSpeed = 8.0f;

    /// The model of the running level, or nullptr.
    static inline ModelManager* Instance = nullptr;

    /// The model's parts, in authored order.
    std::vector<PartManager*> Parts;
    /// The current (or just ended) press travelled far enough to be a drag.
    bool IsMove = false;

    /// The level (its controller's lock, zoom flag and materials), set when the scene is built.
    const LevelState* levelManager = nullptr;
    PartManager* showPart = nullptr;
    platform::Vec3 lastInputPosition{0.0f};
    /// Degrees per second: x about the world up axis, y about the world right axis.
    platform::Vec2 currentVelocity{0.0f};
    bool needRotate = true;
    float delay = 0.0f;
    float rotDelay = 0.0f;

    /// The part under the pointer, or nullptr.
    PartManager* TryHitPart();
    /// Makes the pressed part see-through (true) or restores it (false).
    void SetPartShowState(bool state);
    /// Turns the model about the world up and right axes by this frame's share of `delta`.
    void RotateObject(const platform::Vec2& delta);

    void Created() override { Instance = this; }
    void Frame() override;
    void Destroyed() override
    {
        if (Instance == this)
            Instance = nullptr;
    }
    void RemapReferences(const platform::CloneMap& map) override;
};

} // namespace boltworks
