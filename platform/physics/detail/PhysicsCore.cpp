#include "platform/physics/detail/PhysicsCore.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/TriggerReceiver.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/scene/Scene.h"

namespace platform::detail
{

namespace
{

// Tags in btCollisionObject::userIndex telling what its user pointer is.
constexpr int ColliderTag = 1;
constexpr int BodyTag = 2;

// Smallest mass a dynamic body gets, so bad data cannot make it static.
constexpr float MinimumMass = 1e-4f;

// Decides which simulated pairs Bullet looks at, in place of its group/mask test.
struct PairFilter : btOverlapFilterCallback
{
    explicit PairFilter(const PhysicsCore& c) : core(c) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        return core.SimulationPairAllowed(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                          *static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const PhysicsCore& core;
};

// World scale of a node with rotation taken out, read the way Node::LossyScale does.
Vec3 ScaleOf(const Quat& rotation, const Mat4& matrix)
{
    const glm::mat3 s = glm::mat3_cast(glm::inverse(rotation)) * glm::mat3(matrix);
    return Vec3(s[0][0], s[1][1], s[2][2]);
}

// Read back from a turning matrix, an unchanged scale wobbles in its last
// bits; only a change beyond that is a new scale (and a new shape).
bool SameScale(const Vec3& a, const Vec3& b)
{
    constexpr float Relative = 1e-5f;
    const Vec3 limit = glm::max(glm::abs(a), glm::abs(b)) * Relative + 1e-12f;
    const Vec3 change = glm::abs(a - b);
    return change.x <= limit.x && change.y <= limit.y && change.z <= limit.z;
}

bool IsListed(const Node& node, const Component& component)
{
    for (const Component* c : node.GetComponents<Component>())
        if (c == &component) return true;
    return false;
}

template <class Slot> void EraseSlot(std::vector<std::unique_ptr<Slot>>& slots, Slot& slot)
{
    const std::size_t index = slot.index;
    assert(index < slots.size() && slots[index].get() == &slot);
    slots[index] = std::move(slots.back());
    slots[index]->index = index;
    slots.pop_back();
}

} // namespace

int LayerOf(const Node& node)
{
    const int layer = node.Layer();
    return layer >= 0 && layer < LayerCount ? layer : DefaultLayer;
}

ColliderSlot::ColliderSlot(Collider& c, std::uint64_t s)
    : collider(&c), serial(s), object(std::make_unique<btCollisionObject>())
{
    object->setUserPointer(this);
    object->setUserIndex(ColliderTag);
}

ColliderSlot::~ColliderSlot() = default;

BodySlot::BodySlot(RigidBody& b) : body(&b) {}

BodySlot::~BodySlot() = default;

ColliderSlot* PhysicsCore::AsCollider(const btCollisionObject* object)
{
    return object && object->getUserIndex() == ColliderTag
               ? static_cast<ColliderSlot*>(object->getUserPointer())
               : nullptr;
}

BodySlot* PhysicsCore::AsBody(const btCollisionObject* object)
{
    return object && object->getUserIndex() == BodyTag ? static_cast<BodySlot*>(object->getUserPointer())
                                                       : nullptr;
}

namespace
{
// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms, cleared up front
// for every world: megabytes touched before the first step. The pools are touched whole even when
// little of them is used (a page fault for every 4 KiB, a good part of a level's start), so they are
// kept to a handful (a level starts with no contacts at all); past them Bullet takes each one from the
// heap as it comes, with the same results.
btDefaultCollisionConstructionInfo PoolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4;
    return info;
}
} // namespace

PhysicsCore::PhysicsCore(PhysicsWorld& w, Scene& s, const PhysicsLayers& l)
    : owner(w), scene(s), layers(l), layersRevision(l.Revision()),
      configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter(std::make_unique<PairFilter>(*this))
{
    MakeWorld(btVector3(0.0f, -9.81f, 0.0f));
}

void PhysicsCore::MakeWorld(const btVector3& gravity)
{
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(gravity);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // Objects that do not simulate are moved by hand, and their bounds updated then.
    world->setForceUpdateAllAabbs(false);
    // A moved object's new pairs are looked for once, in the step, not at every
    // move: a turned model moves all of its colliders before a query.
    static_cast<btDbvtBroadphase&>(*broadphase).m_deferedcollide = true;
}

void PhysicsCore::Untie()
{
    for (auto& slot : colliders)
        slot->collider->link_.Reset();
    for (auto& slot : bodies)
        slot->body->link_.Reset();
    for (TriggerReceiver* receiver : receivers)
        receiver->link_.Reset();
}

PhysicsCore::~PhysicsCore()
{
    Untie();
    // The world lets go of its objects in one pass before they go.
    world.reset();
    colliders.clear();
    bodies.clear();
}

void PhysicsCore::DropAll()
{
    Untie();
    const btVector3 gravity = world->getGravity();
    // Taking the objects out one by one would tidy a world about to be empty: it goes whole (letting
    // go of its objects in one pass), and a fresh one, as made, takes its place.
    world.reset();
    colliders.clear();
    bodies.clear();
    receivers.clear();
    listeners.clear();
    nearScratch.clear();
    touches = TouchTracker();
    broadphase = std::make_unique<btDbvtBroadphase>();
    MakeWorld(gravity);
    listenersStale = true;
    hearsEverything = false;
    simulating = false;
    ++bodiesRevision;
}

// ---- components coming and going

void PhysicsCore::AdoptRunningScene()
{
    if (!scene.IsStarted()) return;
    for (RigidBody* body : scene.FindAll<RigidBody>(true))
        if (!body->link_.world) Attach(*body);
    for (Collider* collider : scene.FindAll<Collider>(true))
        if (!collider->link_.world) Attach(*collider);
    for (TriggerReceiver* receiver : scene.FindAll<TriggerReceiver>(true))
        if (!receiver->link_.world) Attach(*receiver);
}

void PhysicsCore::Attach(Collider& collider)
{
    assert(!collider.link_.world && "collider is already in a world");
    assert(&collider.GetScene() == &scene && "collider belongs to another scene");
    auto slot = std::make_unique<ColliderSlot>(collider, nextSerial++);
    slot->index = colliders.size();
    collider.link_.world = &owner;
    collider.link_.slot = slot.get();
    colliders.push_back(std::move(slot));
    listenersStale = true;
    SyncCollider(*colliders.back(), true);
}

void PhysicsCore::Detach(Collider& collider)
{
    ColliderSlot* slot = collider.link_.slot;
    assert(slot && slot->collider == &collider);
    RemoveFromWorld(*slot);
    touches.Forget(collider);
    collider.link_.Reset();
    EraseSlot(colliders, *slot);
    listenersStale = true;
}

void PhysicsCore::Apply(Collider& collider)
{
    ColliderSlot& slot = *collider.link_.slot;
    BodySlot* previousOwner = slot.owner;
    SyncCollider(slot, true);
    if (previousOwner && previousOwner != slot.owner) SyncBody(*previousOwner);
    if (slot.owner) SyncBody(*slot.owner);
}

void PhysicsCore::Attach(RigidBody& body)
{
    assert(!body.link_.world && "rigid body is already in a world");
    assert(&body.GetScene() == &scene && "rigid body belongs to another scene");
    auto slot = std::make_unique<BodySlot>(body);
    slot->index = bodies.size();
    body.link_.world = &owner;
    body.link_.slot = slot.get();
    bodies.push_back(std::move(slot));
    ++bodiesRevision; // the colliders on its node join the body at the next step
}

void PhysicsCore::Detach(RigidBody& body)
{
    BodySlot* slot = body.link_.slot;
    assert(slot && slot->body == &body);
    RemoveFromWorld(*slot);
    for (auto& c : colliders)
    {
        if (c->attached == &body) c->attached = nullptr;
        if (c->owner == slot)
        {
            // It turns into a plain static collider: let the pair filter see that.
            c->owner = nullptr;
            if (c->inWorld)
            {
                RemoveFromWorld(*c);
                AddToWorld(*c);
            }
        }
    }
    body.link_.Reset();
    EraseSlot(bodies, *slot);
    ++bodiesRevision;
}

void PhysicsCore::Apply(RigidBody& body)
{
    BodySlot& slot = *body.link_.slot;
    slot.dirty = true;
    SyncBody(slot);
}

void PhysicsCore::Attach(TriggerReceiver& receiver)
{
    assert(!receiver.link_.world && "receiver is already in a world");
    receiver.link_.world = &owner;
    receivers.push_back(&receiver);
    listenersStale = true;
}

void PhysicsCore::Detach(TriggerReceiver& receiver)
{
    std::erase(receivers, &receiver);
    receiver.link_.Reset();
    listenersStale = true;
}

// ---- keeping objects in step with their nodes

void PhysicsCore::AddToWorld(ColliderSlot& slot)
{
    if (slot.inWorld || !slot.shape) return;
    btCollisionObject& object = *slot.object;
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (slot.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    world->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Not simulated: the step leaves its bounds alone, we update them when it moves.
    object.forceActivationState(ISLAND_SLEEPING);
    slot.inWorld = true;
    if (slot.owner) slot.owner->dirty = true;
}

void PhysicsCore::RemoveFromWorld(ColliderSlot& slot)
{
    if (!slot.inWorld) return;
    world->removeCollisionObject(slot.object.get());
    slot.inWorld = false;
    if (slot.owner) slot.owner->dirty = true;
    WakeBodies(); // something may have rested on it
}

void PhysicsCore::RemoveFromWorld(BodySlot& slot)
{
    if (slot.inWorld) world->removeRigidBody(slot.rigid.get());
    slot.inWorld = false;
    slot.dirty = true;
}

void PhysicsCore::WakeBodies()
{
    for (auto& b : bodies)
        if (b->inWorld && !b->kinematic) b->rigid->activate(true);
}

void PhysicsCore::Refilter()
{
    for (auto& c : colliders)
        if (c->inWorld)
        {
            RemoveFromWorld(*c);
            AddToWorld(*c);
        }
    for (auto& b : bodies)
        b->dirty = true;
}

void PhysicsCore::SyncColliders(bool roles)
{
    for (std::size_t i = 0; i < colliders.size(); ++i)
        SyncCollider(*colliders[i], roles);
}

void PhysicsCore::SyncCollider(ColliderSlot& slot, bool roles)
{
    Collider& collider = *slot.collider;
    const Node& node = collider.GetNode();
    if (!collider.enabled || !node.ActiveInHierarchy() || node.IsDestroyed())
    {
        RemoveFromWorld(slot);
        return;
    }

    const bool moved = !slot.pose.Matches(node);
    if (moved)
    {
        const Mat4 matrix = node.WorldMatrix();
        slot.nodePosition = Vec3(matrix[3]);
        slot.nodeRotation = node.Rotation();
        if (const Vec3 scale = ScaleOf(slot.nodeRotation, matrix); !SameScale(scale, slot.scale))
            slot.scale = scale;
        slot.pose.Record(node);
        slot.rolesStale = true;
    }

    bool refilter = false;
    if (roles && (slot.rolesStale || slot.rolesRevision != bodiesRevision))
    {
        RigidBody* attached = collider.AttachedRigidBody();
        BodySlot* bodyOnNode = attached && &attached->GetNode() == &node && attached->link_.world == &owner
                                   ? attached->link_.slot
                                   : nullptr;
        slot.attached = attached;
        slot.rolesStale = false;
        slot.rolesRevision = bodiesRevision;
        if (bodyOnNode != slot.owner)
        {
            if (slot.owner) slot.owner->dirty = true;
            if (bodyOnNode) bodyOnNode->dirty = true;
            refilter = true;
            slot.owner = bodyOnNode;
        }
    }
    const int layer = LayerOf(node);
    if (layer != slot.layer || collider.isTrigger != slot.trigger)
    {
        refilter = true;
        if (slot.owner && collider.isTrigger != slot.trigger) slot.owner->dirty = true;
        slot.layer = layer;
        slot.trigger = collider.isTrigger;
    }

    ColliderGeometry geometry = collider.Geometry(slot.scale);
    const bool rebuild = !slot.built || geometry != slot.geometry;
    if (rebuild)
    {
        ShapePtr shape = shapes.Build(geometry);
        ++counters.shapesBuilt;
        // Pairs cache algorithms made for the old shape, so leave and come back.
        RemoveFromWorld(slot);
        slot.shape = std::move(shape);
        slot.geometry = std::move(geometry);
        slot.built = true;
        if (!slot.shape) return;
        slot.object->setCollisionShape(slot.shape.get());
        if (slot.owner) slot.owner->dirty = true;
    }
    if (refilter) RemoveFromWorld(slot);

    if (moved || rebuild)
    {
        const Vec3 origin = slot.nodePosition + slot.nodeRotation * slot.geometry.offset;
        slot.object->setWorldTransform(ToBullet(origin, slot.nodeRotation));
        if (slot.inWorld) world->updateSingleAabb(slot.object.get());
    }
    AddToWorld(slot);
}

void PhysicsCore::SyncBody(BodySlot& slot, bool teleport)
{
    RigidBody& body = *slot.body;
    const Node& node = body.GetNode();
    if (!node.ActiveInHierarchy() || node.IsDestroyed() || !IsListed(node, body))
    {
        RemoveFromWorld(slot);
        return;
    }
    if (body.isKinematic != slot.kinematic || body.useGravity != slot.gravity || body.mass != slot.mass ||
        LayerOf(node) != slot.layer)
        slot.dirty = true;
    if (slot.dirty || !slot.inWorld)
    {
        RebuildBody(slot);
        return;
    }
    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    btRigidBody& rigid = *slot.rigid;
    if (slot.kinematic && teleport)
    {
        // The world waited while it moved: no sweep from where it was then.
        rigid.setWorldTransform(ToBullet(position, rotation));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        world->updateSingleAabb(&rigid);
        slot.fromPosition = slot.toPosition = position;
        slot.fromRotation = slot.toRotation = rotation;
    }
    else if (slot.kinematic)
    {
        slot.fromPosition = FromBullet(rigid.getWorldTransform().getOrigin());
        slot.fromRotation = FromBullet(rigid.getWorldTransform().getRotation());
        slot.toPosition = position;
        slot.toRotation = rotation;
    }
    else if (position != slot.writtenPosition || rotation != slot.writtenRotation)
    {
        // Moved by hand since the last step: jump there, keeping its speed.
        rigid.setWorldTransform(ToBullet(position, rotation));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        rigid.activate(true);
        world->updateSingleAabb(&rigid);
        slot.writtenPosition = position;
        slot.writtenRotation = rotation;
    }
}

void PhysicsCore::RebuildBody(BodySlot& slot)
{
    RigidBody& body = *slot.body;
    const Node& node = body.GetNode();

    // The body's shape: its node's solid colliders, or its triggers when it has
    // no solid ones (then it moves but bumps into nothing).
    std::vector<ColliderSlot*> solid;
    std::vector<ColliderSlot*> triggers;
    for (Collider* c : node.GetComponents<Collider>())
    {
        ColliderSlot* part = c->link_.slot;
        if (part && part->inWorld && part->owner == &slot) (part->trigger ? triggers : solid).push_back(part);
    }
    const std::vector<ColliderSlot*>& chosen = solid.empty() ? triggers : solid;
    std::vector<ShapePtr> parts;
    ShapePtr shape;
    if (chosen.empty())
        shape = std::make_shared<btEmptyShape>();
    else
    {
        auto compound = std::make_shared<btCompoundShape>(true, int(chosen.size()));
        for (ColliderSlot* part : chosen)
        {
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(part->geometry.offset)),
                                    part->shape.get());
            parts.push_back(part->shape);
        }
        shape = compound;
    }

    const bool kinematic = body.isKinematic;
    const bool modeChanged = !slot.rigid || kinematic != slot.kinematic;
    const float mass = kinematic ? 0.0f : std::max(body.mass, MinimumMass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (!kinematic && !chosen.empty()) shape->calculateLocalInertia(mass, inertia);

    RemoveFromWorld(slot);
    if (!slot.rigid)
    {
        slot.rigid = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape.get(), inertia));
        slot.rigid->setUserPointer(&slot);
        slot.rigid->setUserIndex(BodyTag);
    }
    btRigidBody& rigid = *slot.rigid;
    rigid.setCollisionShape(shape.get());
    rigid.setMassProps(mass, inertia);
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (solid.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);
    if (body.useGravity)
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
    {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }

    const Vec3 position = node.Position();
    const Quat rotation = node.Rotation();
    rigid.setWorldTransform(ToBullet(position, rotation));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    if (modeChanged)
    {
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setInterpolationLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setInterpolationAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    rigid.updateInertiaTensor();

    slot.shape = std::move(shape);
    slot.parts = std::move(parts);
    slot.kinematic = kinematic;
    slot.gravity = body.useGravity;
    slot.mass = body.mass;
    slot.layer = LayerOf(node);
    slot.solid = !solid.empty();
    slot.writtenPosition = slot.fromPosition = slot.toPosition = position;
    slot.writtenRotation = slot.fromRotation = slot.toRotation = rotation;

    world->addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rigid.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rigid.activate(true);
    slot.inWorld = true;
    slot.dirty = false;
}

// ---- the step

void PhysicsCore::Step(float dt)
{
    if (!(dt > 0.0f)) dt = 0.0f;
    accumulator += dt;
    // A hair of slack so that frames of exactly one step do not lose one to rounding.
    int steps = int(std::floor((accumulator + 1e-6f) / PhysicsWorld::FixedStep));
    if (steps > PhysicsWorld::MaxSubSteps)
    {
        steps = PhysicsWorld::MaxSubSteps;
        accumulator = 0.0f;
    }
    else
        accumulator = std::max(0.0f, accumulator - float(steps) * PhysicsWorld::FixedStep);

    if (layers.Revision() != layersRevision)
    {
        layersRevision = layers.Revision();
        Refilter();
    }
    RefreshListeners();
    // Without a dynamic body nothing can bump into anything, and the only
    // contacts left to hear are those of listeners that hear everything: then
    // the objects stay where they are and wait for a query or a later step.
    const bool dynamics = AnyDynamicBody();
    if (dynamics || hearsEverything)
    {
        SyncColliders(true);
        // Kinematic bodies were left behind while nothing simulated: they jump.
        for (std::size_t i = 0; i < bodies.size(); ++i)
            SyncBody(*bodies[i], !simulating);
    }
    simulating = dynamics;
    if (steps > 0 && dynamics)
    {
        Simulate(steps);
        counters.simulatedSteps += std::uint64_t(steps);
        if (WriteBack()) SyncColliders(false); // colliders riding on moved nodes follow them
    }
    ReportTriggerContacts(dynamics);
}

bool PhysicsCore::AnyDynamicBody() const
{
    for (const auto& b : bodies)
    {
        const RigidBody& body = *b->body;
        if (body.isKinematic) continue;
        const Node& node = body.GetNode();
        if (node.ActiveInHierarchy() && !node.IsDestroyed()) return true;
    }
    return false;
}

void PhysicsCore::Simulate(int steps)
{
    for (int i = 1; i <= steps; ++i)
    {
        // Kinematic bodies travel to their node's pose over the steps, so what
        // they push sees a steady speed.
        const float t = float(i) / float(steps);
        for (auto& b : bodies)
            if (b->inWorld && b->kinematic)
            {
                const Vec3 p = glm::mix(b->fromPosition, b->toPosition, t);
                const Quat q = glm::slerp(b->fromRotation, b->toRotation, t);
                b->rigid->setWorldTransform(ToBullet(p, q));
            }
        world->stepSimulation(PhysicsWorld::FixedStep, 0, PhysicsWorld::FixedStep);
    }
    for (auto& b : bodies)
    {
        b->fromPosition = b->toPosition;
        b->fromRotation = b->toRotation;
    }
}

bool PhysicsCore::WriteBack()
{
    bool moved = false;
    for (auto& b : bodies)
    {
        if (!b->inWorld || b->kinematic || !b->rigid->isActive()) continue;
        Node& node = b->body->GetNode();
        const btTransform& pose = b->rigid->getWorldTransform();
        node.SetPosition(FromBullet(pose.getOrigin()));
        node.SetRotation(FromBullet(pose.getRotation()));
        b->writtenPosition = node.Position();
        b->writtenRotation = node.Rotation();
        moved = true;
    }
    return moved;
}

// ---- pair rules

bool PhysicsCore::SimulationPairAllowed(const btCollisionObject& a, const btCollisionObject& b) const
{
    const BodySlot* bodyA = AsBody(&a);
    const BodySlot* bodyB = AsBody(&b);
    if (!bodyA && !bodyB) return false; // two colliders never simulate against each other
    if (bodyA && bodyB)
        return bodyA->solid && bodyB->solid && (!bodyA->kinematic || !bodyB->kinematic) &&
               layers.Collides(bodyA->layer, bodyB->layer);
    const BodySlot& body = bodyA ? *bodyA : *bodyB;
    const ColliderSlot* collider = AsCollider(bodyA ? &b : &a);
    return collider && collider->SolidStatic() && body.solid && !body.kinematic &&
           collider->attached != body.body && layers.Collides(collider->layer, body.layer);
}

bool PhysicsCore::TriggerPairAllowed(const ColliderSlot& a, const ColliderSlot& b) const
{
    if (&a == &b || !a.inWorld || !b.inWorld || !(a.trigger || b.trigger)) return false;
    // Two things that cannot move never report; parts of one body do not report each other.
    if (!a.attached && !b.attached) return false;
    if (a.attached == b.attached) return false;
    return layers.Collides(a.layer, b.layer);
}

} // namespace platform::detail
