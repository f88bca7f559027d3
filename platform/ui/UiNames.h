#pragma once
// The names an interface's widgets are known by outside the game: the
// automation mode reports them in its state and taps buttons by them. A
// screen's builder registers each widget once, in one line, under the name
// its controller gives it ("startButton", "previews[0].Text"). The registry
// is a component (usually on the canvas node), so it lives and goes with its
// screen; a scene may hold several.

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/NodeRef.h"

namespace platform
{

class Button;
class Node;
class Scene;
class Slider;
class TextInput;
class TextLabel;
class UiGroup;
class UiImage;
class Widget;

class UiNames : public ComponentOf<UiNames>
{
public:
    enum class Kind
    {
        Group,
        Button,
        Label,
        Slider,
        Field,
        Image,
        /// Any node that is shown or hidden.
        Object
    };

    struct Entry
    {
        std::string name;
        Kind kind = Kind::Object;
        Node* node = nullptr;
        Component* component = nullptr;
        NodeRef life;
    };

    void Add(std::string name, UiGroup& group);
    void Add(std::string name, Button& button);
    void Add(std::string name, TextLabel& label);
    void Add(std::string name, Slider& slider);
    void Add(std::string name, TextInput& field);
    void Add(std::string name, UiImage& image);
    /// A node that is only shown or hidden (a mark, a plate, a screw of a loading bar).
    void AddObject(std::string name, Node& node);

    /// The entries whose nodes still exist, in the order they were added.
    std::vector<Entry> Entries() const;

    void RemapReferences(const CloneMap& map) override;

private:
    void AddEntry(std::string name, Kind kind, Node& node, Component* component);
    std::vector<Entry> entries_;
};

/// Every named entry of the scene's registries, in the order the registries were made.
std::vector<UiNames::Entry> NamedUi(const Scene& scene);
/// The first live entry of `kind` called `name` in the scene, or nullptr.
Component* FindNamedUi(const Scene& scene, UiNames::Kind kind, const std::string& name);

/// The node and all its parents are active.
bool IsShown(const Node& node);
/// Shown, and on screen: up to the canvas that draws it, that canvas is on and no group at or above
/// the node is faded out to nothing (alpha 0), as a closed screen is.
bool IsDrawn(const Node& node);
/// The widget would take a press: it, its component and every group above it let it.
bool IsEnabled(const Widget& widget);
/// The product of the alphas of the groups at and above `node`.
float GroupAlpha(const Node& node);
/// Replaces the field's whole text as a player's typing would: only a field that is shown and
/// takes input changes (its change listeners hear of it). False when it took nothing.
bool TypeInto(TextInput& field, const std::string& text);

} // namespace platform
