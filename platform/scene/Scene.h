#pragma once
// A scene owns a tree of nodes and runs their components' lifecycle hooks.
// Destruction is deferred to the end of the frame so no pass ever walks a
// list that is being changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Services.h"

namespace platform
{

class Scene
{
public:
    Scene(std::string name, const Services& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    /// Services of the runtime plus those of this scene (its physics world).
    Services& GetServices() { return services_; }
    template <class T> T& Get() const { return services_.Get<T>(); }
    template <class T> T* Find() const { return services_.Find<T>(); }

    /// A new node at the top of the scene, or under `parent`.
    Node& CreateNode(std::string name, Node* parent = nullptr);
    /// A copy of `original` with its descendants and components, under `parent`
    /// (the top of the scene when nullptr), with the original's local pose and active flags.
    Node& Instantiate(const Node& original, Node* parent = nullptr);
    /// Marks `node` and its descendants destroyed; they go at the end of the frame.
    void Destroy(Node& node);

    /// Nodes at the top of the scene.
    std::size_t RootCount() const { return root_->ChildCount(); }
    Node& RootNode(std::size_t index) const { return root_->Child(index); }
    /// The hidden node every top-level node hangs under.
    Node& Root() const { return *root_; }
    /// First node with this name anywhere in the scene (depth first), or nullptr.
    Node* Find(const std::string& name) const;
    /// Every component of type T in the scene, in the order they were added.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const
    {
        std::vector<T*> result;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c);
                t && !c->destroyed_ && (includeInactive || c->GetNode().ActiveInHierarchy()))
                result.push_back(t);
        return result;
    }
    template <class T> T* FindFirst(bool includeInactive = false) const
    {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c);
                t && !c->destroyed_ && (includeInactive || c->GetNode().ActiveInHierarchy()))
                return t;
        return nullptr;
    }

    /// Runs the creation hooks of everything built so far; from now on new
    /// components get theirs when they are added.
    void Start();
    bool IsStarted() const { return started_; }

    // Frame phases, called by the runtime in its fixed order.
    void RunFirstFrames();
    void RunFrame();
    void RunAfterFrame();
    /// Removes what was destroyed during the frame, calling their Destroyed hooks.
    void FlushDestroyed();
    /// Destroys everything (scene unload): every component gets Destroyed.
    void Clear();

private:
    friend class Node;
    void Register(Component& component);
    void MarkDestroyed(Node& node);
    bool IsLive(const Component& c) const;
    void DestroyComponent(Component& c);
    Node& CopyTree(const Node& original, Node& parent, CloneMap& map, std::vector<Component*>& created);
    /// The next node id of this scene, counted from 1 (the hidden root).
    std::uint64_t TakeNodeId() { return ++lastNodeId_; }

    std::string name_;
    Services services_;
    std::uint64_t lastNodeId_ = 0; // before root_, which takes the first id
    std::unique_ptr<Node> root_;
    std::vector<Component*> components_; // creation order
    std::vector<Node*> pendingNodes_;
    std::vector<Component*> pendingComponents_;
    bool started_ = false;
    bool clearing_ = false;
};

} // namespace platform
