/*
 * Checks text labels, the font lookup and the numbered text format. The label tests build a
 * LabelScene, change a field, step one frame and look at the first quad; comparing image pointers
 * shows whether the text was drawn anew or reused. Tests that need real glyphs skip themselves
 * when the font file is absent. The remaining ones cover a missing font, the environment override
 * and placeholder filling, and do without the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/ui/Format.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/ui/UiScene.h"

using namespace uitest;

namespace
{
// Serves both as the font for the drawing tests and as the path expected from
// Fonts::DefaultPath().
const std::filesystem::path DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// One label filling a 540 × 100 strip at the bottom; `pixelsPerUnit` from the screen size.
struct LabelScene
{
    explicit LabelScene(std::shared_ptr<Fonts> fonts, int pixelsPerUnit = 1)
        : ui(
              [&](Scene& s, Node& canvasNode)
              {
                  auto& canvas = *canvasNode.GetComponent<Canvas>();
                  // Replaces the reference size UiScene starts with. The screen is this size times
                  // `pixelsPerUnit`, so a value of 2 gives 1080 × 1920 pixels for the same 540 ×
                  // 960 units.
                  canvas.referenceSize = {540, 960};
                  canvas.fonts = fonts;
                  label = &Box(s, canvasNode, "Label", {0, 0}, {540, 100}).AddComponent<TextLabel>();
                  label->text = "1";
              },
              540 * pixelsPerUnit, 960 * pixelsPerUnit)
    {
    }
    // Must stay declared before `ui`. Members are initialised in this order, and building `ui`
    // assigns the pointer; the other way round, the nullptr here would wipe it afterwards.
    TextLabel* label = nullptr;
    UiScene ui;

    // Uses at(), so a frame that drew nothing throws instead of reading past the end.
    const UiQuad& Quad() const { return ui.drawn.quads.at(0); }
};
} // namespace

TEST(UiText, ALabelDrawsItsTextOnlyWhenItChanges)
{
    if (!std::filesystem::exists(DejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    LabelScene scene(std::make_shared<Fonts>(DejaVu));
    ASSERT_EQ(scene.ui.drawn.quads.size(), 1u);
    const ImagePtr one = scene.Quad().image;
    ASSERT_TRUE(one);
    // Four bytes per pixel with no padding between rows, which the alpha scan below relies on.
    EXPECT_EQ(one->rgba.size(), std::size_t(one->width) * one->height * 4);
    EXPECT_GT(one->height, 32 * 0.9);
    bool inked = false;
    // Starts at 3 and moves by 4 to visit just the alpha bytes. One pixel more than half opaque is
    // enough to count as ink.
    for (std::size_t k = 3; k < one->rgba.size(); k += 4)
        inked = inked || one->rgba[k] > 128;
    EXPECT_TRUE(inked) << "the glyph is in the image";

    scene.label->text = "12/30";
    scene.ui.Step();
    const ImagePtr counter = scene.Quad().image;
    // Five characters against one, so the image has to be well over three times as wide. The
    // height stays equal because it comes from the font size and not from the characters.
    EXPECT_GT(counter->width, 3 * one->width);
    EXPECT_EQ(counter->height, one->height);

    scene.label->color = {1, 0, 0, 0.5f};
    scene.ui.Step();
    // Compares pointers, not pixels: the colour travels in the quad and the image is left alone.
    EXPECT_EQ(scene.Quad().image, counter) << "a new colour tints the same image";
    EXPECT_EQ(scene.Quad().color, Vec4(1, 0, 0, 0.5f));

    scene.label->fontSize = 64.0f;
    scene.ui.Step();
    // Doubling the font size from 32 doubles the height, with two pixels allowed for rounding.
    EXPECT_NEAR(scene.Quad().image->height, 2.0 * counter->height, 2.0);

    // Drawn at the screen's resolution, so a screen twice as dense gets a text twice as big in pixels.
    LabelScene dense(std::make_shared<Fonts>(DejaVu), 2);
    EXPECT_NEAR(dense.Quad().image->height, 2.0 * one->height, 2.0);
    EXPECT_NEAR(dense.Quad().size.y, 2.0 * one->height, 2.0);

    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right})
    {
        scene.label->align = align;
        scene.label->vertical = TextLabel::Vertical::Top;
        scene.ui.Step();
        const UiQuad& q = scene.Quad();
        // The strip is 540 pixels wide here, one per unit, so the free space 540 - width goes to
        // the right, to the left or half to each side.
        const float expectedX = align == TextAlign::Left    ? 0.0f
                                : align == TextAlign::Right ? 540.0f - q.size.x
                                                            : (540.0f - q.size.x) / 2;
        EXPECT_NEAR(q.position.x, expectedX, 0.5f);
        // Top alignment puts the upper edge of the text at the upper edge of the strip, y = 100.
        EXPECT_NEAR(q.position.y + q.size.y, 100.0f, 0.5f);
    }
}

TEST(UiText, AShrinkingLabelKeepsALongTextInsideItsRectangle)
{
    if (!std::filesystem::exists(DejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    for (const int density : {1, 3})
    {
        SCOPED_TRACE(density);
        LabelScene scene(std::make_shared<Fonts>(DejaVu), density);
        // The label's width in pixels: 540 at density 1 and 1620 at density 3.
        const float width = 540.0f * density;
        scene.label->fontSize = 72.0f;
        scene.label->text = "LEVEL 7";
        scene.ui.Step();
        // A copy, so it still holds the old size after the next frame rebuilds the draw list.
        const Vec2 plain = scene.Quad().size;
        scene.label->shrinkToFit = true;
        scene.ui.Step();
        EXPECT_EQ(scene.Quad().size, plain) << "a text that fits keeps its size";
        const float shortHeight = plain.y;

        scene.label->text = "COTTAGE WITH A GARDEN, SECOND TRY";
        scene.ui.Step();
        const ImagePtr shrunk = scene.Quad().image;
        EXPECT_LE(scene.Quad().size.x, width);
        // With the check before it, this pins the width between 85 and 100 percent of the strip,
        // 459 to 540 pixels at density 1. Shrinking too far fails as well as shrinking too little.
        EXPECT_GT(scene.Quad().size.x, 0.85f * width) << "no smaller than it needs to be";
        EXPECT_LT(scene.Quad().size.y, shortHeight);
        scene.ui.Step();
        // The same pointer after another frame shows that the fitted size is not searched for
        // again while nothing changes.
        EXPECT_EQ(scene.Quad().image, shrunk) << "drawn once, not again every frame";

        scene.label->shrinkToFit = false;
        scene.ui.Step();
        EXPECT_GT(scene.Quad().size.x, width) << "without it the text runs over";
    }
}

TEST(UiText, WithoutAFontLabelsDrawNothingAndSaySoOnce)
{
    std::ostringstream log;
    auto fonts = std::make_shared<Fonts>("/nowhere/Missing.ttf", &log);
    LabelScene scene(fonts);
    Scene& s = scene.ui.GetScene();
    Node& canvas = *s.Find("Canvas");
    // Added to a scene that has already run two frames with the first label, so a second label and
    // two more frames all have a chance to repeat the message.
    Box(s, canvas, "Second", {0, 200}, {100, 100}).AddComponent<TextLabel>().text = "LEVEL 3";
    Box(s, canvas, "Panel", {0, 400}, {100, 100}).AddComponent<UiImage>();
    scene.ui.Step();
    scene.ui.Step();

    ASSERT_EQ(scene.ui.drawn.quads.size(), 1u) << "only the panel";
    // The panel's UiImage was given no picture, so its quad carries a null image. That tells it
    // apart from a label's quad.
    EXPECT_FALSE(scene.ui.drawn.quads[0].image);
    const std::string said = log.str();
    EXPECT_NE(said.find("/nowhere/Missing.ttf"), std::string::npos) << said;
    // The first newline must be the last character. An empty log would pass this too, as both
    // sides would be npos, so the check for the path above has to come first.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

TEST(UiText, DefaultFontCanBeOverriddenFromTheEnvironment)
{
    const char* before = std::getenv("BOLTWORKS_FONT");
    // Copied at once, because the string getenv returns may be overwritten by the setenv and
    // unsetenv calls below. After them `before` only tells whether the variable existed.
    const std::string saved = before ? before : "";
    unsetenv("BOLTWORKS_FONT");
    EXPECT_EQ(Fonts::DefaultPath(), DejaVu);
    setenv("BOLTWORKS_FONT", "/opt/fonts/Round.ttf", 1);
    EXPECT_EQ(Fonts::DefaultPath(), "/opt/fonts/Round.ttf");
    // An unset variable has to be unset again; storing an empty string would leave it defined for
    // later tests in this process.
    if (before)
        setenv("BOLTWORKS_FONT", saved.c_str(), 1);
    else
        unsetenv("BOLTWORKS_FONT");
}

TEST(UiText, FormatFillsNumberedPlaces)
{
    struct Case
    {
        std::string got;
        std::string want;
    };
    // Places are looked up by number, so they can be swapped or repeated. One without a matching
    // argument, such as {2} with a single argument, stays in the text as written, and so do {z}
    // and a lone brace.
    const Case cases[] = {
        {FormatText("LEVEL {0}", 12), "LEVEL 12"},
        {FormatText("{0}/{1}", 7, 30), "7/30"},
        {FormatText("{1} before {0}", "a", std::string("b")), "b before a"},
        {FormatText("{0}{0}", 'x'), "xx"},
        {FormatText("x{2}y {z} {", 1), "x{2}y {z} {"},
        {FormatText("{0} coins", 1.5), "1.5 coins"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}
