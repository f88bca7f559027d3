#pragma once
// The physics of one scene: colliders and rigid bodies mirrored into a
// simulation, a fixed-rate step, ray casts, box overlaps and trigger contacts.
// The runtime makes one per scene and registers it as a scene service; the
// colliders and bodies of that scene find it there.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsLayers.h"

namespace platform
{

class Camera;
class Collider;
class Node;
class RigidBody;
class Scene;
class Screen;
class TriggerReceiver;

namespace detail
{
struct PhysicsCore;
}

/// The nearest thing a ray met.
struct RaycastHit
{
    Collider* collider = nullptr;
    /// The collider's node.
    Node* node = nullptr;
    /// The node of the collider's attached rigid body, or the collider's node when it has none.
    Node* rigidBodyNode = nullptr;
    Vec3 point{0.0f};
    /// Unit surface normal at the hit.
    Vec3 normal{0.0f};
    /// From the ray's origin to the point.
    float distance = 0.0f;
};

/// Running totals of the work a world has done, for tests and benchmarks.
struct PhysicsCounters
{
    /// Collider shapes built, first builds included.
    std::uint64_t shapesBuilt = 0;
    /// Pairs of colliders the trigger reports tested for touching.
    std::uint64_t triggerTests = 0;
    /// Fixed steps simulated (none while nothing moves under forces).
    std::uint64_t simulatedSteps = 0;
};

class PhysicsWorld
{
public:
    /// Seconds per simulation step.
    static constexpr float FixedStep = 1.0f / 60.0f;
    /// Most simulation steps one Step call runs; time beyond that is dropped.
    static constexpr int MaxSubSteps = 5;
    /// No distance limit for ray casts.
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// A world for `scene`; colliders and bodies already created in it are taken in.
    PhysicsWorld(Scene& scene, const PhysicsLayers& layers);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Acceleration of dynamic bodies that use gravity; (0, -9.81, 0) to start with.
    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    /// The layer names and collision matrix the world filters by.
    const PhysicsLayers& Layers() const;

    /// Advances by `dt` seconds: follows the nodes, simulates in fixed steps,
    /// moves dynamic bodies' nodes, then reports new trigger contacts. While no
    /// dynamic body is in the world nothing can bump, so the colliders are left
    /// where they were until a query or a later step needs them.
    void Step(float dt);

    /// The nearest collider along a ray (triggers included) on a layer in `mask`.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                      LayerMask mask = DefaultRaycastMask);
    /// Raycast along the camera's ray through a pixel (origin bottom-left).
    std::optional<RaycastHit> RaycastFromCamera(const Camera& camera, const Screen& screen, Vec2 pixel,
                                                float maxDistance = Infinity,
                                                LayerMask mask = DefaultRaycastMask);
    /// Every collider touching or inside an oriented box (triggers included), in no set order.
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                      LayerMask mask = LayerMask::All());
    /// Every other collider touching or inside `collider` as it stands now (triggers included), in no set
    /// order; nothing when it is not in the world.
    std::vector<Collider*> Overlapping(const Collider& collider, LayerMask mask = LayerMask::All());

    /// The work done so far.
    const PhysicsCounters& Counters() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class TriggerReceiver;
    // Called by the components as they come, change and go.
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Apply(Collider& collider);
    void Attach(RigidBody& body);
    void Detach(RigidBody& body);
    void Apply(RigidBody& body);
    void Attach(TriggerReceiver& receiver);
    void Detach(TriggerReceiver& receiver);

    std::unique_ptr<detail::PhysicsCore> core_;
};

} // namespace platform
