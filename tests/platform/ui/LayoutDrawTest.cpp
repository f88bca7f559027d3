/*
 * Checks canvas layout and drawing by building small scenes and reading back the quads of the
 * latest frame. The layout test runs a table of anchor, pivot, size and scale settings and
 * compares the resulting rectangle in pixels, once as drawn and once as reported by the widget.
 * The drawing test checks quad order and the group alpha that reaches nested images. Both keep
 * pointers that are filled in while the scene is being built, and use them once the UiScene
 * constructor has returned.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/ui/UiScene.h"

using namespace uitest;

namespace
{
// One row of the layout table: the canvas and rectangle settings go in, the expected pixels come
// out. With y pointing up, the first row has scale 540 / 1080 = 0.5, so its right edge is at 1080
// - 40 = 1040 units and its left edge at 840, which is pixel 420.
struct PlaceCase
{
    const char* name;
    int screenWidth;
    int screenHeight;
    // Picks the side that sets the scale: 0 takes the width, 1 the height. On 1080 × 2400 a value
    // of 1 gives 2400 / 1920 = 1.25, so the canvas is 864 units wide and the left edge lies at
    // (864 - 240) * 1.25 = 780.
    float matchHeight;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 position;
    // Added to the span between the anchors, so it may be negative. The stretched bar is 1080 - 40
    // = 1040 units wide, 520 pixels at scale 0.5.
    Vec2 size;
    Vec2 nodeScale;
    /// Expected on screen, in pixels.
    Vec2 min;
    // Size on screen after both the canvas scale and the node scale: 200 units * 0.5 * 2 = 200
    // pixels in the row with a scaled node.
    Vec2 extent;
    /// The whole reference size kept on screen (matchHeight unused).
    bool fitInside = false;
};

// Reference resolution 1080 × 1920 throughout.
// clang-format off
const PlaceCase placeCases[] = {
    {"top right, half-size screen", 540, 960, 0.0f,
     {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1}, {420, 880}, {100, 50}},
    {"top right, taller screen, width matched", 1080, 2400, 0.0f,
     {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1}, {840, 2240}, {200, 100}},
    {"top right, taller screen, height matched", 1080, 2400, 1.0f,
     {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1}, {780, 2200}, {250, 125}},
    {"bottom bar stretched across with margins", 540, 960, 0.0f,
     {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-40, 120}, {1, 1}, {10, 15}, {520, 60}},
    {"node scale grows it about its pivot", 540, 960, 0.0f,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {2, 2}, {170, 430}, {200, 100}},
    {"top right, tablet, fitted inside by its height", 768, 1024, 0.0f,
     {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1}, {640, 938.667f}, {106.667f, 53.333f}, true},
    {"top right, tall phone, fitted inside by its width", 540, 1260, 1.0f,
     {1, 1}, {1, 1}, {1, 1}, {-40, -60}, {200, 100}, {1, 1}, {420, 1180}, {100, 50}, true},
};
// clang-format on
} // namespace

TEST(UiLayout, RectanglesLandOnTheExpectedPixels)
{
    for (const PlaceCase& c : placeCases)
    {
        SCOPED_TRACE(c.name);
        UiRect* placed = nullptr;
        UiScene ui(
            [&](Scene& s, Node& canvasNode)
            {
                auto& canvas = *canvasNode.GetComponent<Canvas>();
                canvas.referenceSize = {1080, 1920};
                canvas.matchHeight = c.matchHeight;
                // Takes the smaller of the two scales. At 768 × 1024 these are 0.711 and 0.533, so
                // the canvas becomes 1440 × 1920 units and the left edge lands at (1440 - 240) *
                // 0.533 = 640.
                canvas.fitInside = c.fitInside;
                Node& node = s.CreateNode("Badge", &canvasNode);
                node.SetLocalScale({c.nodeScale.x, c.nodeScale.y, 1.0f});
                placed = &node.AddComponent<UiRect>();
                placed->anchorMin = c.anchorMin;
                placed->anchorMax = c.anchorMax;
                placed->pivot = c.pivot;
                placed->position = c.position;
                placed->size = c.size;
                node.AddComponent<UiImage>();
            },
            c.screenWidth, c.screenHeight);

        // Stops here when the count is wrong, because the next line reads the first quad.
        ASSERT_EQ(ui.drawn.quads.size(), 1u);
        const UiQuad& q = ui.drawn.quads[0];
        EXPECT_NEAR(q.position.x, c.min.x, 0.01f);
        EXPECT_NEAR(q.position.y, c.min.y, 0.01f);
        EXPECT_NEAR(q.size.x, c.extent.x, 0.01f);
        EXPECT_NEAR(q.size.y, c.extent.y, 0.01f);
        // The widget's own rectangle has to agree with the drawn quad, since the two are read from
        // different places.
        EXPECT_NEAR(placed->PixelRect().min.x, c.min.x, 0.01f);
        EXPECT_NEAR(placed->PixelRect().min.y, c.min.y, 0.01f);
    }
}

TEST(UiDraw, BackToFrontInChildOrderWithAlphaMultipliedDownTheTree)
{
    UiGroup* hidden = nullptr;
    Node* last = nullptr;
    UiScene ui(
        [&](Scene& s, Node& canvas)
        {
            // Returns the new node so that calls can nest, with one image serving as the parent of
            // the next.
            const auto image = [&](Node& parent, const char* name, Vec4 color) -> Node&
            {
                Node& n = Box(s, parent, name, {10, 10}, {100, 100});
                n.AddComponent<UiImage>().color = color;
                return n;
            };
            Node& panel = image(canvas, "Panel", {1, 0, 0, 1});
            Node& half = s.CreateNode("Half", &panel);
            half.AddComponent<UiGroup>().alpha = 0.5f;
            // An image's own alpha stays with that image. Green is drawn at 0.8 * 0.5 = 0.4, while
            // Blue below it gets 1 * 0.5 * 0.5 = 0.25 from the two groups; the 0.8 plays no part
            // in it.
            Node& green = image(half, "Green", {0, 1, 0, 0.8f});
            Node& quarter = s.CreateNode("Quarter", &green);
            quarter.AddComponent<UiGroup>().alpha = 0.5f;
            image(quarter, "Blue", {0, 0, 1, 1});
            Node& hiddenNode = s.CreateNode("Hidden", &panel);
            hidden = &hiddenNode.AddComponent<UiGroup>();
            hidden->alpha = 0.0f;
            // White is the parent of Inside White, so the group's zero alpha has to reach a
            // grandchild as well as a child.
            image(image(hiddenNode, "White", {1, 1, 1, 1}), "Inside White", {1, 1, 1, 1});
            last = &image(canvas, "Yellow", {1, 1, 0, 1});
        });

    const auto colors = [&]
    {
        std::vector<Vec4> out;
        for (const UiQuad& q : ui.drawn.quads)
            out.push_back(q.color);
        return out;
    };
    const auto near = [](std::vector<Vec4> got, std::vector<Vec4> want)
    {
        // The sizes are compared first because the loop indexes both lists with the same counter.
        if (got.size() != want.size()) return false;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (glm::any(glm::greaterThan(glm::abs(got[i] - want[i]), Vec4(1e-5f)))) return false;
        return true;
    };

    EXPECT_TRUE(near(colors(), {{1, 0, 0, 1}, {0, 1, 0, 0.4f}, {0, 0, 1, 0.25f}, {1, 1, 0, 1}}))
        << "an alpha-0 group draws nothing of its subtree";

    // Swaps what is visible: the hidden branch comes in and Yellow drops out. The two whites
    // follow Blue because Hidden is a later child of Panel than Half.
    hidden->alpha = 1.0f;
    last->SetActive(false);
    ui.Step();
    EXPECT_TRUE(
        near(colors(), {{1, 0, 0, 1}, {0, 1, 0, 0.4f}, {0, 0, 1, 0.25f}, {1, 1, 1, 1}, {1, 1, 1, 1}}));
}
