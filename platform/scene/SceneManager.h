#pragma once
// Scenes by name: builders are registered once, a load request takes effect
// at the end of the frame, and listeners hear about every unload (the tween
// and routine services stop everything there).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Scene.h"

namespace platform
{

class SceneManager
{
public:
    using Builder = std::function<void(Scene&)>;
    using Listener = std::function<void(Scene&)>;

    explicit SceneManager(Services& services) : services_(services) {}

    /// Registers the builder of the scene called `name`.
    void Register(const std::string& name, Builder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    /// Names of every registered scene, sorted.
    std::vector<std::string> SceneNames() const;

    /// Asks for the scene to be loaded at the end of this frame. False (and
    /// nothing changes) when no scene has that name.
    bool LoadScene(const std::string& name);
    /// The scene a load is pending for, if any.
    const std::optional<std::string>& PendingScene() const { return pending_; }
    /// Carries out a pending load: unloads the active scene, builds and starts the new one.
    void ApplyPendingLoad();

    /// The active scene, or nullptr before the first load.
    Scene* Active() const { return active_.get(); }
    /// Name of the active scene ("" before the first load).
    std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }

    /// Called just before a scene is torn down.
    void OnUnload(Listener listener) { unloadListeners_.push_back(std::move(listener)); }
    /// Called when a new scene exists, before its builder runs (to add per-scene services).
    void OnBuilt(Listener listener) { builtListeners_.push_back(std::move(listener)); }
    /// Tears the active scene down (at exit).
    void UnloadActive();

    /// Asks the app to stop after this frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

private:
    Services& services_;
    std::unordered_map<std::string, Builder> builders_;
    std::unique_ptr<Scene> active_;
    std::optional<std::string> pending_;
    std::vector<Listener> unloadListeners_;
    std::vector<Listener> builtListeners_;
    bool quitRequested_ = false;
};

} // namespace platform
