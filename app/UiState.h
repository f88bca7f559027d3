#pragma once
// The `ui` part of a state line: the active scene's named interface, by the
// names its builders registered (platform/ui/UiNames.h).

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"

namespace platform
{
class Node;
class Scene;
} // namespace platform

namespace app
{

/// `groups`, `buttons`, `labels`, `sliders`, `fields`, `images` and `objects` of the scene (empty for none).
nlohmann::ordered_json UiState(const platform::Scene* scene);

/// The screen pixel at the centre of a node of the interface, as a tap would press it.
std::optional<platform::Vec2> UiCentre(const platform::Node& node);

} // namespace app
