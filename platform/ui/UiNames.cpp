/*
 * Keeps a list of named nodes and widgets and answers whether a node is shown, drawn or open to
 * input. Every registration funnels into one entry list, which is filtered for live nodes when
 * read. Scene-wide lookups join the filtered lists of the registries, so a name search runs over
 * copies. The state checks don't use the list: they walk from a node up through its parents,
 * reading the groups on the way.
 */
#include "platform/ui/UiNames.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"

namespace platform
{

void UiNames::AddEntry(std::string name, Kind kind, Node& node, Component* component)
{
    // Names are compared across kinds, so a button and a label in one registry can't share one.
    // Other registries aren't checked; on a clash there, FindNamedUi returns the first match of
    // the kind.
    assert(std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }) &&
           "each interface name is registered once");
    entries_.push_back(Entry{std::move(name), kind, &node, component, node.Ref()});
}

void UiNames::Add(std::string name, UiGroup& group)
{
    AddEntry(std::move(name), Kind::Group, group.GetNode(), &group);
}
void UiNames::Add(std::string name, Button& button)
{
    AddEntry(std::move(name), Kind::Button, button.GetNode(), &button);
}
void UiNames::Add(std::string name, TextLabel& label)
{
    AddEntry(std::move(name), Kind::Label, label.GetNode(), &label);
}
void UiNames::Add(std::string name, Slider& slider)
{
    AddEntry(std::move(name), Kind::Slider, slider.GetNode(), &slider);
}
void UiNames::Add(std::string name, TextInput& field)
{
    AddEntry(std::move(name), Kind::Field, field.GetNode(), &field);
}
void UiNames::Add(std::string name, UiImage& image)
{
    AddEntry(std::move(name), Kind::Image, image.GetNode(), &image);
}
void UiNames::AddObject(std::string name, Node& node)
{
    // With no component stored, FindNamedUi gives nullptr for an Object whether or not the name
    // exists; look for its node through NamedUi instead.
    AddEntry(std::move(name), Kind::Object, node, nullptr);
}

std::vector<UiNames::Entry> UiNames::Entries() const
{
    std::vector<Entry> live;
    // The life reference is tested first, because the plain node pointer may only be followed
    // while the node exists.
    for (const Entry& e : entries_)
        if (e.life.IsAlive() && !e.node->IsDestroyed()) live.push_back(e);
    return live;
}

void UiNames::RemapReferences(const CloneMap& map)
{
    for (Entry& e : entries_)
    {
        e.node = map.Map(e.node);
        e.component = map.Map(e.component);
        // Taken from the mapped node, so it must follow the remapping above; otherwise the entry
        // would track the source's lifetime.
        e.life = e.node->Ref();
    }
}

std::vector<UiNames::Entry> NamedUi(const Scene& scene)
{
    std::vector<UiNames::Entry> all;
    for (const UiNames* names : scene.FindAll<UiNames>(true))
    {
        std::vector<UiNames::Entry> entries = names->Entries();
        all.insert(all.end(), entries.begin(), entries.end());
    }
    return all;
}

Component* FindNamedUi(const Scene& scene, UiNames::Kind kind, const std::string& name)
{
    for (const UiNames::Entry& e : NamedUi(scene))
        if (e.kind == kind && e.name == name) return e.component;
    return nullptr;
}

bool IsShown(const Node& node)
{
    return node.ActiveInHierarchy() && !node.IsDestroyed();
}

bool IsDrawn(const Node& node)
{
    if (!IsShown(node)) return false;
    // Up to the canvas that draws it: a screen faded out to nothing, or a canvas switched off, shows
    // nothing below it. A canvas further up draws nothing of another canvas's tree.
    for (const Node* n = &node; n; n = n->Parent())
    {
        for (const UiGroup* group : n->GetComponents<UiGroup>())
            if (group->enabled && group->alpha <= 0.0f) return false;
        // Tested after this node's groups, so a faded group on the canvas node itself still hides
        // what is below.
        if (const Canvas* canvas = n->GetComponent<Canvas>()) return canvas->enabled;
    }
    return true;
}

bool IsEnabled(const Widget& widget)
{
    if (!widget.enabled || !widget.interactable) return false;
    // Unlike IsDrawn, this climbs past canvases to the root.
    for (const Node* n = &widget.GetNode(); n; n = n->Parent())
        for (const UiGroup* group : n->GetComponents<UiGroup>())
            if (group->enabled && !group->interactable) return false;
    return true;
}

float GroupAlpha(const Node& node)
{
    float alpha = 1.0f;
    // Half-faded groups compound: 0.5 inside 0.5 gives 0.25. An alpha of 1.5 counts as 1.
    for (const Node* n = &node; n; n = n->Parent())
        for (const UiGroup* group : n->GetComponents<UiGroup>())
            if (group->enabled) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    return alpha;
}

bool TypeInto(TextInput& field, const std::string& text)
{
    if (!IsDrawn(field.GetNode()) || !IsEnabled(field)) return false;
    field.SetText(text);
    return true;
}

} // namespace platform
