#pragma once
// A weak handle to a node: it reads as empty once the node is destroyed, so
// tweens and routines can hold nodes without owning them.

#include <memory>

namespace platform
{

class Node;

/// Shared by a node and its handles; destroyed with the node.
struct NodeLife
{
};

class NodeRef
{
public:
    NodeRef() = default;
    NodeRef(Node* node, const std::shared_ptr<NodeLife>& life) : node_(node), life_(life) {}

    /// The node, or nullptr once it is gone.
    Node* Get() const { return life_.expired() ? nullptr : node_; }
    bool IsAlive() const { return !life_.expired(); }
    explicit operator bool() const { return IsAlive(); }
    Node* operator->() const { return Get(); }
    bool operator==(const NodeRef& other) const { return Get() == other.Get(); }

private:
    Node* node_ = nullptr;
    std::weak_ptr<NodeLife> life_;
};

} // namespace platform
