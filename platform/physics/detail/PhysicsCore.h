#pragma once
// Internal to platform/physics: the state behind PhysicsWorld. Every collider
// has its own collision object at its node's pose; queries and trigger tests
// look only at those. Every rigid body has a separate simulated body whose
// shape is a compound of the colliders on its node. While no body simulates
// and no listener hears everything, steps leave the objects where they were:
// queries bring them up to date first, and so does the step that needs them.
// Bullet types are only declared here; the .cpp files include Bullet.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PoseChain.h"
#include "platform/physics/detail/Shapes.h"
#include "platform/physics/detail/TouchTracker.h"

class btBroadphaseInterface;
class btCollisionShape;
class btTransform;
class btVector3;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace platform
{
class TriggerReceiver;
}

namespace platform::detail
{

/// Contacts this close count as touching, in world units.
inline constexpr float TouchTolerance = 1e-4f;

struct BodySlot;

/// What a collider's node listens to: nothing, colliders of simulated bodies only, or everything.
enum class Listener
{
    None,
    SimulatedOnly,
    Everything,
};

/// The collision object of one collider.
struct ColliderSlot
{
    ColliderSlot(Collider& c, std::uint64_t s);
    ~ColliderSlot();

    Collider* collider;
    /// Never reused; orders trigger pairs.
    std::uint64_t serial;
    /// Place in PhysicsCore::colliders.
    std::size_t index = 0;
    std::unique_ptr<btCollisionObject> object;
    ShapePtr shape;
    /// What `shape` was built from; `built` is false until the first build.
    ColliderGeometry geometry;
    bool built = false;
    /// The node's pose the object was last placed at.
    PoseChain pose;
    Vec3 nodePosition{0.0f};
    Quat nodeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    /// The node moved since `attached` and `owner` were last worked out (it may have a new parent).
    bool rolesStale = true;
    std::uint64_t rolesRevision = 0;
    bool inWorld = false;
    int layer = DefaultLayer;
    bool trigger = false;
    /// The collider's attached rigid body as of the last step.
    RigidBody* attached = nullptr;
    /// The body on the collider's own node, whose simulated shape includes this one.
    BodySlot* owner = nullptr;
    /// What the receivers on its node hear.
    Listener listener = Listener::None;

    /// A solid collider without a body of its own: dynamic bodies bump into it as into a wall.
    bool SolidStatic() const { return !trigger && !owner; }
};

/// The simulated body of one rigid body.
struct BodySlot
{
    explicit BodySlot(RigidBody& b);
    ~BodySlot();

    RigidBody* body;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> rigid;
    /// The compound of the node's collider shapes, and the shapes themselves kept alive.
    ShapePtr shape;
    std::vector<ShapePtr> parts;
    bool inWorld = false;
    /// Shape or mode must be rebuilt before the next step.
    bool dirty = true;
    // What the simulated body was built with.
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;
    int layer = DefaultLayer;
    bool solid = false;
    /// The node's pose right after the body last moved it (dynamic bodies).
    Vec3 writtenPosition{0.0f};
    Quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Where a kinematic body goes during this step.
    Vec3 fromPosition{0.0f};
    Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 toPosition{0.0f};
    Quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PhysicsCore
{
    PhysicsCore(PhysicsWorld& world, Scene& scene, const PhysicsLayers& layers);
    ~PhysicsCore();

    /// A world made for a scene that is already running takes in what is there.
    void AdoptRunningScene();
    /// Everything leaves at once (its scene is being cleared): every component is untied and the
    /// world is left empty, as new.
    void DropAll();
    // Components coming, changing and going.
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Apply(Collider& collider);
    void Attach(RigidBody& body);
    void Detach(RigidBody& body);
    void Apply(RigidBody& body);

    void Attach(TriggerReceiver& receiver);
    void Detach(TriggerReceiver& receiver);

    void Step(float dt);
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask);
    std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask);
    std::vector<Collider*> Overlapping(const Collider& collider, LayerMask mask);
    /// The collider objects whose bounds meet the shape's at this pose (a scratch list, valid until the next
    /// call).
    const std::vector<ColliderSlot*>& CollectNear(const btCollisionShape& shape, const btTransform& pose);

    /// Brings every collider object up to date with its component and node;
    /// `roles` also re-reads which body each collider belongs to.
    void SyncColliders(bool roles);
    void SyncCollider(ColliderSlot& slot, bool roles);
    /// `teleport`: a kinematic body jumps to its node instead of travelling there.
    void SyncBody(BodySlot& slot, bool teleport = false);
    void RebuildBody(BodySlot& slot);
    void Simulate(int steps);
    /// Moves dynamic bodies' nodes; false when none moved.
    bool WriteBack();
    /// Whether a dynamic body is (or is about to be) in the world.
    bool AnyDynamicBody() const;
    /// Works out which colliders listen, after receivers or colliders came or went.
    void RefreshListeners();
    /// `dynamics`: whether any body simulates this step.
    void ReportTriggerContacts(bool dynamics);

    void AddToWorld(ColliderSlot& slot);
    void RemoveFromWorld(ColliderSlot& slot);
    void RemoveFromWorld(BodySlot& slot);
    void WakeBodies();
    /// Re-adds everything so the pair filter sees a changed collision matrix.
    void Refilter();
    void MakeWorld(const btVector3& gravity);
    void Untie();

    /// Whether a trigger test between these two counts.
    bool TriggerPairAllowed(const ColliderSlot& a, const ColliderSlot& b) const;
    /// Whether the simulation lets these two bump (the broadphase filter).
    bool SimulationPairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;

    static ColliderSlot* AsCollider(const btCollisionObject* object);
    static BodySlot* AsBody(const btCollisionObject* object);
    /// Whether the collider belongs to a body that simulates (dynamic and in the world).
    static bool Simulating(const ColliderSlot& slot);

    PhysicsWorld& owner;
    Scene& scene;
    const PhysicsLayers& layers;
    std::uint64_t layersRevision = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    ShapeFactory shapes;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<TriggerReceiver*> receivers;
    /// The colliders whose nodes carry a receiver; rebuilt when anything comes or goes.
    std::vector<ColliderSlot*> listeners;
    bool listenersStale = true;
    /// Some listener hears everything, so every step keeps the colliders up to date.
    bool hearsEverything = false;
    std::vector<ColliderSlot*> nearScratch;
    TouchTracker touches;
    PhysicsCounters counters;
    /// The last step had a dynamic body to simulate, so kinematic bodies kept up with their nodes.
    bool simulating = false;
    /// Goes up whenever a rigid body comes or goes, so colliders re-read their roles.
    std::uint64_t bodiesRevision = 1;
    std::uint64_t nextSerial = 1;
    float accumulator = 0.0f;
};

/// A node's layer, with anything out of range read as the default layer.
int LayerOf(const Node& node);

} // namespace platform::detail
