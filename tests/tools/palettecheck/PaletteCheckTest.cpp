// The palette check must itself catch confusable colours, or every palette would pass it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/ColorTable.h"
#include "platform/render/Image.h"
#include "scenes/LevelSprites.h"
#include "scenes/Looks.h"
#include "scenes/Sprites.h"
#include "tools/palettecheck/PaletteCheck.h"

using namespace boltworks;
using namespace boltworks::palette;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace
{
// Both directories are compile-time definitions from the build. The shipped colors.json is loaded
// from the first, the deliberately bad confusable.json from the second.
const std::filesystem::path Content = BOLTWORKS_TEST_CONTENT_DIR;
const std::filesystem::path Fixtures = BOLTWORKS_TEST_FIXTURE_DIR;

// Unpacks 0xRRGGBB into channels from 0 to 1; bits above the low 24 are masked away. 0xE63946
// gives R = 230/255 = 0.902, G = 57/255 = 0.224 and B = 70/255 = 0.275.
Srgb Hex(unsigned rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// Both colours go through the same simulated vision before they are compared, so the result is the
// difference one viewer would see, not the difference between two viewers.
double Apart(unsigned a, unsigned b, Vision vision)
{
    return DeltaE2000(Seen(Hex(a), vision), Seen(Hex(b), vision));
}

// Puts the same rows in the screw and the container list, so one bad colour can be reported for
// both. The screws are copied before the containers take the vector by move; the other order would
// leave the screw list empty.
ColorTable Table(std::vector<ColorRow> screws)
{
    ColorTable table;
    table.ScrewColors = screws;
    table.ContainerColors = std::move(screws);
    table.LidColors = {{ColorType::Yellow, platform::Vec4(1.0f)}};
    return table;
}

// The table stores float channels, so a colour loses a little precision against Hex() here, far
// less than the one decimal the messages show.
ColorRow Row(ColorType type, unsigned rgb)
{
    const Srgb c = Hex(rgb);
    return {type, platform::Vec4(float(c.R), float(c.G), float(c.B), 1.0f)};
}
} // namespace

// Reference pairs published with the CIEDE2000 formula's implementation notes (Sharma, Wu and
// Dalal 2005), chosen for the cases an implementation gets wrong: hues either side of 0°, the
// hue mean across 360°, a grey against a colour, large differences.
TEST(ColorScience, DeltaE2000MatchesThePublishedReferencePairs)
{
    // The fourth and fifth pairs differ only in the last B, 0.0009 against 0.0011. That moves the
    // hue difference from just under 180° to just over it, which flips the side the mean hue falls
    // on and lifts the result from 7.1792 to 7.2195.
    const struct
    {
        Lab x, y;
        double expected;
    } cases[] = {
        {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
        {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
        {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
        {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
        {{50.0, -0.001, 2.49}, {50.0, 0.0009, -2.49}, 4.8045},
        {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
        {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
        {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
        {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const auto& c : cases)
    {
        // The expected values are given to four decimals, hence the tolerance.
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 1e-4) << c.x.L << " " << c.x.A << " " << c.x.B;
        // The distance must not depend on the order of its arguments: a sign slip in the hue
        // difference or hue mean can show up in one direction only.
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.expected, 1e-4) << "the other way round";
    }
    // Equal colours must give exactly 0, with no tolerance, so rounding must not leave a residue
    // or a NaN from a square root.
    EXPECT_EQ(DeltaE2000({40.0, 10.0, -5.0}, {40.0, 10.0, -5.0}), 0.0);
}

TEST(ColorScience, GreysLookTheSameToEveryone)
{
    // Each grey as seen under a vision is compared with the same grey under normal vision. A
    // simulation whose weights do not keep neutral colours neutral would tint it and exceed 0.05.
    for (Vision vision : Visions)
        for (unsigned grey : {0x000000u, 0x404040u, 0x808080u, 0xC0C0C0u, 0xFFFFFFu})
            EXPECT_LT(DeltaE2000(Seen(Hex(grey), vision), Seen(Hex(grey), Vision::Normal)), 0.05)
                << std::hex << grey << " under " << VisionName(vision);
    // The loop compares Seen() only with itself, so an error shared by all visions would cancel
    // out. White has known Lab coordinates, (100, 0, 0), and pins the conversion itself.
    const Lab white = Seen(Hex(0xFFFFFF), Vision::Normal);
    EXPECT_NEAR(white.L, 100.0, 1e-3);
    EXPECT_NEAR(white.A, 0.0, 1e-2);
    EXPECT_NEAR(white.B, 0.0, 1e-2);
}

// Each dichromacy merges its own confusion pair and no other's: the simulations are not mixed up.
TEST(ColorScience, EachDichromacyMergesItsOwnConfusionPair)
{
    const struct
    {
        unsigned a, b;
        // The one vision in which the pair must fall below 3.0. The other two dichromacies must
        // keep it above 15.0, so swapping two simulations fails in both branches below.
        Vision merges;
    } cases[] = {
        {0xE63946, 0x006C42, Vision::Protanopia},   // a red and a dark green
        {0xF14A3A, 0x07B118, Vision::Deuteranopia}, // a red and a bright green
        {0xE40E73, 0xF1480F, Vision::Tritanopia},   // a raspberry and a red orange
    };
    for (const auto& c : cases)
    {
        // The pair has to be clearly different to normal vision first, or its merging under a
        // dichromacy would prove nothing.
        EXPECT_GT(Apart(c.a, c.b, Vision::Normal), 25.0) << std::hex << c.a << " " << c.b;
        for (Vision vision : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
        {
            if (vision == c.merges)
                EXPECT_LT(Apart(c.a, c.b, vision), 3.0)
                    << std::hex << c.a << " " << c.b << " " << VisionName(vision);
            else
                EXPECT_GT(Apart(c.a, c.b, vision), 15.0)
                    << std::hex << c.a << " " << c.b << " " << VisionName(vision);
        }
    }
}

// The counts matter as much as the empty problem list: a check that compared no colours would
// report no problems either. Nine colours make 9 * 8 / 2 = 36 pairs.
TEST(PaletteCheck, TheShippedPalettePasses)
{
    const platform::Result<ColorTable> table = LoadColorTable(Content / "colors.json");
    ASSERT_TRUE(table) << table.Error();
    const PaletteReport report = CheckPalette(table.Value(), GameNeutrals());
    EXPECT_THAT(report.Problems, IsEmpty());
    EXPECT_EQ(report.Screws.Colors.size(), 9u);
    // Every pair, under each of the four visions.
    for (const auto& pairs : report.Screws.Pairs)
        EXPECT_EQ(pairs.size(), 36u);
}

// A red and a dark green far apart to most players but one colour to a protanope.
TEST(PaletteCheck, FailsOnTheFixtureWithTwoConfusableColours)
{
    const platform::Result<ColorTable> table = LoadColorTable(Fixtures / "confusable.json");
    ASSERT_TRUE(table) << table.Error();
    const PaletteReport report = CheckPalette(table.Value(), GameNeutrals());
    // ElementsAre fixes the whole list and its order, so a third problem, or the containers
    // reported before the screws, fails too.
    EXPECT_THAT(
        report.Problems,
        ElementsAre(
            "screwColors: Red and Green are only 1.3 apart under protanopia, at least 6.0 needed",
            "containerColors: Red and Green are only 1.8 apart under protanopia, at least 6.0 needed"));
    const std::string text = FormatReport(report, "confusable.json");
    // The row holds the vision, then a pair and its distance for the screws, then the same for the
    // containers. Its numbers must agree with the problems above.
    EXPECT_THAT(text, HasSubstr("| protanopia | Red, Green | 1.3 | Red, Green | 1.8 |"));
    EXPECT_THAT(text, HasSubstr("| normal | Red, Blue | 43.6 |"));
}

TEST(PaletteCheck, ThresholdsApplyPerVision)
{
    const platform::Result<ColorTable> table = LoadColorTable(Fixtures / "confusable.json");
    ASSERT_TRUE(table) << table.Error();
    Thresholds lenient;
    // 1.0 lies below both 1.3 and 1.8, the distances the fixture fails on, so both problems
    // disappear while the other limits keep their defaults.
    lenient.DeficiencyPair = 1.0;
    EXPECT_THAT(CheckPalette(table.Value(), GameNeutrals(), lenient).Problems, IsEmpty());
    Thresholds strict;
    // Just above the 43.6 between Red and Blue. DeficiencyPair keeps its default here, so the
    // protanopia problems are still reported, which is why the match below is Contains and not the
    // full list.
    strict.Pair = 45.0;
    EXPECT_THAT(
        CheckPalette(table.Value(), GameNeutrals(), strict).Problems,
        Contains("screwColors: Red and Blue are only 43.6 apart with normal vision, at least 45.0 needed"));
}

// A colour too close to a neutral fails: a plain tone, and the middle of a gradient whose ends are
// both far enough.
TEST(PaletteCheck, AColourLikeANeutralFails)
{
    // A neutral with equal ends is a plain tone; different ends make a gradient. The panel runs
    // from 0x20 to 0xF0, so a mid grey is far from both ends and is caught only by tones sampled
    // in between.
    const std::vector<Neutral> neutrals = {
        {"locked box", Hex(0xB8BDC7), Hex(0xB8BDC7), {}},
        {"panel", Hex(0x202020), Hex(0xF0F0F0), {}},
    };
    const struct
    {
        unsigned screw;
        // The full message expected, or nullptr when the colour must raise no problem at all.
        // 0xB9BEC8 is one step per channel from the locked box and also falls within the panel's
        // range of greys, hence the "1 more neutral".
        const char* problem;
    } cases[] = {
        {0xB9BEC8,
         "screwColors: Gray is only 0.2 from the locked box with normal vision, at least 15.0 needed "
         "(and too close to 1 more neutral)"},
        // Between two of the gradient's sampled tones.
        {0x8C8C8C, "screwColors: Gray is only 1.4 from the panel with normal vision, at least 15.0 needed"},
        {0xFF2020, nullptr},
    };
    for (const auto& c : cases)
    {
        // A single row leaves no pairs to compare, so the neutrals alone decide the result. The
        // row is labelled Gray even for the red 0xFF2020: the colour value counts, not its name.
        const PaletteReport report = CheckPalette(Table({Row(ColorType::Gray, c.screw)}), neutrals);
        if (c.problem)
            EXPECT_THAT(report.Problems, Contains(c.problem)) << std::hex << c.screw;
        else
            EXPECT_THAT(report.Problems, IsEmpty()) << std::hex << c.screw;
    }
}

TEST(PaletteCheck, TheLockedBoxComesFirstAndIsTheBoardsGrey)
{
    // front() on an empty list is undefined behaviour, so this has to stop the test and not merely
    // record a failure.
    ASSERT_FALSE(GameNeutrals().empty());
    const Neutral& locked = GameNeutrals().front();
    EXPECT_EQ(locked.Name, "locked box");
    EXPECT_FLOAT_EQ(float(locked.From.R), looks::LockedBoxColor.r);
    EXPECT_FLOAT_EQ(float(locked.From.B), looks::LockedBoxColor.b);
}

// The interface's greys are copied from its pictures: each one must still be painted there.
TEST(PaletteCheck, EveryInterfaceGreyIsPaintedInItsPicture)
{
    // Keyed by the image's own name, which is what a neutral's Picture refers to. A neutral that
    // names a picture not listed here fails the lookup below, so a new picture has to be added to
    // this list.
    std::map<std::string, platform::ImagePtr> pictures;
    const sprites::LevelSprites& level = sprites::Level();
    const sprites::InterfaceSprites& menu = sprites::Interface();
    for (const platform::ImagePtr& image :
         {level.greyButton, level.soundOff, level.boosterLocked, level.boosterButton, level.iconCell,
          level.sliderHandle, menu.toggleOff})
        pictures[image->name] = image;

    int checked = 0;
    for (const Neutral& neutral : GameNeutrals())
    {
        if (neutral.Picture.empty()) continue;
        const auto found = pictures.find(std::string(neutral.Picture));
        ASSERT_NE(found, pictures.end()) << neutral.Name << ": no picture " << neutral.Picture;
        const platform::Image& image = *found->second;
        // Both ends of a gradient must occur in the picture; for a plain tone the same colour is
        // looked up twice.
        for (const Srgb& tone : {neutral.From, neutral.To})
        {
            const Lab wanted = Seen(tone, Vision::Normal);
            // A picture without a single opaque pixel leaves this value untouched and so fails the
            // limit below.
            double nearest = 1e9;
            for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
                if (image.rgba[i + 3] == 255)
                    nearest = std::min(
                        nearest, DeltaE2000(wanted, Seen({image.rgba[i] / 255.0, image.rgba[i + 1] / 255.0,
                                                          image.rgba[i + 2] / 255.0},
                                                         Vision::Normal)));
            EXPECT_LT(nearest, 2.0) << neutral.Name << " in " << neutral.Picture;
        }
        ++checked;
    }
    // Without this, a list in which no neutral named a picture would skip every turn of the loop
    // and pass. Nine neutrals over seven pictures means that some share one.
    EXPECT_GE(checked, 9);
}
