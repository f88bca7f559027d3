#pragma once
// Impact feedback through the device's rumble: the first haptic device that can
// rumble (a phone's vibrator), else the first game controller that can. With
// neither, impacts do nothing.

#include <memory>
#include <string>

#include "platform/feedback/Haptics.h"

namespace platform
{

class SdlHaptics final : public Haptics
{
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(Impact impact) override;
    /// Whether a device that can rumble was found.
    bool HasRumble() const;
    /// The rumbling device's name; empty without one.
    std::string DeviceName() const;

private:
    struct Device;
    std::unique_ptr<Device> device_;
};

/// How strongly (0 to 1) and how long an impact rumbles.
struct Rumble
{
    float strength;
    unsigned milliseconds;
};
Rumble RumbleFor(Impact impact);

/// The device's rumble, or an impact that does nothing when there is none.
std::unique_ptr<Haptics> OpenHaptics();

} // namespace platform
