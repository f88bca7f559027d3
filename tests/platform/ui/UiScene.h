#pragma once
// A running scene with one canvas, wired as the app wires it (UI phase and
// render phase), stepped one frame per input event.

#include <functional>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace uitest
{

using namespace platform;

class UiScene
{
public:
    /// Builds the widgets under the canvas node (its reference size starts as the screen's: 1 unit = 1
    /// pixel).
    using Build = std::function<void(Scene&, Node& canvas)>;
    static constexpr float Frame = 1.0f / 60.0f;

    explicit UiScene(Build build, int width = 540, int height = 960) : runtime(Config(width, height))
    {
        runtime.SetUiPhase(HandleUiInput);
        runtime.SetRenderPhase([this](Scene& s) { BuildUiDrawList(s, drawn); });
        runtime.Scenes().Register("UI",
                                  [build](Scene& s)
                                  {
                                      Node& node = s.CreateNode("Canvas");
                                      node.AddComponent<Canvas>().referenceSize = s.Get<Screen>().Size();
                                      build(s, node);
                                  });
        runtime.Scenes().LoadScene("UI");
        runtime.Step(Frame);
        runtime.Step(Frame);
    }

    Runtime runtime;
    /// What the latest frame asked the renderer to draw.
    UiDrawList drawn;

    Scene& GetScene() { return *runtime.ActiveScene(); }
    void Step() { runtime.Step(Frame); }
    void Send(const InputEvent& e)
    {
        runtime.GetInput().Queue(e);
        runtime.Step(Frame);
    }
    void Press(Vec2 p) { Send(InputEvent::PointerDown(0, p)); }
    void Move(Vec2 p) { Send(InputEvent::PointerMove(p)); }
    void Release(Vec2 p) { Send(InputEvent::PointerUp(0, p)); }
    void Tap(Vec2 p)
    {
        Press(p);
        Release(p);
    }

private:
    static RuntimeConfig Config(int width, int height)
    {
        RuntimeConfig config;
        config.seed = 1;
        config.screenWidth = width;
        config.screenHeight = height;
        return config;
    }
};

/// A node under `parent` whose rectangle has its lower-left corner at `corner` (parent units).
inline Node& Box(Scene& s, Node& parent, const std::string& name, Vec2 corner, Vec2 size)
{
    Node& node = s.CreateNode(name, &parent);
    auto& rect = node.AddComponent<UiRect>();
    rect.AnchorTo({0.0f, 0.0f});
    rect.position = corner;
    rect.size = size;
    return node;
}

} // namespace uitest
