#pragma once
// Impact feedback on the device.

#include <vector>

namespace platform
{

enum class Impact
{
    Light,
    Medium,
    Heavy
};

const char* ImpactName(Impact impact);

class Haptics
{
public:
    virtual ~Haptics() = default;
    /// Plays one impact of the given strength.
    virtual void Play(Impact impact) = 0;
};

/// Keeps every impact asked for, in order; plays nothing.
class RecordingHaptics final : public Haptics
{
public:
    void Play(Impact impact) override { played.push_back(impact); }
    std::vector<Impact> played;
};

} // namespace platform
