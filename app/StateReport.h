#pragma once
// The state line of the automation mode: the scene, the clock, the running
// level's board, the stored settings, and the sounds, impacts and analytics
// events since the previous line.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Runtime.h"

namespace boltworks
{
class BoltManager;
class SlotBoxView;
} // namespace boltworks

namespace app
{

/// The pixel a tap on `bolt` presses: its collider's centre seen by the main camera.
std::optional<platform::Vec2> BoltTapPoint(const boltworks::BoltManager& bolt,
                                           const platform::Screen& screen);
/// The pixel a tap on `box` presses: its collider's centre seen by the main camera.
std::optional<platform::Vec2> BoxTapPoint(const boltworks::SlotBoxView& box, const platform::Screen& screen);

class StateReport
{
public:
    /// Listens to `runtime`'s scene loads; it must outlive the runtime's scenes.
    explicit StateReport(platform::Runtime& runtime);
    StateReport(const StateReport&) = delete;
    StateReport& operator=(const StateReport&) = delete;

    /// After every frame: hooks the sound managers of a scene that was just built.
    void AfterFrame();
    /// The state now; what it lists as happened since the last call is then forgotten.
    nlohmann::ordered_json Take();

private:
    nlohmann::ordered_json Level() const;
    nlohmann::ordered_json Prefs() const;

    platform::Runtime& runtime_;
    bool sceneBuilt_ = false;
    std::vector<std::string> sounds_;
    std::size_t impactsSeen_ = 0;
    std::size_t eventsSeen_ = 0;
};

} // namespace app
