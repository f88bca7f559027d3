/*
 * Switches scenes in two steps: a request only records a name, and applying it unloads, builds and
 * starts in that order.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace platform
{

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

std::vector<std::string> SceneManager::SceneNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneManager::LoadScene(const std::string& name)
{
    if (!HasScene(name))
        return false;
    // A later request replaces an earlier one: asking for A, then B, loads only B.
    pending_ = name;
    return true;
}

void SceneManager::UnloadActive()
{
    if (!active_)
        return;
    for (auto& listener : unloadListeners_)
        listener(*active_);
    // Reset comes after Clear, so Destroyed hooks still get this scene from Active().
    active_->Clear();
    active_.reset();
}

void SceneManager::ApplyPendingLoad()
{
    if (!pending_)
        return;
    // Copied and cleared first, so a load requested by a listener or the builder stays pending for
    // the next call.
    const std::string name = *pending_;
    pending_.reset();
    UnloadActive();
    active_ = std::make_unique<Scene>(name, services_);
    for (auto& listener : builtListeners_)
        listener(*active_);
    builders_.at(name)(*active_);
    active_->Start();
}

} // namespace platform
