#pragma once
// Owns the platform services and runs frames in their fixed order. The app
// feeds it window events and real frame times; tests feed it scripted events
// and a fixed frame time. Both go through Step.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/camera/Screen.h"
#include "platform/feedback/Analytics.h"
#include "platform/feedback/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/routine/Routines.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace platform
{

struct RuntimeConfig
{
    /// Folder of the stored settings; none keeps them in memory (tests, tools).
    std::optional<std::filesystem::path> dataDirectory;
    /// Seed of the shared random generator; none seeds it from the clock.
    std::optional<std::uint64_t> seed;
    int screenWidth = 540;
    int screenHeight = 960;
    /// Where service problems (a corrupt settings file) are reported.
    std::ostream* log = nullptr;
    /// Open the stored settings on a thread of their own, while the first scene is built (a game's
    /// start); their first use waits for them. Off: they are open, and their problems said, when the
    /// constructor returns.
    bool settingsInBackground = false;
    /// Device backends; a null or recording backend stands in for each one left empty.
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Analytics> analytics;
};

class Runtime
{
public:
    /// A frame phase supplied from above the platform layer (UI events, rendering).
    using Phase = std::function<void(Scene&)>;

    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Runs one frame covering `frameSeconds` of real time.
    void Step(float frameSeconds);

    Time& GetTime() { return time_; }
    Input& GetInput() { return input_; }
    Random& GetRandom() { return random_; }
    Settings& GetSettings() { return *settings_; }
    Tweens& GetTweens() { return tweens_; }
    Routines& GetRoutines() { return routines_; }
    PhysicsLayers& GetLayers() { return layers_; }
    Screen& GetScreen() { return screen_; }
    AudioDevice& GetAudio() { return *audio_; }
    Haptics& GetHaptics() { return *haptics_; }
    Analytics& GetAnalytics() { return *analytics_; }
    SceneManager& Scenes() { return scenes_; }
    /// Services every scene sees; add more before the first scene loads.
    Services& GetServices() { return services_; }
    /// The active scene's physics, or nullptr before the first load.
    PhysicsWorld* Physics() { return physics_.get(); }
    Scene* ActiveScene() { return scenes_.Active(); }

    /// Handles UI input before the components' per-frame work.
    void SetUiPhase(Phase phase) { uiPhase_ = std::move(phase); }
    /// Draws the frame after the tweens have moved everything.
    void SetRenderPhase(Phase phase) { renderPhase_ = std::move(phase); }

    bool QuitRequested() const { return scenes_.QuitRequested(); }

private:
    Services services_;
    Time time_;
    Input input_;
    Random random_;
    Screen screen_;
    PhysicsLayers layers_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<Analytics> analytics_;
    Tweens tweens_;
    Routines routines_;
    SceneManager scenes_;
    std::unique_ptr<PhysicsWorld> physics_;
    Phase uiPhase_;
    Phase renderPhase_;
};

} // namespace platform
