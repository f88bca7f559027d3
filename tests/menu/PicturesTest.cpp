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

} // namespace
