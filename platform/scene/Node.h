#pragma once
// A node of the scene graph: a name, an active flag, a physics layer, a local
// pose relative to its parent, its children and its components. Nodes are
// owned by their parent (the scene owns the root); refer to them by NodeRef.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/NodeRef.h"

namespace platform
{

class Scene;

class Node
{
public:
    Node(Scene& scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// Unique within its scene; never reused there.
    std::uint64_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& GetScene() const { return *scene_; }
    /// A weak handle that empties when this node is destroyed.
    NodeRef Ref()
    {
        if (!life_) life_ = std::make_shared<NodeLife>();
        return NodeRef(this, life_);
    }

    /// The node's own flag.
    bool ActiveSelf() const { return active_; }
    /// True when this node and all its ancestors are active (kept up to date as
    /// flags change and nodes move, so reading it walks nothing).
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    /// Physics layer number (0..31).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// True once Scene::Destroy has been called on it or an ancestor.
    bool IsDestroyed() const;

    /// The parent node, or nullptr for a node at the top of the scene.
    Node* Parent() const;
    std::size_t ChildCount() const { return children_.size(); }
    Node& Child(std::size_t index) const { return *children_[index]; }
    /// Index among the parent's children.
    std::size_t SiblingIndex() const;
    /// Moves this node under `parent` (nullptr means the scene's root). With
    /// `keepWorldPose` the world position, rotation and scale stay as they are.
    void SetParent(Node* parent, bool keepWorldPose = true);
    /// True when `ancestor` is this node or one of its ancestors.
    bool IsChildOf(const Node& ancestor) const;
    /// First descendant (depth first) with the given name, or nullptr.
    Node* FindDescendant(const std::string& name) const;

    // Local pose, relative to the parent.
    const Vec3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p)
    {
        localPosition_ = p;
        InvalidateWorld();
    }
    const Quat& LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q)
    {
        localRotation_ = glm::normalize(q);
        InvalidateWorld();
    }
    Vec3 LocalEuler() const { return QuatToEuler(localRotation_); }
    void SetLocalEuler(const Vec3& degrees)
    {
        localRotation_ = EulerToQuat(degrees);
        InvalidateWorld();
    }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s)
    {
        localScale_ = s;
        InvalidateWorld();
    }

    // World pose.
    Vec3 Position() const;
    void SetPosition(const Vec3& worldPosition);
    Quat Rotation() const;
    void SetRotation(const Quat& worldRotation);
    Vec3 Euler() const { return QuatToEuler(Rotation()); }
    void SetEuler(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
    /// World scale with rotation taken out (approximate under skewing parents).
    Vec3 LossyScale() const;
    /// Sets the local scale so that the world scale becomes `worldScale`.
    void SetLossyScale(const Vec3& worldScale);
    /// Local-to-world matrix, kept until this node or an ancestor moves or is re-parented.
    const Mat4& WorldMatrix() const
    {
        if (worldDirty_) UpdateWorld();
        return world_;
    }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 Forward() const { return platform::Forward(Rotation()); }
    Vec3 Up() const { return platform::Up(Rotation()); }
    Vec3 Right() const { return platform::Right(Rotation()); }

    /// Creates a component on this node; the scene calls its hooks from now on.
    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    /// First component of type T on this node, or nullptr.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                return t;
        return nullptr;
    }
    /// All components of type T on this node, in the order they were added.
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                result.push_back(t);
        return result;
    }
    /// First T on this node or its descendants (depth first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    /// Every T on this node and its descendants, depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    /// Destroys one component at the end of the frame.
    void RemoveComponent(Component& component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& child : children_)
            child->CollectInChildren(out, includeInactive);
    }
    std::unique_ptr<Node> DetachFromParent();
    /// Marks the cached world pose of this node and its descendants stale. A stale
    /// node's descendants are all stale already, so the walk stops there.
    void InvalidateWorld()
    {
        if (!worldDirty_) InvalidateSubtree();
    }
    void InvalidateSubtree();
    void UpdateWorld() const;
    /// Recomputes the cached hierarchy flag from the parent's, down the subtree.
    void UpdateActiveInHierarchy();

    Scene* scene_;
    std::uint64_t id_;
    std::string name_;
    bool active_ = true;
    bool activeInHierarchy_ = true; // active_ and every ancestor's active_
    bool destroyed_ = false;
    int layer_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    // The world pose derived from the local poses up the tree; valid while !worldDirty_.
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Made for the first handle: most nodes never get one.
    std::shared_ptr<NodeLife> life_;
};

} // namespace platform
