#pragma once
// A scene owns a tree of nodes and runs their components' lifecycle hooks.
// Destruction is deferred to the end of the frame so no pass ever walks a
// list that is being changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Services.h"

namespace platform
{

namespace detail
{
/// The components of one type, kept in the order they were added.
struct ComponentIndex
{
    virtual ~ComponentIndex() = default;
    virtual void Add(Component& component) = 0;
    virtual void Remove(const std::unordered_set<Component*>& gone) = 0;
    virtual void Clear() = 0;
};

template <class T> struct ComponentIndexOf final : ComponentIndex
{
    std::vector<T*> items;
    std::vector<Component*> owners;

    void Add(Component& component) override
    {
        if (auto* t = dynamic_cast<T*>(&component))
        {
            items.push_back(t);
            owners.push_back(&component);
        }
    }
    void Remove(const std::unordered_set<Component*>& gone) override
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!gone.count(owners[i]))
            {
                items[kept] = items[i];
                owners[kept++] = owners[i];
            }
        items.resize(kept);
        owners.resize(kept);
    }
    void Clear() override
    {
        items.clear();
        owners.clear();
    }
};
} // namespace detail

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
    /// Every component of type T in the scene, in the order they were added: a list made on
    /// first use and kept up to date as components come and go, so no walk and no cast per
    /// call. It holds inactive and disabled components too, and destroyed ones until the end
    /// of the frame; do not add components while walking it.
    template <class T> const std::vector<T*>& Listed() const { return Index<T>().items; }
    /// Every component of type T in the scene, in the order they were added.
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const
    {
        std::vector<T*> result;
        const auto& index = Index<T>();
        for (std::size_t i = 0; i < index.items.size(); ++i)
            if (IsFound(*index.owners[i], includeInactive)) result.push_back(index.items[i]);
        return result;
    }
    template <class T> T* FindFirst(bool includeInactive = false) const
    {
        const auto& index = Index<T>();
        for (std::size_t i = 0; i < index.items.size(); ++i)
            if (IsFound(*index.owners[i], includeInactive)) return index.items[i];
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
    /// Whether Clear is under way (its Destroyed hooks are running).
    bool IsClearing() const { return clearing_; }

private:
    friend class Node;
    template <class T> const detail::ComponentIndexOf<T>& Index() const
    {
        auto& index = indexes_[std::type_index(typeid(T))];
        if (!index)
        {
            // Whether a component is a T depends on its own type alone: that is asked once per type.
            auto made = std::make_unique<detail::ComponentIndexOf<T>>();
            std::unordered_map<const std::type_info*, bool> isT;
            for (Component* c : components_)
            {
                const auto [known, added] = isT.try_emplace(&typeid(*c), false);
                if (added) known->second = dynamic_cast<T*>(c) != nullptr;
                if (known->second) made->Add(*c);
            }
            index = std::move(made);
        }
        return static_cast<const detail::ComponentIndexOf<T>&>(*index);
    }
    static bool IsFound(const Component& c, bool includeInactive)
    {
        return !c.destroyed_ && (includeInactive || c.GetNode().ActiveInHierarchy());
    }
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
    // Subsets of components_, in the same order: those still waiting for their
    // first frame, and those that override Frame or AfterFrame.
    std::vector<Component*> waiting_;
    std::vector<Component*> framers_;
    std::vector<Component*> afterFramers_;
    mutable std::unordered_map<std::type_index, std::unique_ptr<detail::ComponentIndex>> indexes_;
    std::vector<Node*> pendingNodes_;
    std::vector<Component*> pendingComponents_;
    bool started_ = false;
    bool clearing_ = false;
};

} // namespace platform
