/*
 * Runs component hooks from flat lists kept beside the node tree, and puts off deletion so that
 * hooks can destroy things freely. Register enters each component in the lists; Start calls
 * Created on those already there, and later ones get it as they register. RunFirstFrames must
 * precede RunFrame and RunAfterFrame, which skip components that have not started. Destroying only
 * sets flags and queues, so pointers stay valid until FlushDestroyed calls the Destroyed hooks,
 * clears the lists and frees the memory.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

namespace platform
{

// The root's constructor calls TakeNodeId while this scene is still being built, so members that
// call uses must be declared before root_.
Scene::Scene(std::string name, const Services& services)
    : name_(std::move(name)), services_(services), root_(std::make_unique<Node>(*this, "<root>"))
{
}

Scene::~Scene() { Clear(); }

Node& Scene::CreateNode(std::string name, Node* parent)
{
    Node& p = parent ? *parent : *root_;
    assert(&p.GetScene() == this);
    auto node = std::make_unique<Node>(*this, std::move(name));
    node->parent_ = &p;
    // A new node's own flag is true, so its hierarchy flag equals the parent's.
    node->activeInHierarchy_ = p.activeInHierarchy_;
    Node& ref = *node;
    p.children_.push_back(std::move(node));
    return ref;
}

Node* Scene::Find(const std::string& name) const { return root_->FindDescendant(name); }

void Scene::Register(Component& component)
{
    components_.push_back(&component);
    waiting_.push_back(&component);
    // The hooks are asked for once, here, so the per-frame passes visit only components that
    // override them. List order is registration order, and so is call order.
    const Hooks hooks = component.OverriddenHooks();
    if (Has(hooks, Hooks::Frame))
        framers_.push_back(&component);
    if (Has(hooks, Hooks::AfterFrame))
        afterFramers_.push_back(&component);
    for (auto& [type, index] : indexes_)
        index->Add(component);
    // Before Start the hook is left to Start. During Clear it is never called, and as created_
    // stays false, Destroyed is skipped too.
    if (started_ && !clearing_)
    {
        component.created_ = true;
        component.Created();
    }
}

Node& Scene::CopyTree(const Node& original, Node& parent, CloneMap& map, std::vector<Component*>& created)
{
    Node& copy = CreateNode(original.Name(), &parent);
    copy.active_ = original.active_;
    // CreateNode assumed an active node, so the flag is worked out again before the children are
    // copied and inherit it.
    copy.UpdateActiveInHierarchy();
    copy.layer_ = original.layer_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    copy.InvalidateWorld();
    map.nodes[&original] = &copy;
    for (const auto& component : original.components_)
    {
        if (component->destroyed_)
            continue;
        std::unique_ptr<Component> clone = component->Clone();
        assert(clone && "component on a template node cannot be copied");
        if (!clone)
            continue;
        clone->node_ = &copy;
        // A copy constructor carries over the original's flags as well; left set, they would make
        // the copy skip Created and FirstFrame.
        clone->created_ = clone->started_ = clone->destroyed_ = false;
        map.components[component.get()] = clone.get();
        created.push_back(clone.get());
        copy.components_.push_back(std::move(clone));
    }
    for (const auto& child : original.children_)
        if (!child->destroyed_)
            CopyTree(*child, copy, map, created);
    return copy;
}

// Works in three passes, since a component may refer to one copied after it and the map is
// complete only when the walk ends. `parent` must lie outside `original`, or the walk would reach
// the copy it is making.
Node& Scene::Instantiate(const Node& original, Node* parent)
{
    CloneMap map;
    std::vector<Component*> created;
    Node& copy = CopyTree(original, parent ? *parent : *root_, map, created);
    for (Component* c : created)
        c->RemapReferences(map);
    // Registration (and the creation hooks) wait until the whole tree is wired up.
    for (Component* c : created)
        Register(*c);
    return copy;
}

void Scene::MarkDestroyed(Node& node)
{
    node.destroyed_ = true;
    for (auto& c : node.components_)
        c->destroyed_ = true;
    for (auto& child : node.children_)
        MarkDestroyed(*child);
}

void Scene::Destroy(Node& node)
{
    assert(&node != root_.get());
    // IsDestroyed looks at ancestors too, so a node inside a doomed tree is not queued again. A
    // child destroyed before its parent does leave both in the queue, which FlushDestroyed allows
    // for.
    if (clearing_ || node.IsDestroyed())
        return;
    MarkDestroyed(node);
    pendingNodes_.push_back(&node);
}

void Scene::DestroyComponent(Component& c)
{
    if (clearing_)
        return;
    c.destroyed_ = true;
    pendingComponents_.push_back(&c);
}

bool Scene::IsLive(const Component& c) const
{
    return c.created_ && !c.destroyed_ && c.enabled && c.node_->ActiveInHierarchy();
}

void Scene::Start()
{
    if (started_)
        return;
    // Set before the loop so that components added by a Created hook get theirs from Register.
    // With three components, a fourth added by the first is created there, and the loop still ends
    // at three.
    started_ = true;
    // Hooks may add components; those are created as they are added.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Component* c = components_[i];
        if (!c->created_ && !c->destroyed_)
        {
            c->created_ = true;
            c->Created();
        }
    }
}

void Scene::RunFirstFrames()
{
    // Only components that have not had their first frame wait here; those added
    // during this pass wait for the next one. Bounds are checked again each step
    // because a hook may clear the scene.
    const std::size_t count = waiting_.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < count && i < waiting_.size(); ++i)
    {
        Component* c = waiting_[i];
        // A component that is disabled or on an inactive node stays in the list and gets its first
        // frame in the first pass that finds it live.
        if (!c->started_ && IsLive(*c))
        {
            c->started_ = true;
            anyStarted = true;
            c->FirstFrame();
        }
    }
    // Erasing waits until the loop is over so the indexes above stay right, and is skipped when
    // nothing started.
    if (anyStarted)
        std::erase_if(waiting_, [](const Component* c) { return c->started_; });
}

void Scene::RunFrame()
{
    const std::size_t count = framers_.size();
    for (std::size_t i = 0; i < count && i < framers_.size(); ++i)
    {
        Component* c = framers_[i];
        // Checked at call time, so a component destroyed, disabled or deactivated by an earlier
        // hook in this pass is skipped. One added since RunFirstFrames is not started yet and
        // waits as well.
        if (c->started_ && IsLive(*c))
            c->Frame();
    }
}

void Scene::RunAfterFrame()
{
    const std::size_t count = afterFramers_.size();
    for (std::size_t i = 0; i < count && i < afterFramers_.size(); ++i)
    {
        Component* c = afterFramers_[i];
        if (c->started_ && IsLive(*c))
            c->AfterFrame();
    }
}

namespace
{
void CollectComponents(Node& node, std::vector<Component*>& out)
{
    for (std::size_t i = 0; i < node.Components().size(); ++i)
        out.push_back(node.Components()[i].get());
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        CollectComponents(node.Child(i), out);
}
} // namespace

void Scene::FlushDestroyed()
{
    // Destroyed hooks may destroy more; keep going until nothing is pending.
    while (!pendingNodes_.empty() || !pendingComponents_.empty())
    {
        std::vector<Node*> nodes;
        // Swapping empties the shared queues, so whatever the hooks below destroy is collected for
        // the next round.
        nodes.swap(pendingNodes_);
        std::vector<Component*> loose;
        loose.swap(pendingComponents_);

        std::vector<Component*> dying;
        std::unordered_set<Component*> seen;
        const auto add = [&](Component* c) {
            // A component removed by itself and then again with its node turns up twice; the set
            // lets its Destroyed hook run once.
            if (seen.insert(c).second)
                dying.push_back(c);
        };
        for (Component* c : loose)
            add(c);
        std::vector<NodeRef> refs;
        for (Node* n : nodes)
        {
            std::vector<Component*> inTree;
            CollectComponents(*n, inTree);
            for (Component* c : inTree)
                add(c);
            refs.push_back(n->Ref());
        }
        // The hooks run before anything in this batch is freed, so dying components can still
        // reach each other and their nodes.
        for (Component* c : dying)
            if (c->created_)
                c->Destroyed();
        const auto gone = [&](Component* c) { return seen.count(c) != 0; };
        // The lists hold raw pointers, so they must let go of these components before the memory
        // is released below.
        std::erase_if(components_, gone);
        std::erase_if(waiting_, gone);
        std::erase_if(framers_, gone);
        std::erase_if(afterFramers_, gone);
        for (auto& [type, index] : indexes_)
            index->Remove(seen);
        // Loose components go before the nodes, because c->node_ is read here and may belong to a
        // tree about to be deleted.
        for (Component* c : loose)
        {
            auto& list = c->node_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        // A node may already be gone with a destroyed ancestor.
        for (const NodeRef& ref : refs)
            if (Node* n = ref.Get())
                n->DetachFromParent();
    }
}

void Scene::Clear()
{
    if (clearing_)
        return;
    // While this is set, Destroy and DestroyComponent do nothing, so hooks and destructors cannot
    // queue what is being torn down anyway.
    clearing_ = true;
    // Index loop: a Destroyed hook may still add components.
    for (std::size_t i = 0; i < components_.size(); ++i)
    {
        Component* c = components_[i];
        c->destroyed_ = true;
        if (c->created_)
            c->Destroyed();
    }
    components_.clear();
    waiting_.clear();
    framers_.clear();
    afterFramers_.clear();
    for (auto& [type, index] : indexes_)
        index->Clear();
    pendingNodes_.clear();
    pendingComponents_.clear();
    // Frees the nodes under the root after the lists are empty. The root and started_ remain, so
    // the scene can be filled again, and in a started scene new components get Created at once.
    root_->children_.clear();
    clearing_ = false;
}

} // namespace platform
