#pragma once
// One pooled spark effect, lent to a blocked screw while it shakes.

namespace platform
{
class Node;
}

namespace boltworks
{

struct Spark
{
    platform::Node* Effect = nullptr;
    bool IsBusy = false;
};

} // namespace boltworks
