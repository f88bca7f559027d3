#pragma once
// What the three tutorials share. A tutorial sits on the level's tutorial
// object, which the level's opening shows when the level goes live, so its
// first frame is the level's first live frame. Each runs at most once per
// install: its stored flag is 1 once it has started, and then it hides itself.
// While it waits for the player it holds the board (LockHolder::Tutorial).

#include <string>
#include <string_view>

#include "core/LevelManager.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/settings/Settings.h"

namespace boltworks
{

class Tutorial : public platform::Component
{
public:
    /// The component's name, as the automation state reports it.
    virtual std::string_view Name() const = 0;
    /// From its set-up (with its flag still 0) until its last step.
    bool IsRunning() const { return running; }

protected:
    /// The stored flag `key`: false (and the object hidden) when it is 1 already; else it becomes 1 now.
    bool Begin(const std::string& key);
    /// The tutorial's last step has come.
    void Finish() { running = false; }
    /// Pulses `node`'s scale between what it is and `scale`, back and forth for ever.
    void Pulse(platform::Node& node, float scale, float seconds);
    /// Lays `node`'s rectangle over the screen point `pixel` (origin bottom-left).
    static void PlaceOverPixel(platform::Node& node, platform::Vec2 pixel);
    platform::Settings& Store() const;

private:
    bool running = false;
};

} // namespace boltworks
