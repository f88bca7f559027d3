// The interface's painted pictures: one set per screen density, each picture
// painted at the size it is shown with edges one pixel wide at any density,
// painted the first time it is read and never in a run without a window, and
// the loading screen's screw heads in the palette's colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "board/ColorType.h"
#include "data/ColorTable.h"
#include "platform/paint/Painter.h"
#include "platform/paint/Resample.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "scenes/EndSprites.h"
#include "scenes/GameContent.h"
#include "scenes/GuideSprites.h"
#include "scenes/LevelSprites.h"
#include "scenes/MenuScene.h"
#include "scenes/PaintKit.h"
#include "scenes/PanelSprites.h"
#include "scenes/Sprites.h"
#include "tests/game/GameFixture.h"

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

TEST(Pictures, APictureIsPaintedTheFirstTimeItsPixelsAreReadAndOnlyOnce)
{
    int paintings = 0;
    const platform::ImagePtr picture = platform::paint::PaintedLater(
        10, 6, 1.5f, "test",
        [&](platform::paint::Painter& p)
        {
            ++paintings;
            p.Draw(platform::paint::Circle(p.Centre(), 2), platform::Vec4(1.0f));
        });
    EXPECT_EQ(picture->width, 15) << "its size is known before it is painted";
    EXPECT_EQ(picture->height, 9);
    EXPECT_EQ(picture->name, "test");
    const platform::ImagePtr shared = picture;
    EXPECT_EQ(paintings, 0);
    EXPECT_FALSE(picture->rgba.Made());

    ASSERT_EQ(picture->rgba.size(), std::size_t(15 * 9 * 4));
    EXPECT_EQ(paintings, 1);
    EXPECT_TRUE(picture->rgba.Made());
    const std::uint8_t* bytes = picture->rgba.data();
    const platform::Image copy = *picture;
    EXPECT_EQ(copy.rgba, picture->rgba);
    EXPECT_EQ(picture->rgba.data(), bytes) << "kept, not painted again";
    EXPECT_EQ(paintings, 1);
    EXPECT_EQ(picture->rgba[(std::size_t(4) * 15 + 7) * 4 + 3], 255) << "the disc in the middle";
    EXPECT_EQ(picture->rgba[3], 0) << "a clear corner";
}

// A run without a window draws nothing, so it paints none of the interface's pictures and
// decodes no level icon, though its screens hold them all.
TEST(Pictures, AHeadlessRunOfTheMenuAndOfALevelPaintsNone)
{
    // Sets are kept for one density at a time: asking for another first makes the runs below
    // start from fresh sets, whatever tests before them in this process showed.
    const float elsewhere = 3.9f;
    sprites::Interface(elsewhere);
    sprites::Level(elsewhere);
    sprites::End(elsewhere);
    sprites::Guide(elsewhere);
    sprites::Panels(elsewhere);
    const auto painted = [](const platform::Scene& scene)
    {
        std::vector<std::string> names;
        int pictures = 0;
        for (const platform::UiImage* image : scene.FindAll<platform::UiImage>(true))
            if (image->image)
            {
                ++pictures;
                if (image->image->rgba.Made()) names.push_back(image->image->name);
            }
        EXPECT_GT(pictures, 10) << "the screens hold their pictures";
        return names;
    };
    {
        SCOPED_TRACE("the main menu, loading screen and strip with the shipped icons");
        const auto content = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
        ASSERT_TRUE(content) << content.Error();
        test::GameRuntime game;
        game.runtime.SetUiPhase(platform::HandleUiInput);
        platform::Scene& scene = game.Load([&](platform::Scene& s) { BuildMenuScene(s, content.Value()); });
        game.StepSeconds(3.0f);
        EXPECT_EQ(painted(scene), std::vector<std::string>{});
        for (const LevelData& level : content.Value().levelController->levels)
            EXPECT_TRUE(!level.Icon || !level.Icon->rgba.Made())
                << level.SceneName << ": its icon is not decoded";
    }
    {
        SCOPED_TRACE("a level with its interface and end screens");
        test::LevelRun run(test::MakeLevel({{ColorType::Red, ColorType::Blue}}));
        run.game.StepSeconds(1.0f);
        EXPECT_EQ(painted(*run.game.runtime.ActiveScene()), std::vector<std::string>{});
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

// Shrinking averages what each new pixel covers; see-through pixels lend it no colour.
TEST(Pictures, ShrinkingAveragesCoverageAndKeepsSeeThroughEdgesInTheirColour)
{
    const auto pixels = [](std::initializer_list<std::uint8_t> rgba, int width, int height)
    {
        platform::Image image;
        image.width = width;
        image.height = height;
        image.rgba = rgba;
        image.name = "test";
        return image;
    };
    // Opaque red, then clear black: half covered, still red.
    const platform::Image edge =
        platform::paint::ShrunkToFit(pixels({200, 10, 10, 255, 0, 0, 0, 0}, 2, 1), 1);
    ASSERT_EQ(edge.width, 1);
    EXPECT_EQ(edge.name, "test");
    EXPECT_EQ(edge.rgba[0], 200);
    EXPECT_NEAR(edge.rgba[3], 128, 1);
    // Three to two: the middle source pixel is split between both new ones.
    const platform::Image thirds =
        platform::paint::ShrunkToFit(pixels({0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255}, 3, 1), 2);
    ASSERT_EQ(thirds.width, 2);
    EXPECT_NEAR(thirds.rgba[0], 30, 1);
    EXPECT_NEAR(thirds.rgba[4], 150, 1);
    // What fits already is left alone.
    const platform::Image small = pixels({1, 2, 3, 4}, 1, 1);
    EXPECT_EQ(platform::paint::ShrunkToFit(small, 8).rgba, small.rgba);
}

TEST(Pictures, ShippedLevelIconsAreKeptAtTheSizeTheStripShowsThemWithClearCorners)
{
    const auto content = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    ASSERT_TRUE(content) << content.Error();
    int icons = 0;
    for (const LevelData& level : content.Value().levelController->levels)
    {
        if (!level.Icon) continue;
        ++icons;
        EXPECT_LE(std::max(level.Icon->width, level.Icon->height), IconPixels) << level.SceneName;
        EXPECT_GE(std::max(level.Icon->width, level.Icon->height), IconPixels * 3 / 4) << level.SceneName;
        EXPECT_EQ(level.Icon->rgba[3], 0) << "a transparent corner";
        int solid = 0;
        for (std::size_t i = 3; i < level.Icon->rgba.size(); i += 4)
            solid += level.Icon->rgba[i] == 255;
        // Thin models (a mast, a crane) fill less of their square than a block does.
        EXPECT_GT(solid, level.Icon->width * level.Icon->height / 20)
            << level.SceneName << ": a solid picture";
    }
    EXPECT_GT(icons, 0);
}

TEST(Pictures, AMissingIconIsSaidOnceByTheListsCheckAndABrokenOneAsShowingNoPicture)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "icons-test-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    const fs::path shipped = BOLTWORKS_TEST_CONTENT_DIR;
    for (const auto& item : fs::directory_iterator(shipped))
        if (item.path().filename() != "icons") fs::create_symlink(item.path(), root / item.path().filename());
    fs::create_directory(root / "icons");
    for (const auto& item : fs::directory_iterator(shipped / "icons"))
        if (item.path().filename() != "level-02.png" && item.path().filename() != "level-03.png")
            fs::create_symlink(item.path(), root / "icons" / item.path().filename());
    std::ofstream(root / "icons" / "level-03.png") << "not a picture";

    const auto content = LoadGameContent(root);
    ASSERT_TRUE(content) << content.Error();
    const auto said = [&](const std::string& icon, const std::string& what)
    {
        return std::count_if(content.Value().warnings.begin(), content.Value().warnings.end(),
                             [&](const std::string& w) {
                                 return w.find(icon) != std::string::npos &&
                                        w.find(what) != std::string::npos;
                             });
    };
    EXPECT_EQ(said("level-02.png", ": missing"), 1);
    EXPECT_EQ(said("level-02.png", "shows no picture\""), 0) << "said once, by the list's check";
    EXPECT_EQ(said("level-03.png", "\" shows no picture"), 1);
    EXPECT_FALSE(content.Value().levelController->levels.at(1).Icon);
    EXPECT_FALSE(content.Value().levelController->levels.at(2).Icon);
    EXPECT_TRUE(content.Value().levelController->levels.at(3).Icon);
    fs::remove_all(root);
}

} // namespace
