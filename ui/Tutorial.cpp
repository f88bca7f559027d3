/*
 * Holds the steps tutorials share: claiming the stored flag, pulsing a node and laying a node over
 * a screen point. `Begin` has to come first, and a caller goes on with its set-up only if it
 * returns true.
 */
#include "ui/Tutorial.h"

#include "meta/SaveExtension.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace boltworks
{

platform::Settings& Tutorial::Store() const
{
    return GetScene().Get<platform::Settings>();
}

bool Tutorial::Begin(const std::string& key)
{
    if (SaveExtension::GetSave(Store(), key) == 1)
    {
        GetNode().SetActive(false);
        return false;
    }
    // Stored at once: a tutorial left half-way never comes back.
    SaveExtension::SetSave(Store(), key, 1);
    running = true;
    return true;
}

void Tutorial::Pulse(platform::Node& node, float scale, float seconds)
{
    platform::TweenOptions pulse;
    // The pulse never ends by itself; the caller stops it by killing the node's tweens.
    pulse.loops = platform::Endless;
    pulse.loopMode = platform::LoopMode::BackAndForth;
    GetScene().Get<platform::Tweens>().ScaleTo(node, platform::Vec3(scale), seconds, pulse);
}

void Tutorial::PlaceOverPixel(platform::Node& node, platform::Vec2 pixel)
{
    auto* rect = node.GetComponent<platform::UiRect>();
    const std::optional<platform::Vec2> at =
        node.Parent() ? platform::PixelInCanvas(pixel, *node.Parent()) : std::nullopt;
    if (!rect || !at) return;
    // With both anchors at the middle, the position counts from the parent's centre. Nothing is
    // touched unless the point could be converted.
    rect->anchorMin = rect->anchorMax = platform::Vec2(0.5f);
    rect->position = *at;
}

} // namespace boltworks
