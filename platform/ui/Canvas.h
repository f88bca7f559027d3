#pragma once
// The root of a widget tree. Canvas units come from a reference resolution
// scaled to the real screen; the canvas lays its tree out, routes the pointer
// to its widgets and lists what the renderer must draw. Children are drawn
// after (in front of) their parents, in child order; the last one drawn under
// the pointer gets a press first.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Component.h"
#include "platform/scene/NodeRef.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/UiRect.h"

namespace platform
{

class Scene;
class TextInput;
class Widget;

class Canvas : public ComponentOf<Canvas>
{
public:
    /// The screen size the interface is laid out for, in canvas units.
    Vec2 referenceSize{1080.0f, 1920.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, between blends the two.
    float matchHeight = 0.0f;
    /// Scales by the smaller of the two ratios, so the whole reference size fits the screen
    /// (matchHeight is then not used): a portrait layout stays whole on a wider screen.
    bool fitInside = false;
    /// Canvases with a higher order are drawn later and get presses first.
    int sortOrder = 0;
    /// Fonts for its labels; empty uses the scene's Fonts service, else a default one of its own.
    std::shared_ptr<Fonts> fonts;

    /// Screen pixels per canvas unit.
    float Scale() const;
    /// The whole screen in canvas units.
    Vec2 Size() const;
    /// The screen less the system's insets (Screen::SafeInsets), in canvas units from the lower-left corner.
    Rect SafeArea() const;

    /// Routes this frame's pointer and typed text to the widgets (the UI phase).
    /// `pressTaken`: a canvas in front already caught this frame's press.
    /// Returns true when this canvas caught a press this frame.
    bool HandleInput(const Input& input, bool pressTaken = false);
    /// Appends the quads of its tree, back to front (the render phase).
    void BuildDrawList(UiDrawList& list);

    /// The pointer was over a widget or a blocking group at the latest UI phase.
    bool PointerOverBlockingUi() const { return pointerOverUi_; }
    /// The latest press (held now or just ended) landed on a widget or a blocking group.
    bool PressStartedOnUi() const { return pressStartedOnUi_; }
    /// Whether a press at `pixel` would land on a widget or a blocking group, by the layout the
    /// tree has now (laid out afresh, as the next UI phase lays it out); nothing is pressed.
    bool CatchesPressAt(Vec2 pixel);

    /// Text typed on the keyboard, given to the focused field at the next UI phase.
    void QueueText(std::string typed);
    /// A backspace key press, applied to the focused field at the next UI phase.
    void QueueBackspace();
    /// The text field that has the focus, or nullptr.
    TextInput* FocusedInput() const;
    /// Where `node` (below this canvas) lies in screen pixels by the layout, shown or not.
    Rect PixelRectOf(const Node& node) const;

private:
    struct Target
    {
        Rect rect;
        /// nullptr: a blocking area.
        Widget* widget = nullptr;
        bool interactable = false;
    };
    struct Hit
    {
        Widget* widget = nullptr;
        bool caught = false;
    };
    struct Mapping
    {
        Vec2 offset{0.0f};
        Vec2 scale{1.0f};
        Rect ToPixels(const Rect& r) const { return Rect{offset + r.min * scale, r.size * scale}; }
    };
    struct State
    {
        Rect rect;
        Mapping map;
        float alpha = 1.0f;
        bool interactable = true;
        bool blocking = false;
        Widget* owner = nullptr;
    };
    struct Pass
    {
        UiDrawList* draw = nullptr;
        std::vector<Target>* targets = nullptr;
        Fonts* fonts = nullptr;
        float scale = 1.0f;
    };
    struct Typed
    {
        bool backspace = false;
        std::string text;
    };

    /// Places `rect` of `node` inside `area` (the safe area for a rectangle that asks for it) and
    /// follows the node's scale in `map`.
    void Place(const Node& node, const UiRect& rect, Rect& area, Mapping& map) const;
    void Layout(Pass& pass);
    void Walk(Node& node, State state, Pass& pass, bool isRoot);
    void Draw(Node& node, const State& state, const Rect& pixels, Pass& pass);
    /// Tells the node's interface emitters where they are and lists them for drawing.
    void PlaceParticles(Node& node, const State& state, const Rect& pixels, Pass& pass);
    Hit Route(Vec2 pointer) const;
    bool BeginPress(Vec2 pointer, bool pressTaken);
    void EndPress(Vec2 pointer, bool allowClick);
    Widget* PressedWidget() const;
    void SetFocus(TextInput* input);
    Fonts& ActiveFonts();

    std::vector<Target> targets_;
    std::vector<Typed> typed_;
    bool pressing_ = false;
    NodeRef pressedNode_;
    Widget* pressed_ = nullptr;
    NodeRef focusedNode_;
    TextInput* focused_ = nullptr;
    bool pointerOverUi_ = false;
    bool pressStartedOnUi_ = false;
    std::shared_ptr<Fonts> ownFonts_;
};

// The UI pass over every active canvas of a scene, front to back for input and
// back to front for drawing. HandleUiInput fits Runtime::SetUiPhase as it is.

/// Routes the scene's Input service to its canvases.
void HandleUiInput(Scene& scene);
/// Clears `list` and fills it with the quads of every canvas.
void BuildUiDrawList(Scene& scene, UiDrawList& list);
/// Where `node` lies in screen pixels by the layout of the nearest canvas above it (shown or
/// not, as if every node were active); nothing when no canvas is above it.
std::optional<Rect> LaidOutRect(const Node& node);
/// True when the pointer was over a widget or a blocking group of any canvas:
/// the 3D board should leave such presses alone.
bool PointerOverBlockingUi(const Scene& scene);
/// True when the latest press landed on a widget or a blocking group of any canvas.
bool PressStartedOnUi(const Scene& scene);
/// True when a press at `pixel` would begin on the interface of some canvas, so the 3D board
/// would never hear of it (asked without pressing anything, by the layout as it stands now).
bool PressWouldStartOnUi(const Scene& scene, Vec2 pixel);
/// Typed text (SDL_TEXTINPUT) for the focused field of any canvas.
void QueueUiText(Scene& scene, const std::string& typed);
/// A backspace key press for the focused field of any canvas.
void QueueUiBackspace(Scene& scene);
/// True while a text field has the focus (the window may show a keyboard).
bool UiWantsText(const Scene& scene);

} // namespace platform
