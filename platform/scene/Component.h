#pragma once
// Behaviour attached to a node. The scene calls the lifecycle hooks in a fixed
// order each frame (see Runtime); a component only overrides what it needs.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace platform
{

class Node;
class Scene;
class Collider;

/// Maps originals to their copies while a template node is copied, so copied
/// components can point at the copy's own nodes and components.
struct CloneMap
{
    std::unordered_map<const Node*, Node*> nodes;
    std::unordered_map<const class Component*, class Component*> components;

    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    template <class T> T* Map(T* original) const
    {
        if (!original)
            return nullptr;
        if constexpr (std::is_base_of_v<Node, T>)
        {
            auto it = nodes.find(original);
            return it == nodes.end() ? original : static_cast<T*>(it->second);
        }
        else
        {
            auto it = components.find(original);
            return it == components.end() ? original : static_cast<T*>(it->second);
        }
    }
};

/// Which per-frame hooks a component type overrides, so the scene calls each
/// hook only on the components that have it.
enum class Hooks : std::uint8_t
{
    None = 0,
    Frame = 1,
    AfterFrame = 2,
    All = Frame | AfterFrame,
};
constexpr Hooks operator|(Hooks a, Hooks b)
{
    return static_cast<Hooks>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool Has(Hooks set, Hooks hook)
{
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(hook)) != 0;
}

class Component
{
public:
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The node this component sits on.
    Node& GetNode() const { return *node_; }
    /// The scene of that node.
    Scene& GetScene() const;

    /// A disabled component gets no per-frame hooks and no trigger contacts.
    bool enabled = true;

    /// Called once when the component exists in a running scene (fields already set).
    virtual void Created() {}
    /// Called once before the component's first per-frame call.
    virtual void FirstFrame() {}
    /// Called every frame while its node is active.
    virtual void Frame() {}
    /// Called every frame after all components' Frame.
    virtual void AfterFrame() {}
    /// Called once when a trigger contact between this node and `other` begins.
    virtual void TriggerContact(Collider& other) { (void)other; }
    /// Called once when the component or its node is destroyed, or its scene unloads.
    virtual void Destroyed() {}

    /// The per-frame hooks this component overrides. A component that does not
    /// derive through ComponentOf gets every hook called.
    virtual Hooks OverriddenHooks() const { return Hooks::All; }

    /// A copy of this component for a copy of its node; nullptr when it cannot be copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    /// After a copy: point references into the copied tree at the copies.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }

    bool HasStarted() const { return started_; }
    /// True once the component or its node was destroyed; it goes at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

/// Base for concrete components: gives them copying through their copy
/// constructor. `Base` is Component or a component class deriving from it.
template <class T, class Base = Component> class ComponentOf : public Base
{
public:
    /// Read off T's members at compile time: a hook T (or a base) overrides has a
    /// member pointer of T's or that base's class, not Component's. A class derived
    /// from T without its own ComponentOf may override more, so it gets every hook.
    Hooks OverriddenHooks() const override
    {
        if (typeid(*this) != typeid(T))
            return Hooks::All;
        Hooks hooks = Hooks::None;
        if constexpr (!std::is_same_v<decltype(&T::Frame), void (Component::*)()>)
            hooks = hooks | Hooks::Frame;
        if constexpr (!std::is_same_v<decltype(&T::AfterFrame), void (Component::*)()>)
            hooks = hooks | Hooks::AfterFrame;
        return hooks;
    }
    std::unique_ptr<Component> Clone() const override
    {
        if constexpr (std::is_copy_constructible_v<T>)
            return std::make_unique<T>(static_cast<const T&>(*this));
        else
            return nullptr;
    }
};

} // namespace platform
