/*
 * Keeps the scene tree's ownership, cached active flags and cached world poses in step. The local
 * pose is the stored truth: setters write it and mark the node and its descendants stale, and a
 * later world read rebuilds what it needs from the parents down. Setters that take world values
 * first convert them into the parent's space. Moving a node hands its unique_ptr from one
 * children_ list to another, and adding or removing a component is passed on to the scene, which
 * runs the hooks.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/scene/Scene.h"

namespace platform
{

namespace
{
// A parent axis scaled to zero yields a local scale of 0 here, not an infinity or NaN that would
// spread through the subtree's matrices.
float SafeDivide(float a, float b) { return std::abs(b) < 1e-12f ? 0.0f : a / b; }
} // namespace

Scene& Component::GetScene() const { return node_->GetScene(); }

Node::Node(Scene& scene, std::string name) : scene_(&scene), id_(scene.TakeNodeId()), name_(std::move(name))
{
}

Node::~Node() = default;

// The root has no parent_, so a node directly under it reports nullptr and the root stays hidden
// from callers.
Node* Node::Parent() const { return (parent_ && parent_->parent_) ? parent_ : nullptr; }

void Node::SetActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    UpdateActiveInHierarchy();
}

void Node::UpdateActiveInHierarchy()
{
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_)
        return; // the subtree below follows this node's flag, so it is right already
    activeInHierarchy_ = now;
    for (const auto& child : children_)
        child->UpdateActiveInHierarchy();
}

bool Node::IsDestroyed() const
{
    // Scene::MarkDestroyed flags the whole subtree at once; walking up also catches a node created
    // later under a destroyed parent.
    for (const Node* n = this; n; n = n->parent_)
        if (n->destroyed_)
            return true;
    return false;
}

std::size_t Node::SiblingIndex() const
{
    if (!parent_)
        return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

bool Node::IsChildOf(const Node& ancestor) const
{
    for (const Node* n = this; n; n = n->parent_)
        if (n == &ancestor)
            return true;
    return false;
}

Node* Node::FindDescendant(const std::string& name) const
{
    for (const auto& child : children_)
    {
        if (child->name_ == name)
            return child.get();
        if (Node* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

std::unique_ptr<Node> Node::DetachFromParent()
{
    assert(parent_);
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    assert(it != siblings.end());
    // Ownership passes to the caller: SetParent stores the pointer under the new parent, while
    // Scene::FlushDestroyed drops it, which deletes the node and its subtree.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void Node::SetParent(Node* parent, bool keepWorldPose)
{
    Node& newParent = parent ? *parent : scene_->Root();
    assert(&newParent.GetScene() == scene_ && "nodes cannot move between scenes");
    assert(!newParent.IsChildOf(*this) && "a node cannot become its own descendant");
    if (&newParent == parent_)
        return;
    // The world pose has to be read before the move, while parent_ still leads to the old
    // ancestors.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = LossyScale();
    std::unique_ptr<Node> self = DetachFromParent();
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    InvalidateWorld();
    UpdateActiveInHierarchy();
    if (keepWorldPose)
    {
        // Rotation goes before scale, because SetLossyScale reads the new localRotation_ to
        // measure how the parent stretches each local axis.
        SetPosition(position);
        SetRotation(rotation);
        SetLossyScale(scale);
    }
}

void Node::InvalidateSubtree()
{
    worldDirty_ = true;
    for (const auto& child : children_)
        child->InvalidateWorld();
}

void Node::UpdateWorld() const
{
    const Mat4 local = Compose(localPosition_, localRotation_, localScale_);
    if (parent_)
    {
        // WorldMatrix() has to run first: it refreshes a stale parent, including the
        // worldRotation_ that the next line reads directly.
        world_ = parent_->WorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    }
    else
    {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

Vec3 Node::Position() const
{
    if (!parent_)
        return localPosition_;
    // Uses the parent's matrix alone, so this node's own cache may stay stale. With a parent at x
    // = 10 scaled by 2, local x = 1 gives 10 + 2 * 1 = 12.
    return Vec3(parent_->WorldMatrix() * Vec4(localPosition_, 1.0f));
}

void Node::SetPosition(const Vec3& worldPosition)
{
    if (!parent_)
    {
        SetLocalPosition(worldPosition);
        return;
    }
    // The reverse of Position: for that same parent, world x = 12 becomes (12 - 10) / 2 = 1. The
    // parent's matrix must be invertible, so no ancestor may have a zero scale.
    SetLocalPosition(Vec3(glm::inverse(parent_->WorldMatrix()) * Vec4(worldPosition, 1.0f)));
}

Quat Node::Rotation() const
{
    if (!parent_) return localRotation_;
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
}

void Node::SetRotation(const Quat& worldRotation)
{
    const Quat q = glm::normalize(worldRotation);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q;
    InvalidateWorld();
}

Vec3 Node::LossyScale() const
{
    if (!parent_)
        return localScale_;
    // Take the rotation out of the world matrix and read the scale off its diagonal.
    const glm::mat3 m = glm::mat3(WorldMatrix());
    const glm::mat3 s = glm::mat3_cast(glm::inverse(Rotation())) * m;
    return Vec3(s[0][0], s[1][1], s[2][2]);
}

void Node::SetLossyScale(const Vec3& worldScale)
{
    if (!parent_)
    {
        SetLocalScale(worldScale);
        return;
    }
    // Invert LossyScale: the world scale along local axis i is localScale_i times
    // the parent's rotation-free matrix measured along that axis.
    const glm::mat3 parentM = glm::mat3_cast(glm::inverse(parent_->Rotation())) * glm::mat3(parent_->WorldMatrix());
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    // Example: the parent is scaled (2, 1, 1) and this node is turned 90 degrees about z. Its x
    // axis lies along the parent's y, so `along` is (1, 2, 1), and a world scale of (4, 4, 4)
    // needs the local scale (4, 2, 4).
    Vec3 along(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        along[axis] = glm::dot(r[axis], parentM * r[axis]);
    SetLocalScale(Vec3(SafeDivide(worldScale.x, along.x), SafeDivide(worldScale.y, along.y),
                       SafeDivide(worldScale.z, along.z)));
}

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Node::InverseTransformPoint(const Vec3& world) const
{
    return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.0f));
}

void Node::Attach(std::unique_ptr<Component> component)
{
    component->node_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Comes last because Register may call Created at once, and that hook may already use GetNode
    // or look components up on this node.
    scene_->Register(ref);
}

void Node::RemoveComponent(Component& component)
{
    assert(&component.GetNode() == this);
    // DestroyComponent queues without checking, so this test keeps a component from being queued
    // twice.
    if (component.destroyed_)
        return;
    scene_->DestroyComponent(component);
}

} // namespace platform
