// The names the automation mode knows the interface by: registered widgets,
// whether they are shown and would take a press, and where they lie even
// while hidden.

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiNames.h"
#include "tests/platform/ui/UiScene.h"

using namespace uitest;

namespace
{
// Pointers into the scene that Screen() builds. They belong to the scene, so they are valid only
// while its nodes live.
struct Named
{
    Button* button = nullptr;
    UiGroup* screen = nullptr;
    Node* panel = nullptr;
    Node* rays = nullptr;
};

// Returns the build function for the shared test scene. It captures `named` by reference and the
// scene registration keeps a copy of it, so the Named object is declared before the UiScene and
// outlives it.
UiScene::Build Screen(Named& named)
{
    return [&named](Scene& s, Node& canvas)
    {
        auto& names = canvas.AddComponent<UiNames>();
        Node& screen = Box(s, canvas, "Screen", {0, 0}, {540, 960});
        named.screen = &screen.AddComponent<UiGroup>();
        names.Add("screen", *named.screen);
        // A panel scaled to half about its centre, holding the button.
        named.panel = &Box(s, screen, "Panel", {70, 280}, {400, 400});
        named.panel->SetLocalScale({0.5f, 0.5f, 1.0f});
        // Its corner is 100 units into a panel drawn at half size, so it sits 50 pixels from the
        // panel's corner and measures 100 × 50 pixels.
        Node& button = Box(s, *named.panel, "Button", {100, 100}, {200, 100});
        named.button = &button.AddComponent<Button>();
        names.Add("startButton", *named.button);
        names.Add("startText", s.CreateNode("Text", &button).AddComponent<TextLabel>());
        // A child of the canvas and not of the screen, so the screen's group has no effect on it.
        named.rays = &Box(s, canvas, "Rays", {170, 50}, {200, 200});
        names.Add("rays", named.rays->AddComponent<UiImage>());
        // Registers a bare node that carries no widget at all.
        names.AddObject("plate", s.CreateNode("Plate", &canvas));
    };
}

TEST(UiNames, ListsWhatWasRegisteredAndFindsItByKindAndName)
{
    Named named;
    UiScene ui(Screen(named));
    std::vector<std::string> order;
    for (const UiNames::Entry& e : NamedUi(ui.GetScene()))
        order.push_back(e.name);
    // Entries come back in the order they were added, whatever their kind or their place in the
    // tree.
    EXPECT_EQ(order, (std::vector<std::string>{"screen", "startButton", "startText", "rays", "plate"}));
    EXPECT_EQ(FindNamedUi(ui.GetScene(), UiNames::Kind::Button, "startButton"), named.button);
    EXPECT_EQ(FindNamedUi(ui.GetScene(), UiNames::Kind::Label, "startButton"), nullptr) << "kinds stay apart";
    EXPECT_EQ(FindNamedUi(ui.GetScene(), UiNames::Kind::Button, "nothing"), nullptr);

    // A frame runs between the destruction and the count, after which four of the five entries are
    // left.
    ui.GetScene().Destroy(*ui.GetScene().Find("Plate"));
    ui.Step();
    EXPECT_EQ(NamedUi(ui.GetScene()).size(), 4u) << "a destroyed object drops out";
}

TEST(UiNames, ShownEnabledAndFadedFollowTheNodesAndGroupsAbove)
{
    Named named;
    UiScene ui(Screen(named));
    EXPECT_TRUE(IsShown(named.button->GetNode()));
    EXPECT_TRUE(IsEnabled(*named.button));
    named.screen->alpha = 0.5f;
    // The screen's group is the only one above the button, so its alpha is the whole product.
    EXPECT_FLOAT_EQ(GroupAlpha(named.button->GetNode()), 0.5f);
    named.screen->SetTakesInput(false);
    EXPECT_FALSE(IsEnabled(*named.button)) << "a group that lets presses through switches its widgets off";
    // SetTakesInput(false) also clears blocksInput, which is how presses get through the group.
    EXPECT_FALSE(named.screen->blocksInput);
    named.screen->SetTakesInput(true);
    // The button's own switch is tested with the group taking input again, so that each cause is
    // seen alone.
    named.button->interactable = false;
    EXPECT_FALSE(IsEnabled(*named.button));
    named.button->interactable = true;
    named.panel->SetActive(false);
    EXPECT_FALSE(IsShown(named.button->GetNode()));
    EXPECT_TRUE(IsEnabled(*named.button)) << "hidden is reported apart from enabled";
}

// Drawn asks for more than shown: active nodes, an enabled canvas, and a fade above zero counted
// from the enabled groups up to the nearest canvas. The table changes these conditions around one
// and the same button.
TEST(UiNames, DrawnMeansShownOnAnOpenScreenOfACanvasThatIsOn)
{
    struct Case
    {
        const char* what;
        float screenAlpha;
        bool groupEnabled;
        bool canvasOn;
        bool nestedCanvas; // the panel is a canvas of its own, which the screen's fade does not reach
        bool drawn;
    };
    // An alpha of 0.01 already counts as drawn, and a group at 0 hides nothing once it is
    // disabled. With a nested canvas the walk upwards stops at the panel, so the closed screen
    // above is not seen.
    const Case cases[] = {
        {"an open screen", 1.0f, true, true, false, true},
        {"a screen fading in", 0.01f, true, true, false, true},
        {"a closed screen", 0.0f, true, true, false, false},
        {"a fade that is switched off", 0.0f, false, true, false, true},
        {"a canvas switched off", 1.0f, true, false, false, false},
        {"a canvas of its own under a closed screen", 0.0f, true, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Named named;
        UiScene ui(Screen(named));
        named.screen->alpha = c.screenAlpha;
        named.screen->enabled = c.groupEnabled;
        ui.GetScene().Find("Canvas")->GetComponent<Canvas>()->enabled = c.canvasOn;
        if (c.nestedCanvas) named.panel->AddComponent<Canvas>();
        // No frame is stepped after the switches are set, so IsDrawn has to answer from the
        // components as they stand and not from the last draw list.
        EXPECT_EQ(IsDrawn(named.button->GetNode()), c.drawn);
        EXPECT_TRUE(IsShown(named.button->GetNode())) << "its switches alone are all on";
    }
    Named named;
    UiScene ui(Screen(named));
    named.panel->SetActive(false);
    EXPECT_FALSE(IsDrawn(named.button->GetNode())) << "a node switched off is drawn nowhere";
}

TEST(UiNames, AHiddenWidgetStillHasItsPlaceOnScreen)
{
    Named named;
    UiScene ui(Screen(named));
    // The panel spans 70..470 x 280..680, scaled by half about its pivot, the lower-left corner.
    const Rect shown = named.button->PixelRect();
    // The button's corner is (100, 100) in the panel, so it lands at 70 + 100 / 2 = 120 across and
    // 280 + 100 / 2 = 330 up.
    EXPECT_FLOAT_EQ(shown.min.x, 120.0f);
    EXPECT_FLOAT_EQ(shown.min.y, 330.0f);
    EXPECT_FLOAT_EQ(shown.size.x, 100.0f);
    named.panel->SetActive(false);
    // Runs a frame with the panel off, so a place left over from the last visible frame is not
    // what makes the test pass.
    ui.Step();
    const std::optional<Rect> laidOut = LaidOutRect(named.button->GetNode());
    // The result is optional, and the lines below dereference it.
    ASSERT_TRUE(laidOut);
    EXPECT_EQ(laidOut->min, shown.min);
    EXPECT_EQ(laidOut->size, shown.size);
    EXPECT_FALSE(LaidOutRect(*ui.GetScene().Find("Canvas"))) << "nothing lays out the canvas itself";
}

TEST(UiNames, TypingReplacesTheTextOfAFieldAPlayerCouldTypeInto)
{
    TextInput* field = nullptr;
    UiGroup* group = nullptr;
    UiScene ui(
        [&](Scene& s, Node& canvas)
        {
            Node& panel = Box(s, canvas, "Panel", {0, 0}, {540, 960});
            group = &panel.AddComponent<UiGroup>();
            field = &Box(s, panel, "Field", {20, 20}, {300, 80}).AddComponent<TextInput>();
            field->maxLength = 6;
        });
    std::vector<std::string> heard;
    field->onChanged.Add([&](const std::string& text) { heard.push_back(text); });
    // Reports success even though the text is cut: eight characters are offered and six fit.
    EXPECT_TRUE(TypeInto(*field, "letmein!"));
    EXPECT_EQ(field->Text(), "letmei") << "as far as the field's length allows";
    group->SetTakesInput(false);
    EXPECT_FALSE(TypeInto(*field, "other"));
    group->SetTakesInput(true);
    field->GetNode().SetActive(false);
    EXPECT_FALSE(TypeInto(*field, "other"));
    // The accepted text is reported once as a whole, not letter by letter, and the two refused
    // calls report nothing.
    EXPECT_EQ(heard, std::vector<std::string>{"letmei"});
}

TEST(UiNames, AnImageIsDrawnTurnedByItsNodesRotation)
{
    Named named;
    UiScene ui(Screen(named));
    named.rays->SetLocalEuler({0.0f, 0.0f, 30.0f});
    ui.Step();
    // The rays hold the one UiImage in this scene; the button, the label without text and the bare
    // nodes add no quads.
    ASSERT_EQ(ui.drawn.quads.size(), 1u);
    EXPECT_NEAR(ui.drawn.quads[0].rotation, 30.0f, 1e-3f);
}

} // namespace
