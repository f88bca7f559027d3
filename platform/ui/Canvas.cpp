/*
 * Lays out, hit-tests and draws trees of interface nodes. Each pass walks the tree from the
 * canvas's node, and what its Pass holds decides what is collected: press targets for input, or
 * quads and particles for drawing. Input lays the tree out first, then settles the press and the
 * focus, then hands over queued text, because a press can move the focus. The pressed widget and
 * the focused field outlive a frame, so they are looked up again on their node before use. The
 * functions at the end run this over a scene's enabled canvases, front to back for input and back
 * to front for drawing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Widget.h"

namespace platform
{

namespace
{
template <class T> T* Enabled(const Node& node)
{
    T* c = node.GetComponent<T>();
    return c && c->enabled ? c : nullptr;
}

/// Active canvases of the scene, back to front.
std::vector<Canvas*> Canvases(const Scene& scene)
{
    std::vector<Canvas*> canvases = scene.FindAll<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !c->enabled; });
    // The sort is stable, so canvases of equal order keep the order the scene lists them in. Input
    // goes through this list backwards, so the later of two equals is asked first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}
} // namespace

// For a 1080x1920 reference on a 2160x1920 screen the logarithms are 1 and 0: matchHeight 0 gives
// 2, matchHeight 1 gives 1, 0.5 gives about 1.41, and fitInside gives 1.
float Canvas::Scale() const
{
    const Screen* screen = GetScene().Find<Screen>();
    const Vec2 pixels = screen ? screen->Size() : referenceSize;
    // A reference side of zero or less has no usable ratio or logarithm.
    if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return 1.0f;
    // Blending the ratios' logarithms keeps a half-way match symmetric: twice as
    // wide and half as tall scales by 1.
    const float byWidth = std::log2(pixels.x / referenceSize.x);
    const float byHeight = std::log2(pixels.y / referenceSize.y);
    if (fitInside) return std::exp2(std::min(byWidth, byHeight));
    return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(matchHeight, 0.0f, 1.0f));
}

// The side that is matched comes out at its reference length and the other follows the screen:
// 2160x1920 pixels at scale 2 are 1080x960 units.
Vec2 Canvas::Size() const
{
    const Screen* screen = GetScene().Find<Screen>();
    const Vec2 pixels = screen ? screen->Size() : referenceSize;
    return pixels / Scale();
}

Rect Canvas::SafeArea() const
{
    const Screen* screen = GetScene().Find<Screen>();
    const Vec2 size = Size();
    if (!screen) return Rect{Vec2(0.0f), size};
    const ScreenInsets& insets = screen->SafeInsets();
    const float scale = Scale();
    const Vec2 min = Vec2(insets.left, insets.bottom) / scale;
    const Vec2 max = size - Vec2(insets.right, insets.top) / scale;
    // Insets that together exceed the screen leave an empty area, not one of negative size.
    return Rect{min, glm::max(max - min, Vec2(0.0f))};
}

void Canvas::Place(const Node& node, const UiRect& rect, Rect& area, Mapping& map) const
{
    if (rect.safeArea) area = SafeArea();
    const Rect placed = rect.Place(area);
    // The node's scale shrinks or grows the rectangle and its subtree about the pivot.
    const Vec2 k(node.LocalScale().x, node.LocalScale().y);
    const Vec2 pivot = placed.min + placed.size * rect.pivot;
    // Keeps the pivot where it was on screen. With a map scale of 2, a pivot at 100 and k of 0.5,
    // the offset grows by 2 * 100 * 0.5 = 100 and the scale becomes 1, so the pivot still lands on
    // pixel 200. The offset must change first, as it needs the scale from before this node.
    map.offset += map.scale * pivot * (Vec2(1.0f) - k);
    map.scale *= k;
    area = placed;
}

// Repeats the placing that Walk does, but for one branch and without looking at whether nodes are
// active. For the canvas's own node the chain is empty and the result is the whole screen.
Rect Canvas::PixelRectOf(const Node& node) const
{
    std::vector<const Node*> chain;
    for (const Node* n = &node; n && n != &GetNode(); n = n->Parent())
        chain.push_back(n);
    Rect area{Vec2(0.0f), Size()};
    Mapping map{Vec2(0.0f), Vec2(Scale())};
    // The chain was gathered from the node upwards, but each rectangle is placed inside its
    // parent's, so it is run through from the top down.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const UiRect* rect = (*it)->GetComponent<UiRect>(); rect && rect->enabled)
            Place(**it, *rect, area, map);
    return map.ToPixels(area);
}

void Canvas::Layout(Pass& pass)
{
    pass.scale = Scale();
    State root;
    root.rect = Rect{Vec2(0.0f), Size()};
    root.map = Mapping{Vec2(0.0f), Vec2(pass.scale)};
    Walk(GetNode(), root, pass, true);
}

// The state comes by value: what a node changes in it reaches its children but not its siblings.
void Canvas::Walk(Node& node, State state, Pass& pass, bool isRoot)
{
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // A canvas further down is a tree of its own, handled on its own.
    if (!isRoot && node.GetComponent<Canvas>()) return;

    std::vector<Widget*> widgets = node.GetComponents<Widget>();
    std::erase_if(widgets, [](const Widget* w) { return !w->enabled; });
    // Runs before the node's UiRect and UiGroup are read, so changes a widget makes to them count
    // in this same pass.
    for (Widget* w : widgets)
        w->BeforeLayout();

    // The canvas's own node always covers the whole screen, so a UiRect on it is not used. Below
    // it, a node without an enabled UiRect takes over its parent's area.
    UiRect* rect = isRoot ? nullptr : Enabled<UiRect>(node);
    if (rect)
    {
        Place(node, *rect, state.rect, state.map);
        rect->pixelRect_ = state.map.ToPixels(state.rect);
    }
    if (const UiGroup* group = Enabled<UiGroup>(node))
    {
        // Groups add up on the way down: alpha 0.5 inside alpha 0.5 shows at 0.25, a child group
        // cannot switch interaction back on, and blocking, once set, holds for the whole subtree.
        state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        state.interactable = state.interactable && group->interactable;
        state.blocking = state.blocking || group->blocksInput;
    }
    const Rect pixels = state.map.ToPixels(state.rect);

    for (Widget* w : widgets)
    {
        w->pixelRect_ = pixels;
        w->liveInteractable_ = state.interactable && w->interactable;
    }
    if (pass.targets)
    {
        // Goes in before the node's widgets. Route reads the list backwards, so the widgets are
        // tried first and the blocking area catches what they let through.
        if (state.blocking) pass.targets->push_back(Target{pixels, nullptr, false});
        for (Widget* w : widgets)
            pass.targets->push_back(Target{pixels, w, w->liveInteractable_});
        // Parts of a widget (a handle, an icon) catch presses for it.
        if (widgets.empty() && state.owner && rect)
            pass.targets->push_back(Target{pixels, state.owner, state.owner->liveInteractable_});
    }
    // Set after this node's targets are listed, so it counts for the nodes below. With several
    // widgets on a node, the last is also the one Route tries first.
    if (!widgets.empty()) state.owner = widgets.back();

    // At alpha 0 nothing is drawn, yet the node was still laid out and its targets still catch
    // presses.
    if (pass.draw && state.alpha > 0.0f) Draw(node, state, pixels, pass);
    PlaceParticles(node, state, pixels, pass);

    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Walk(node.Child(i), state, pass, false);
}

void Canvas::Draw(Node& node, const State& state, const Rect& pixels, Pass& pass)
{
    if (const UiImage* image = Enabled<UiImage>(node))
    {
        Vec4 color = image->color;
        color.a *= state.alpha;
        // The corner radius follows the smaller of the two scales when a node is stretched
        // unevenly.
        if (color.a > 0.0f)
            pass.draw->quads.push_back(
                UiQuad{pixels.min, pixels.size, color,
                       image->cornerRadius * std::min(state.map.scale.x, state.map.scale.y), image->image,
                       node.LocalRotation() == Quat(1.0f, 0.0f, 0.0f, 0.0f) ? 0.0f : node.LocalEuler().z});
    }
    if (TextLabel* label = Enabled<TextLabel>(node))
    {
        Vec4 color = label->color;
        color.a *= state.alpha;
        if (color.a <= 0.0f || label->fontSize <= 0.0f) return;
        // Drawn at the canvas scale; a node's own scale (a pop tween) stretches the
        // image rather than drawing the text again every frame.
        const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize * pass.scale)));
        // The width the text may take at the size it is rendered, before the node's own scale.
        // With a canvas scale of 2 and a node scale of 0.5, a 300 pixel wide rectangle allows 600
        // pixels of text, which the size below halves to 300 again. A horizontal scale of zero
        // skips the fitting, and with it a division by zero.
        const int fitWidth =
            label->shrinkToFit && state.map.scale.x > 0.0f
                ? std::max(1, static_cast<int>(pixels.size.x * pass.scale / state.map.scale.x))
                : 0;
        const ImagePtr& text = label->Render(*pass.fonts, pixelSize, fitWidth);
        if (!text) return;
        const Vec2 size = Vec2(float(text->width), float(text->height)) * (state.map.scale / pass.scale);
        // Starts at the lower-left corner, which serves left and bottom alignment. Text 100 wide
        // in a rectangle 300 wide moves by 100 for centre and 200 for right; text wider than the
        // rectangle sticks out equally on both sides when centred.
        Vec2 at = pixels.min;
        if (label->align == TextAlign::Center)
            at.x += (pixels.size.x - size.x) * 0.5f;
        else if (label->align == TextAlign::Right)
            at.x += pixels.size.x - size.x;
        if (label->vertical == TextLabel::Vertical::Middle)
            at.y += (pixels.size.y - size.y) * 0.5f;
        else if (label->vertical == TextLabel::Vertical::Top)
            at.y += pixels.size.y - size.y;
        // The shadow goes into the list ahead of the text so that it lies behind it. Both
        // positions are rounded to whole pixels, which keeps the glyphs from being smeared between
        // two.
        if (label->shadowColor.a > 0.0f)
        {
            Vec4 shadow = label->shadowColor;
            shadow.a *= state.alpha;
            const Vec2 offset = label->shadowOffset * state.map.scale;
            pass.draw->quads.push_back(UiQuad{glm::round(at + offset), size, shadow, 0.0f, text});
        }
        pass.draw->quads.push_back(UiQuad{glm::round(at), size, color, 0.0f, text});
    }
}

// Emitters are positioned in input passes and at alpha 0 too; listing them for drawing needs a
// draw list and a visible alpha.
void Canvas::PlaceParticles(Node& node, const State& state, const Rect& pixels, Pass& pass)
{
    for (ParticleSystem* emitter : node.GetComponents<ParticleSystem>())
    {
        if (!emitter->enabled || emitter->Def().layer != ParticleLayer::Interface) continue;
        emitter->PlaceInInterface(pixels.Center(), pass.scale, state.map.scale);
        // Over what its node drew, under its children and what follows.
        if (pass.draw && state.alpha > 0.0f)
            pass.draw->particles.push_back(UiParticles{pass.draw->quads.size(), emitter, state.alpha});
    }
}

// A switched-off button inside a blocking group shows the three outcomes: the button is passed
// over, then the group's area returns caught with no widget. Without the group, and with nothing
// behind, the press is not caught.
Canvas::Hit Canvas::Route(Vec2 pointer) const
{
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    {
        if (!it->rect.Contains(pointer)) continue;
        if (!it->widget) return Hit{nullptr, true};
        if (it->interactable) return Hit{it->widget, true};
        // A widget that is switched off lets the press fall through.
    }
    return Hit{};
}

bool Canvas::HandleInput(const Input& input, bool pressTaken)
{
    targets_.clear();
    Pass pass;
    pass.targets = &targets_;
    Layout(pass);

    const Vec2 pointer = input.PointerPosition();
    const bool down = input.GetRawPointerDown(0);
    const bool up = input.GetRawPointerUp(0);
    bool caught = false;
    // A release belongs to the press already open, so it is handled before a new one. When up and
    // down fall in one frame with the pointer still held, the old press ends here and the new one
    // stays open.
    if (up && pressing_) EndPress(pointer, true);
    if (down)
    {
        caught = BeginPress(pointer, pressTaken);
        // Down and up within one frame: a quick tap.
        if (up && !input.GetRawPointer(0)) EndPress(pointer, true);
    }
    else if (pressing_)
    {
        // A widget switched off during the press gets no more drags, though the press stays open
        // until the release.
        if (Widget* w = PressedWidget(); w && w->liveInteractable_) w->Dragged(pointer);
    }
    pointerOverUi_ = Route(pointer).caught;

    // Looked up after the press was handled, so text typed in the frame of a tap goes to the field
    // just tapped.
    TextInput* field = FocusedInput();
    for (const Typed& t : typed_)
    {
        if (!field || !field->liveInteractable_) break;
        if (t.backspace)
            field->Backspace();
        else
            field->InsertText(t.text);
    }
    // Emptied even when no field took the text; otherwise old typing would turn up in the next
    // field to get the focus.
    typed_.clear();
    return caught;
}

// Replaces the target list but leaves the press and the focus alone. HandleInput builds its own
// list, so nothing needs restoring.
bool Canvas::CatchesPressAt(Vec2 pixel)
{
    targets_.clear();
    Pass pass;
    pass.targets = &targets_;
    Layout(pass);
    return Route(pixel).caught;
}

bool Canvas::BeginPress(Vec2 pointer, bool pressTaken)
{
    // A new press while one is open means its release was not seen: the old widget gets its
    // onPointerUp but no click.
    if (pressing_) EndPress(pointer, false);
    pressing_ = true;
    // A press taken by a canvas in front still passes through here with an empty hit, which clears
    // this canvas's focus and its pressStartedOnUi_.
    const Hit hit = pressTaken ? Hit{} : Route(pointer);
    pressStartedOnUi_ = hit.caught;
    // Gives nullptr for other widgets and for no widget, so pressing anywhere but on a text field
    // drops the focus.
    SetFocus(dynamic_cast<TextInput*>(hit.widget));
    if (Widget* w = hit.widget)
    {
        pressed_ = w;
        pressedNode_ = w->GetNode().Ref();
        w->pressed_ = true;
        w->onPointerDown.Invoke();
        w->Pressed(pointer);
    }
    return hit.caught;
}

void Canvas::EndPress(Vec2 pointer, bool allowClick)
{
    pressing_ = false;
    Widget* w = PressedWidget();
    // The press is forgotten before the handlers below run, so they find the canvas with no press
    // open.
    pressed_ = nullptr;
    pressedNode_ = NodeRef();
    if (!w) return;
    w->pressed_ = false;
    // Decided before onPointerUp, whose handlers may change the widget. Route names the owning
    // widget for its parts, so releasing over a button's icon still clicks the button.
    const bool click = allowClick && Route(pointer).widget == w;
    w->onPointerUp.Invoke();
    if (click) w->Clicked();
}

// The stored pointer is compared with the widgets the node has now and is not followed itself, so
// a widget removed during the press gives nullptr.
Widget* Canvas::PressedWidget() const
{
    const Node* node = pressedNode_.Get();
    if (!node) return nullptr;
    for (Widget* w : node->GetComponents<Widget>())
        if (w == pressed_) return w;
    return nullptr;
}

// Checked against the node's present components like the pressed widget. A hidden or disabled
// field does not count as focused.
TextInput* Canvas::FocusedInput() const
{
    const Node* node = focusedNode_.Get();
    if (!node || !node->ActiveInHierarchy()) return nullptr;
    for (TextInput* t : node->GetComponents<TextInput>())
        if (t == focused_ && t->enabled) return t;
    return nullptr;
}

void Canvas::SetFocus(TextInput* input)
{
    TextInput* current = FocusedInput();
    if (current == input) return;
    if (current) current->focused_ = false;
    focused_ = input;
    focusedNode_ = input ? input->GetNode().Ref() : NodeRef();
    if (input) input->focused_ = true;
}

void Canvas::QueueText(std::string typed)
{
    // Text and backspaces share one queue so that they are applied in the order they were typed.
    typed_.push_back(Typed{false, std::move(typed)});
}

void Canvas::QueueBackspace()
{
    typed_.push_back(Typed{true, {}});
}

Fonts& Canvas::ActiveFonts()
{
    if (fonts) return *fonts;
    if (Fonts* shared = GetScene().Find<Fonts>()) return *shared;
    // Made when first needed and then kept, so later frames draw with the same Fonts.
    if (!ownFonts_) ownFonts_ = std::make_shared<Fonts>();
    return *ownFonts_;
}

// Collects no targets, so those of the latest input pass stay as they were. The list is added to,
// not cleared, which lets several canvases share it.
void Canvas::BuildDrawList(UiDrawList& list)
{
    Pass pass;
    pass.draw = &list;
    pass.fonts = &ActiveFonts();
    Layout(pass);
}

void HandleUiInput(Scene& scene)
{
    Input& input = scene.Get<Input>();
    const std::vector<Canvas*> canvases = Canvases(scene);
    bool taken = false;
    // HandleInput stands left of the || so that it runs for each canvas even after one took the
    // press: those behind still have to end presses, drop their focus and use up typed text.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        taken = (*it)->HandleInput(input, taken) || taken;
    // A press that began on the interface stays the interface's until it ends: the game
    // behind never hears of it.
    const bool pressing = input.GetRawPointer(0) || input.GetRawPointerUp(0);
    input.SetPointerCaptured(pressing && std::any_of(canvases.begin(), canvases.end(),
                                                     [](const Canvas* c) { return c->PressStartedOnUi(); }));
}

void BuildUiDrawList(Scene& scene, UiDrawList& list)
{
    list.Clear();
    for (Canvas* canvas : Canvases(scene))
        canvas->BuildDrawList(list);
}

std::optional<Rect> LaidOutRect(const Node& node)
{
    // Starts at the parent, so a canvas nested in another is measured by the outer one.
    for (const Node* n = node.Parent(); n; n = n->Parent())
        if (const Canvas* canvas = n->GetComponent<Canvas>()) return canvas->PixelRectOf(node);
    return std::nullopt;
}

// Reads what the latest HandleInput stored; nothing is laid out again.
bool PointerOverBlockingUi(const Scene& scene)
{
    const std::vector<Canvas*> canvases = Canvases(scene);
    return std::any_of(canvases.begin(), canvases.end(),
                       [](const Canvas* c) { return c->PointerOverBlockingUi(); });
}

bool PressStartedOnUi(const Scene& scene)
{
    const std::vector<Canvas*> canvases = Canvases(scene);
    return std::any_of(canvases.begin(), canvases.end(),
                       [](const Canvas* c) { return c->PressStartedOnUi(); });
}

bool PressWouldStartOnUi(const Scene& scene, Vec2 pixel)
{
    const std::vector<Canvas*> canvases = Canvases(scene);
    // Each canvas asked lays out its tree afresh, and the search stops at the first that would
    // catch the press.
    return std::any_of(canvases.begin(), canvases.end(),
                       [pixel](Canvas* c) { return c->CatchesPressAt(pixel); });
}

void QueueUiText(Scene& scene, const std::string& typed)
{
    // Each canvas gets a copy; one without a focused field discards it at its next HandleInput.
    for (Canvas* canvas : Canvases(scene))
        canvas->QueueText(typed);
}

void QueueUiBackspace(Scene& scene)
{
    for (Canvas* canvas : Canvases(scene))
        canvas->QueueBackspace();
}

bool UiWantsText(const Scene& scene)
{
    const std::vector<Canvas*> canvases = Canvases(scene);
    return std::any_of(canvases.begin(), canvases.end(),
                       [](const Canvas* c) { return c->FocusedInput() != nullptr; });
}

} // namespace platform
