/*
 * Turns a scene's registered interface into one JSON object, sorted by kind and keyed by name.
 * UiState walks the name registry once, and each entry's kind decides both the cast applied to its
 * component and the section it lands in. Button positions come from UiCentre, and fractional
 * numbers pass through Rounded. Nothing is kept between calls, so each result reflects the scene
 * as it stands at that moment.
 */
#include "app/UiState.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiNames.h"

namespace app
{

namespace
{
using Json = nlohmann::ordered_json;
using Kind = platform::UiNames::Kind;

// Rounded to thousandths, so a line stays short and the same run prints the same numbers.
double Rounded(float v)
{
    // Widened to double first, so the result prints short: 0.1f gives 0.1 rather than
    // 0.10000000149. Halves go away from zero: 0.0625 becomes 62.5, then 63, then 0.063.
    return std::round(double(v) * 1000.0) / 1000.0;
}
} // namespace

std::optional<platform::Vec2> UiCentre(const platform::Node& node)
{
    // A node without a laid-out rectangle has no centre; callers must handle the empty result.
    const std::optional<platform::Rect> rect = platform::LaidOutRect(node);
    if (!rect) return std::nullopt;
    return rect->Center();
}

Json UiState(const platform::Scene* scene)
{
    // Made objects explicitly: a default Json is null, and an empty section would then print as
    // null instead of {}.
    Json groups = Json::object(), buttons = Json::object(), labels = Json::object(), sliders = Json::object(),
         fields = Json::object(), images = Json::object(), objects = Json::object();
    // Assignment by name means that if two entries of one kind share a name, the later one
    // replaces the earlier.
    if (scene)
        for (const platform::UiNames::Entry& e : platform::NamedUi(*scene))
        {
            const bool shown = platform::IsShown(*e.node);
            switch (e.kind)
            {
            case Kind::Group:
            {
                // The casts here are unchecked, so an entry's kind must match its component's real
                // type.
                const auto* group = static_cast<const platform::UiGroup*>(e.component);
                groups[e.name] = {{"alpha", Rounded(group->alpha)}, {"blocksInput", group->blocksInput}};
                break;
            }
            case Kind::Button:
            {
                const auto* button = static_cast<const platform::Button*>(e.component);
                // Without a centre the button is still listed, with x and y null.
                const std::optional<platform::Vec2> centre = UiCentre(*e.node);
                // A button on a closed (faded out) screen is not one a player sees to press.
                buttons[e.name] = {{"shown", platform::IsDrawn(*e.node)},
                                   {"enabled", platform::IsEnabled(*button)},
                                   {"x", centre ? Json(Rounded(centre->x)) : Json(nullptr)},
                                   {"y", centre ? Json(Rounded(centre->y)) : Json(nullptr)}};
                break;
            }
            case Kind::Label:
                labels[e.name] = static_cast<const platform::TextLabel*>(e.component)->text;
                break;
            case Kind::Slider:
            {
                const auto* slider = static_cast<const platform::Slider*>(e.component);
                sliders[e.name] = {{"value", Rounded(slider->Value())},
                                   {"interactable", platform::IsEnabled(*slider)}};
                break;
            }
            case Kind::Field:
            {
                const auto* field = static_cast<const platform::TextInput*>(e.component);
                fields[e.name] = {{"text", field->Text()},
                                  {"shown", platform::IsDrawn(*e.node)},
                                  {"enabled", platform::IsEnabled(*field)}};
                break;
            }
            case Kind::Image:
            {
                const auto* image = static_cast<const platform::UiImage*>(e.component);
                images[e.name] = {{"shown", shown},
                                  {"sprite", image->image ? Json(image->image->name) : Json(nullptr)}};
                break;
            }
            // Only the node is consulted for this kind; the component is never read.
            case Kind::Object:
                objects[e.name] = shown;
                break;
            }
        }
    return {{"groups", std::move(groups)},   {"buttons", std::move(buttons)}, {"labels", std::move(labels)},
            {"sliders", std::move(sliders)}, {"fields", std::move(fields)},   {"images", std::move(images)},
            {"objects", std::move(objects)}};
}

} // namespace app
