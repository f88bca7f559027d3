#pragma once
// A free-flying camera: the movement axes move it the way it faces, and a drag
// with the secondary button turns it.

#include "platform/scene/Component.h"

namespace boltworks
{

class CameraManager : public platform::ComponentOf<CameraManager>
{
public:
    /// World units per second per unit of axis input.
    float moveSpeed = 0.0f;
    /// Degrees per unit of pointer-axis input.
    float lookSpeed = 0.0f;
    /// Accumulated yaw and pitch in degrees.
    float rotationX = 0.0f;
    float rotationY = 0.0f;

    void FirstFrame() override;
    void Frame() override;
};

} // namespace boltworks
