// The interface's painted pictures: one set per screen density, each picture
// painted at the size it is shown with edges one pixel wide at any density,
// and the loading screen's screw heads in the palette's colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/ColorType.h"
#include "data/ColorTable.h"
#include "scenes/PaintKit.h"
#include "scenes/PanelSprites.h"
#include "scenes/Sprites.h"

namespace
{

using namespace boltworks;

// Pixels along the middle row of `image` between clear and its fullest, before the first fullest one.
int SoftEdgePixels(const platform::Image& image)
{
    const int y = image.height / 2;
    const auto alphaAt = [&](int x) { return int(image.rgba[(std::size_t(y) * image.width + x) * 4 + 3]); };
    int fullest = 0;
    for (int x = 0; x < image.width; ++x)
        fullest = std::max(fullest, alphaAt(x));
    int soft = 0;
    for (int x = 0; x < image.width && alphaAt(x) < fullest; ++x)
        soft += alphaAt(x) > 0;
    return soft;
}

TEST(Pictures, EachIsPaintedOnceAtTheSizeItIsShownForTheScreensDensity)
{
    struct Case
    {
        const char* screen;
        float density;
    };
    const Case cases[] = {
        {"540 x 960", 0.5f}, {"1080 x 1920", 1.0f}, {"1620 x 2880 (3x)", 1.5f}, {"tablet", 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screen);
        const sprites::InterfaceSprites& art = sprites::Interface(c.density);
        // The coin is 128 canvas units; the dot 32, a disc of radius 12 without a shadow.
        EXPECT_EQ(art.coin->width, std::lround(128 * c.density));
        EXPECT_EQ(art.coin->height, std::lround(128 * c.density));
        EXPECT_EQ(art.dot->width, std::lround(32 * c.density));
        EXPECT_LE(SoftEdgePixels(*art.dot), 2) << "a crisp edge: one pixel of smoothing at any density";
        const platform::ImagePtr coin = art.coin;
        EXPECT_EQ(sprites::Interface(c.density).coin, coin) << "painted once, shared by every scene";
    }
}

TEST(Pictures, NearbyDensitiesShareOneSetAndOddOnesAreKeptInRange)
{
    EXPECT_FLOAT_EQ(paintkit::PaintDensity(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(paintkit::PaintDensity(0.66f), 0.75f);
    EXPECT_FLOAT_EQ(paintkit::PaintDensity(0.01f), 0.25f);
    EXPECT_FLOAT_EQ(paintkit::PaintDensity(40.0f), 4.0f);
    EXPECT_FLOAT_EQ(paintkit::PaintDensity(std::nanf("")), 1.0f);
    const platform::ImagePtr coin = sprites::Interface(0.66f).coin;
    EXPECT_EQ(sprites::Interface(0.7f).coin, coin);
}

TEST(Pictures, LoadingScreenScrewHeadsArePaintedInThePalettesScrewColours)
{
    const auto table = LoadColorTable(std::string(BOLTWORKS_TEST_CONTENT_DIR) + "/colors.json");
    ASSERT_TRUE(table) << table.Error();
    const sprites::InterfaceSprites& art = sprites::Interface();
    ASSERT_EQ(std::size(sprites::ScrewTones), table.Value().ScrewColors.size());
    for (const ColorRow& row : table.Value().ScrewColors)
    {
        const std::string name(ColorTypeName(row.Type));
        SCOPED_TRACE(name);
        ASSERT_TRUE(art.screws.count(name));
        const int wanted[3] = {int(std::lround(row.Color.r * 255)), int(std::lround(row.Color.g * 255)),
                               int(std::lround(row.Color.b * 255))};
        const platform::Image& head = *art.screws.at(name);
        int nearest = 1 << 30;
        for (std::size_t i = 0; i + 3 < head.rgba.size(); i += 4)
        {
            if (head.rgba[i + 3] != 255) continue;
            int off = 0;
            for (int c = 0; c < 3; ++c)
                off = std::max(off, std::abs(int(head.rgba[i + c]) - wanted[c]));
            nearest = std::min(nearest, off);
        }
        EXPECT_LE(nearest, 3) << "the head's face passes through the palette colour";
    }
}

// Each piece of a panel's shadow is darkest on its panel's side and clear at its outer end, at
// every density.
TEST(Pictures, PanelShadowPiecesDarkenTowardsTheirPanelAndFadeOutward)
{
    struct Case
    {
        const char* piece;
        int index;
        bool corner;
        // The corner of the piece towards the panel, and the one away from it (x, y from the top left).
        int inX, inY, outX, outY;
    };
    const Case cases[] = {
        {"lower left", 0, true, 1, 0, 0, 1}, {"lower right", 1, true, 0, 0, 1, 1},
        {"upper left", 2, true, 1, 1, 0, 0}, {"upper right", 3, true, 0, 1, 1, 0},
        {"bottom", 0, false, 0, 0, 0, 1},    {"top", 1, false, 0, 1, 0, 0},
        {"left", 2, false, 1, 0, 0, 0},      {"right", 3, false, 0, 0, 1, 0},
    };
    for (float density : {0.5f, 1.5f})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.piece) + " at " + std::to_string(density));
            const sprites::PanelSprites& pieces = sprites::Panels(density);
            const platform::Image& image = c.corner ? *pieces.corners[c.index] : *pieces.edges[c.index];
            const auto alphaAt = [&](int fx, int fy)
            {
                const int x = fx * (image.width - 1), y = fy * (image.height - 1);
                return int(image.rgba[(std::size_t(y) * image.width + x) * 4 + 3]);
            };
            EXPECT_GT(alphaAt(c.inX, c.inY), 80);
            EXPECT_EQ(alphaAt(c.outX, c.outY), 0);
        }
}

} // namespace
