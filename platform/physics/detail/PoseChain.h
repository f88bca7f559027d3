#pragma once
// Internal to platform/physics: the local poses of a node and its ancestors as
// last seen. Comparing them is much cheaper than rebuilding the node's world
// matrix, and queries do it for every collider, so unmoved nodes cost little.

#include <array>

#include "platform/math/Math.h"
#include "platform/scene/Node.h"

namespace platform::detail
{

class PoseChain
{
public:
    /// True when the node and every ancestor are where they were at the last Record.
    bool Matches(const Node& node) const
    {
        int i = 0;
        for (const Node* n = &node; n; n = n->Parent(), ++i)
        {
            if (i >= depth_) return false;
            const Link& link = links_[i];
            if (link.node != n || link.position != n->LocalPosition() ||
                link.rotation != n->LocalRotation() || link.scale != n->LocalScale())
                return false;
        }
        return i == depth_;
    }

    /// Remembers the chain; one deeper than MaxDepth never matches.
    void Record(const Node& node)
    {
        int i = 0;
        for (const Node* n = &node; n; n = n->Parent(), ++i)
        {
            if (i >= MaxDepth)
            {
                depth_ = 0;
                return;
            }
            links_[i] = Link{n, n->LocalPosition(), n->LocalRotation(), n->LocalScale()};
        }
        depth_ = i;
    }

    /// Forgets the chain, so the next Matches fails.
    void Clear() { depth_ = 0; }

private:
    static constexpr int MaxDepth = 8;
    struct Link
    {
        const Node* node;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::array<Link, MaxDepth> links_{};
    int depth_ = 0;
};

} // namespace platform::detail
