#include "platform/runtime/Runtime.h"

#include <iostream>

namespace platform
{

namespace
{
std::unique_ptr<Settings> OpenSettings(const RuntimeConfig& config)
{
    if (!config.dataDirectory) return Settings::InMemory(config.log);
    std::ostream& log = config.log ? *config.log : std::cerr;
    return config.settingsInBackground
               ? Settings::OpenInBackground(SettingsFileIn(*config.dataDirectory), log)
               : Settings::Open(SettingsFileIn(*config.dataDirectory), log);
}
} // namespace

Runtime::Runtime(RuntimeConfig config)
    : random_(config.seed ? *config.seed : Random::ClockSeed()), settings_(OpenSettings(config)),
      audio_(config.audio ? std::move(config.audio) : std::make_unique<NullAudioDevice>()),
      haptics_(config.haptics ? std::move(config.haptics) : std::make_unique<RecordingHaptics>()),
      analytics_(config.analytics ? std::move(config.analytics) : std::make_unique<RecordingAnalytics>()),
      scenes_(services_)
{
    screen_.SetSize(config.screenWidth, config.screenHeight);
    services_.Add(time_);
    services_.Add(input_);
    services_.Add(random_);
    services_.Add(screen_);
    services_.Add(layers_);
    services_.Add(*settings_);
    services_.Add(*audio_);
    services_.Add(*haptics_);
    services_.Add(*analytics_);
    services_.Add(tweens_);
    services_.Add(routines_);
    services_.Add(scenes_);

    // Leaving a scene stops everything timed without running what is still pending.
    scenes_.OnUnload(
        [this](Scene&)
        {
            tweens_.KillAll();
            routines_.StopAll();
        });
    // Each scene gets a physics world of its own; the old one goes with the old scene.
    scenes_.OnBuilt(
        [this](Scene& scene)
        {
            physics_ = std::make_unique<PhysicsWorld>(scene, layers_);
            scene.GetServices().Add(*physics_);
        });
}

Runtime::~Runtime()
{
    scenes_.UnloadActive();
    physics_.reset();
}

void Runtime::Step(float frameSeconds)
{
    time_.BeginFrame(frameSeconds);
    input_.BeginFrame();
    audio_->Advance(time_.UnscaledDeltaTime());

    if (Scene* scene = scenes_.Active())
    {
        if (physics_) physics_->Step(time_.DeltaTime());
        scene->RunFirstFrames();
        if (uiPhase_) uiPhase_(*scene);
        scene->RunFrame();
        routines_.Advance(time_.DeltaTime());
        scene->RunAfterFrame();
        tweens_.Advance(time_.DeltaTime());
        if (renderPhase_) renderPhase_(*scene);
        scene->FlushDestroyed();
    }
    else
    {
        routines_.Advance(time_.DeltaTime());
        tweens_.Advance(time_.DeltaTime());
    }
    scenes_.ApplyPendingLoad();
}

} // namespace platform
