// Interface quads drawn over the frame: placed from the bottom-left corner,
// images the right way up, rounded corners cut, alpha respected.

#include "tests/platform/render/GlTestSupport.h"

#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstdlib>

using namespace render_test;

namespace
{

const Vec4 Flat{0.9f, 0.9f, 0.95f, 1.0f};

class UiQuads : public GlSuite
{
protected:
    Screen screen{Width, Height};
    UiDrawList list;

    void SetUp() override
    {
        GlSuite::SetUp();
        Renderer().style.backgroundTop = Renderer().style.backgroundBottom = Flat;
    }

    UiQuad& Add(Vec2 position, Vec2 size, Vec4 color)
    {
        UiQuad& q = list.quads.emplace_back();
        q.position = position;
        q.size = size;
        q.color = color;
        return q;
    }

    Image Draw()
    {
        Renderer().Render(screen, nullptr, &list);
        return Renderer().ReadPixels();
    }
};

TEST_F(UiQuads, FlatQuadsSitWhereTheyArePlaced)
{
    const Vec4 blue(0.2f, 0.4f, 0.9f, 1.0f);
    Add({20, 30}, {100, 60}, blue);
    const Image image = Draw();
    EXPECT_TRUE(Near(PixelAt(image, {70, 60}), blue));
    EXPECT_TRUE(Near(PixelAt(image, {21, 31}), blue));
    EXPECT_TRUE(Near(PixelAt(image, {118, 88}), blue));
    for (Vec2 outside : {Vec2(18, 60), Vec2(122, 60), Vec2(70, 28), Vec2(70, 92), Vec2(70, Height - 60)})
        EXPECT_TRUE(Near(PixelAt(image, outside), Flat)) << outside.x << ", " << outside.y;
}

TEST_F(UiQuads, ImagesShowTheirTopRowAtTheTop)
{
    // Two by two, rows from the top: red green / blue white.
    auto picture = std::make_shared<Image>();
    picture->width = picture->height = 2;
    picture->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Add({150, 300}, {100, 100}, Vec4(1.0f)).image = picture;
    const Image image = Draw();
    // Smooth filtering lets a neighbour bleed in slightly.
    const float Filtered = 0.05f;
    EXPECT_TRUE(Near(PixelAt(image, {175, 375}), {1, 0, 0, 1}, Filtered));
    EXPECT_TRUE(Near(PixelAt(image, {225, 375}), {0, 1, 0, 1}, Filtered));
    EXPECT_TRUE(Near(PixelAt(image, {175, 325}), {0, 0, 1, 1}, Filtered));
    EXPECT_TRUE(Near(PixelAt(image, {225, 325}), {1, 1, 1, 1}, Filtered));
    EXPECT_EQ(Renderer().CachedImageCount(), 1u);

    list.Clear();
    picture.reset();
    Draw();
    EXPECT_EQ(Renderer().CachedImageCount(), 0u) << "an image nobody holds leaves the GPU";
}

TEST_F(UiQuads, ATurnedQuadTurnsAboutItsCentre)
{
    // 120 wide and 20 tall, turned a quarter: 20 wide and 120 tall about the same centre.
    const Vec4 red(0.9f, 0.2f, 0.2f, 1.0f);
    Add({140, 390}, {120, 20}, red).rotation = 90.0f;
    const Image image = Draw();
    EXPECT_TRUE(Near(PixelAt(image, {200, 400}), red));
    EXPECT_TRUE(Near(PixelAt(image, {200, 450}), red));
    EXPECT_TRUE(Near(PixelAt(image, {200, 345}), red));
    EXPECT_TRUE(Near(PixelAt(image, {150, 400}), Flat)) << "its old ends are empty";
    EXPECT_TRUE(Near(PixelAt(image, {250, 400}), Flat));
}

TEST_F(UiQuads, RoundedCornersAreCut)
{
    const Vec4 dark(0.1f, 0.1f, 0.2f, 1.0f);
    Add({20, 200}, {100, 100}, dark).cornerRadius = 30.0f;
    const Image image = Draw();
    for (Vec2 corner : {Vec2(21, 201), Vec2(118, 201), Vec2(21, 298), Vec2(118, 298)})
        EXPECT_TRUE(Near(PixelAt(image, corner), Flat)) << corner.x << ", " << corner.y;
    for (Vec2 inside : {Vec2(70, 250), Vec2(21, 250), Vec2(70, 201), Vec2(40, 220)})
        EXPECT_TRUE(Near(PixelAt(image, inside), dark)) << inside.x << ", " << inside.y;
}

TEST_F(UiQuads, AlphaBlendsInOrderAndZeroDrawsNothing)
{
    Add({150, 100}, {50, 50}, {1, 0, 0, 0});
    Add({20, 100}, {60, 60}, {0, 0, 0, 0.5f});
    // Later quads go over earlier ones.
    Add({200, 100}, {40, 40}, {1, 0, 0, 1});
    Add({210, 110}, {20, 20}, {0, 1, 0, 1});
    const Image image = Draw();
    EXPECT_TRUE(Near(PixelAt(image, {175, 125}), Flat));
    EXPECT_TRUE(Near(PixelAt(image, {50, 130}), Flat * 0.5f, 0.02f));
    EXPECT_TRUE(Near(PixelAt(image, {220, 120}), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(image, {203, 103}), {1, 0, 0, 1}));
    EXPECT_EQ(PixelAt(image, {50, 130}).a, 1.0f) << "the frame stays opaque";
}

// A list drawn frame after frame draws the same picture quad by quad each time, its edges
// smoothed (one sample a pixel), and a change shows in the frame it is made.
TEST_F(UiQuads, AListDrawnAgainLooksTheSameAndAChangeShowsAtOnce)
{
    auto picture = std::make_shared<Image>();
    picture->width = picture->height = 2;
    picture->rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    const Vec4 green(0.3f, 0.8f, 0.3f, 1.0f);
    Add({20, 30}, {100, 60}, {0.2f, 0.4f, 0.9f, 1.0f});
    Add({60, 50}, {100, 60}, {0.9f, 0.2f, 0.2f, 0.5f});
    Add({150, 300}, {100, 100}, Vec4(1.0f)).image = picture;
    Add({20, 200}, {100, 100}, {0.1f, 0.1f, 0.2f, 0.8f}).cornerRadius = 30.0f;
    Add({140, 160}, {120, 20}, green).rotation = 30.0f;
    const Image first = Draw();
    // Draw calls count the background too.
    EXPECT_EQ(Renderer().DrawCalls(), 1 + 5);
    const Image again = Draw();
    EXPECT_EQ(Renderer().DrawCalls(), 1 + 5);
    EXPECT_EQ(again.rgba, first.rgba) << "the same list, the same picture";

    // The turned quad's long edges are smoothed: pixels across them step from the quad's
    // green to the background through blends of the two.
    std::size_t between = 0;
    for (int y = 150; y < 220; ++y)
    {
        const Vec4 c = PixelAt(first, {200, float(y)});
        between += !Near(c, green, 0.02f) && !Near(c, Flat, 0.02f);
    }
    EXPECT_GE(between, 2u) << "one blended pixel at least on each long edge";

    list.quads[0].position = {30, 30};
    list.quads[2].image = nullptr;
    picture.reset();
    const Image moved = Draw();
    EXPECT_EQ(Renderer().CachedImageCount(), 0u) << "an image the list lets go leaves the GPU";
    EXPECT_TRUE(Near(PixelAt(moved, {25, 35}), Flat)) << "a change shows in the frame it is made";
    EXPECT_TRUE(Near(PixelAt(moved, {35, 35}), {0.2f, 0.4f, 0.9f, 1.0f}));
    EXPECT_TRUE(Near(PixelAt(moved, {200, 350}), Vec4(1.0f)));
}

// Beside bars (a column narrower than the window) the quads are drawn in the column, not at the
// window's edge, frame after frame.
TEST_F(UiQuads, QuadsBesideBarsStayInTheColumn)
{
    screen.SetWidestAspect(0.4f);
    ASSERT_TRUE(screen.Letterboxed());
    const float bar = screen.Origin().x;
    ASSERT_GT(bar, 20.0f);
    const Vec4 blue(0.2f, 0.4f, 0.9f, 1.0f);
    Add({10, 30}, {100, 60}, blue);
    const Image first = Draw();
    Draw();
    const Image later = Draw();
    for (const Image* frame : {&first, &later})
    {
        EXPECT_EQ(frame->width, screen.DrawableWidth());
        EXPECT_TRUE(Near(PixelAt(*frame, {bar + 60, 60}), blue));
        EXPECT_TRUE(Near(PixelAt(*frame, {bar + 112, 60}), Flat));
        EXPECT_TRUE(Near(PixelAt(*frame, {bar / 2, 60}), Renderer().style.bars));
    }
    EXPECT_EQ(later.rgba, first.rgba);
}

} // namespace
