#pragma once
// Internal to platform/physics: turns each step's touching trigger pairs into
// begin events (once per pair until it separates) and hands them to the
// receivers on both nodes.

#include <cstdint>
#include <vector>

namespace platform
{
class Collider;
}

namespace platform::detail
{

/// Two touching colliders, ordered by their serial numbers so a pair has one spelling.
struct TouchPair
{
    std::uint64_t firstSerial = 0;
    std::uint64_t secondSerial = 0;
    Collider* first = nullptr;
    Collider* second = nullptr;

    bool operator==(const TouchPair& other) const
    {
        return firstSerial == other.firstSerial && secondSerial == other.secondSerial;
    }
    bool operator<(const TouchPair& other) const
    {
        return firstSerial != other.firstSerial ? firstSerial < other.firstSerial
                                                : secondSerial < other.secondSerial;
    }
};

class TouchTracker
{
public:
    /// Takes this step's touching pairs (any order, repeats allowed); returns those that were not touching
    /// before.
    std::vector<TouchPair> Update(std::vector<TouchPair> touching);
    /// Drops every pair with this collider (it is leaving the world).
    void Forget(const Collider& collider);

private:
    std::vector<TouchPair> touching_; // sorted
};

/// Calls TriggerContact on every enabled receiver on both nodes of each pair,
/// skipping nodes that became inactive or destroyed on the way.
void DispatchTriggerContacts(const std::vector<TouchPair>& begun);

} // namespace platform::detail
