/*
 * Checks that the colour and sound tables load from the shipped JSON and that broken ones are
 * refused with an error naming file and field. The refusal tests start from a small valid table,
 * alter it with a JSON Patch, dump it to text and hand that to the parser. Error texts are matched
 * by their beginning there, but in full in the test of the size limits. Row order in the small
 * tables matters, because the patches address rows by index.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "data/ColorTable.h"
#include "data/SoundTable.h"

using namespace boltworks;
using ::testing::StartsWith;
using Json = nlohmann::json;

namespace
{
const std::filesystem::path Content = BOLTWORKS_TEST_CONTENT_DIR;

// Each list holds Red at index 0 and Blue at index 1, and the patches and the fallback test below
// count on it. Green has no row, which the fallback test needs.
constexpr const char* SmallColors = R"({
  "screwColors": [{"type": "Red", "color": "#E5484D"}, {"type": "Blue", "color": "#3E63DD"}],
  "containerColors": [{"type": "Red", "color": "#E5484D"}, {"type": "Blue", "color": "#3E63DD"}],
  "lidColors": [{"type": "Red", "color": "#B8363A"}, {"type": "Blue", "color": "#2F4DB0"}]
})";

// A valid sound table with one row per sound, in enumeration order.
Json SmallSounds()
{
    Json rows = Json::array();
    // Row i carries the i-th name, so a patch path such as /sounds/13 picks a sound by its place
    // in SoundTypeNames. Reordering the names changes which sound the cases below expect.
    for (std::string_view name : SoundTypeNames)
        rows.push_back({{"type", name}, {"clip", std::string(name) + ".wav"}, {"volume", 0.8}});
    return {{"sounds", rows}, {"music", {{"clip", "music.ogg"}, {"volume", 0.5}}}};
}

float Brightness(const platform::Vec4& c)
{
    // The weights add up to 1, so white gives 1 and black 0; green counts most and alpha is left
    // out.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
} // namespace

TEST(ColorTable, ContentHasEveryColourInEveryTableWithDarkerLids)
{
    const platform::Result<ColorTable> r = LoadColorTable(Content / "colors.json");
    ASSERT_TRUE(r) << r.Error();
    const ColorTable& t = r.Value();
    for (const auto* rows : {&t.ScrewColors, &t.ContainerColors, &t.LidColors})
    {
        ASSERT_EQ(rows->size(), 9u);
        // Row 0 must hold colour value 1 and row 8 value 9. Value 0 has no row, which is why the
        // next loop starts at 1 as well.
        for (std::size_t i = 0; i < rows->size(); ++i)
            EXPECT_EQ((*rows)[i].Type, static_cast<ColorType>(i + 1));
    }
    for (std::size_t i = 1; i < ColorTypeNames.size(); ++i)
    {
        // The lid is compared with the container of the same colour. The inner loop starts at i +
        // 1 so that each pair of screw colours is measured once, and Vec3 drops alpha from the
        // distance.
        const auto c = static_cast<ColorType>(i);
        EXPECT_LT(Brightness(t.LidColor(c)), Brightness(t.ContainerColor(c))) << ColorTypeNames[i];
        // No two screw colours close enough to mistake for each other.
        for (std::size_t k = i + 1; k < ColorTypeNames.size(); ++k)
            EXPECT_GT(glm::distance(platform::Vec3(t.ScrewColor(c)),
                                    platform::Vec3(t.ScrewColor(static_cast<ColorType>(k)))),
                      0.2f)
                << ColorTypeNames[i] << " and " << ColorTypeNames[k];
    }
}

TEST(ColorTable, AColourWithoutARowGetsTheFirstRow)
{
    const platform::Result<ColorTable> r = ParseColorTable(SmallColors, "colors.json");
    ASSERT_TRUE(r) << r.Error();
    EXPECT_EQ(r.Value().LidColor(ColorType::Blue), r.Value().LidColors[1].Color);
    // Green has no row in SmallColors, so the lookup falls back to row 0, the Red lid; Blue above
    // shows that a colour with a row gets its own.
    EXPECT_EQ(r.Value().LidColor(ColorType::Green), r.Value().LidColors[0].Color);
    // With no rows at all there is no first row to fall back on, and the lookup gives opaque
    // white.
    EXPECT_EQ(ColorTable{}.ScrewColor(ColorType::Red), platform::Vec4(1.0f));
}

TEST(ColorTable, BadTablesAreRefusedWithTheirField)
{
    struct Case
    {
        const char* patch;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"op": "replace", "path": "/lidColors", "value": []}])",
         "lidColors: expected a non-empty array of {\"type\", \"color\"} rows, got an empty array"},
        {R"([{"op": "replace", "path": "/screwColors/1/type", "value": "Teal"}])",
         "screwColors[1].type: expected a colour name (Yellow, Red, Blue, Purple, Pink, Green, Gray, "
         "LightBlue or "
         "Orange), got \"Teal\""},
        {R"([{"op": "replace", "path": "/lidColors/1/type", "value": "Red"}])",
         "lidColors[1].type: expected a colour that has no row yet in lidColors, got \"Red\""},
        {R"([{"op": "replace", "path": "/containerColors/0/color", "value": "#E5484G"}])",
         "containerColors[0].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#E5484G\""},
        {R"([{"op": "remove", "path": "/containerColors"}])",
         "containerColors: missing; expected a non-empty array"},
        {R"([{"op": "add", "path": "/screwColor", "value": []}])",
         "screwColor: unknown field; expected one of screwColors, containerColors, lidColors"},
    };
    for (const Case& c : cases)
    {
        // patch() returns a changed copy and the base is parsed afresh, so no case sees the change
        // of another.
        const std::string text = Json::parse(SmallColors).patch(Json::parse(c.patch)).dump();
        const platform::Result<ColorTable> r = ParseColorTable(text, "colors.json");
        ASSERT_FALSE(r) << c.message;
        EXPECT_THAT(r.Error(), StartsWith(std::string("colors.json: ") + c.message));
    }
}

TEST(SoundTable, ContentHasEverySoundAndTheMusic)
{
    const platform::Result<SoundTable> r = LoadSoundTable(Content / "sounds.json");
    ASSERT_TRUE(r) << r.Error();
    ASSERT_EQ(r.Value().Sounds.size(), SoundTypeNames.size());
    const SoundRow* up = r.Value().Find(SoundType::ScrewUp);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Clip, "screw_up.wav");
    EXPECT_FALSE(r.Value().Music.Clip.empty());
}

TEST(SoundTable, BadTablesAreRefusedWithTheirField)
{
    struct Case
    {
        const char* patch;
        const char* message;
    };
    // In the C: path the raw string leaves two backslashes, which JSON reads as one. 1e300 does
    // not fit a float, yet the message must quote it, so the wider number has to survive until the
    // range check. Removing row 13 must be reported by the missing sound's name, Pap, not by an
    // index.
    const Case cases[] = {
        {R"([{"op": "replace", "path": "/sounds/0/clip", "value": "../x.wav"}])",
         "sounds[0].clip: expected a plain file name (no '/', '\\' or '..'), got \"../x.wav\""},
        {R"([{"op": "replace", "path": "/sounds/1/clip", "value": "sfx/down.wav"}])",
         "sounds[1].clip: expected a plain file name (no '/', '\\' or '..'), got \"sfx/down.wav\""},
        {R"([{"op": "replace", "path": "/music/clip", "value": "C:\\music.ogg"}])",
         "music.clip: expected a plain file name"},
        {R"([{"op": "replace", "path": "/sounds/2/volume", "value": 1.5}])",
         "sounds[2].volume: expected a number from 0 to 1, got 1.5"},
        {R"([{"op": "replace", "path": "/music/volume", "value": -0.1}])",
         "music.volume: expected a number from 0 to 1, got -0.1"},
        {R"([{"op": "replace", "path": "/sounds/3/volume", "value": 1e300}])",
         "sounds[3].volume: expected a number from 0 to 1, got 1e+300"},
        {R"([{"op": "remove", "path": "/sounds/13"}])",
         "sounds: expected a row for every sound, but Pap has none"},
        {R"([{"op": "replace", "path": "/sounds/1/type", "value": "ScrewUp"}])",
         "sounds[1].type: expected a sound that has no row yet, got \"ScrewUp\""},
        {R"([{"op": "replace", "path": "/sounds/4/type", "value": "Boom"}])",
         "sounds[4].type: expected a sound name (one of ScrewUp, ScrewDown, Tap,"},
        {R"([{"op": "remove", "path": "/music"}])",
         "music: missing; expected an object with clip and volume"},
    };
    for (const Case& c : cases)
    {
        const std::string text = SmallSounds().patch(Json::parse(c.patch)).dump();
        const platform::Result<SoundTable> r = ParseSoundTable(text, "sounds.json");
        ASSERT_FALSE(r) << c.message;
        EXPECT_THAT(r.Error(), StartsWith(std::string("sounds.json: ") + c.message));
    }
}

// A table holds at most one row per colour or sound; longer lists, long clip names and big files are
// refused before any row is read.
TEST(Tables, RowListsNamesAndFilesAreCapped)
{
    Json colors = Json::parse(SmallColors);
    // 2 rows plus 9 make 11, over the cap of 9. The added rows also repeat Red, so getting the
    // count error rather than the duplicate one shows that the count is checked first.
    for (int i = 0; i < 9; ++i)
        colors["lidColors"].push_back({{"type", "Red"}, {"color", "#000000"}});
    Json sounds = SmallSounds();
    sounds["sounds"].push_back(sounds["sounds"][0]);
    Json longClip = SmallSounds();
    // 61 letters and the 4 characters of .wav make 65 bytes, one over the limit of 64.
    longClip["music"]["clip"] = std::string(61, 'm') + ".wav";

    const platform::Result<ColorTable> manyColors = ParseColorTable(colors.dump(), "colors.json");
    ASSERT_FALSE(manyColors);
    EXPECT_EQ(manyColors.Error(),
              "colors.json: lidColors: expected a non-empty array of {\"type\", \"color\"} "
              "rows (at most 9), got an array of 11");
    const platform::Result<SoundTable> manySounds = ParseSoundTable(sounds.dump(), "sounds.json");
    ASSERT_FALSE(manySounds);
    EXPECT_EQ(manySounds.Error(),
              "sounds.json: sounds: expected an array of {\"type\", \"clip\", \"volume\"} "
              "rows, one per sound (at most 16), got an array of 17");
    const platform::Result<SoundTable> clip = ParseSoundTable(longClip.dump(), "sounds.json");
    ASSERT_FALSE(clip);
    EXPECT_EQ(clip.Error(),
              "sounds.json: music.clip: expected a plain file name (no '/', '\\' or '..') of at "
              "most 64 bytes, got one of 65");

    // One byte over the limit. Blank text is no valid JSON either, so the size error shows that
    // the length is checked before parsing.
    const platform::Result<ColorTable> bigColors =
        ParseColorTable(std::string(MaxColorTableBytes + 1, ' '), "colors.json");
    ASSERT_FALSE(bigColors);
    EXPECT_EQ(bigColors.Error(), "colors.json: cannot be read (larger than 1048576 bytes)");
    const platform::Result<SoundTable> bigSounds =
        ParseSoundTable(std::string(MaxSoundTableBytes + 1, ' '), "sounds.json");
    ASSERT_FALSE(bigSounds);
    EXPECT_EQ(bigSounds.Error(), "sounds.json: cannot be read (larger than 1048576 bytes)");
}
