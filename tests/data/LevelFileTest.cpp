/*
 * Checks the level reader from JSON text to a filled LevelFile or a one-line error, and the
 * warnings given for levels that parse but play badly. One small valid level is the base of nearly
 * every test: a case applies a JSON patch to it, or grows it in memory, then hands the text to
 * ParseLevel. Refusals are compared as text, in the form source, field path, what was expected and
 * what was found, so rewording an error in the reader means changing the tables here too. One test
 * writes real files, to see that LoadLevelFile puts the path it read in front of the same
 * messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/JsonFields.h"
#include "data/LevelFile.h"

using namespace boltworks;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{
// A small valid level touching every field; bad cases are JSON patches of it.
constexpr const char* GoodLevel = R"({
  "name": "Level 9",
  "settings": {"OpenSlots": 2, "OpenWaitSlots": 5, "MinZoom": 0.0, "MaxZoom": 1.2},
  "parts": [
    {"name": "P1", "shape": "box", "size": [0.8, 0.5, 0.06], "position": [0, 0, 0],
     "rotation": [0, 0, 0], "color": "#F6C177", "bolts": ["B1", "B2"]},
    {"name": "P2", "shape": "cylinder", "size": [0.3, 0.3, 0.1], "position": [0, 0, 0.2],
     "rotation": [10, 90, 0], "color": "#8ecae680", "bolts": ["B2"]}
  ],
  "bolts": [
    {"name": "B1", "position": [0.25, 0.1, -0.04], "rotation": [0, 180, 0],
     "screws": ["Red", "Red", "Blue"]},
    {"name": "B2", "position": [-0.25, 0.1, -0.04], "rotation": [0, 180, 0],
     "screws": ["Blue", "Red", "Blue"], "offsetZ": 0.04}
  ],
  "rails": [{"name": "R1", "shape": "box", "size": [1, 0.05, 0.05], "position": [0, -0.3, 0],
             "rotation": [0, 0, 0], "color": "#888888"}],
  "camera": {"position": [0, 0.2, -2.5], "rotation": [5, 0, 0]},
  "tutorial": null
})";

// Goes in as ParseLevel's second argument and comes back as the prefix of each error, so the
// tables below hold just what follows "levels/test.json: ".
constexpr const char* Source = "levels/test.json";

// Applies the operations of a JSON Patch to the good level in order, so a later one sees the
// result of an earlier one. A path ending in "/-" appends to an array, and "add" on an existing
// member replaces it. Replacing or removing a path that does not exist throws, so a mistyped path
// stops the test instead of leaving the level unchanged.
std::string Patched(const char* patch)
{
    // patch() returns a changed copy and the base is parsed afresh on each call, so no case can
    // affect another. dump() writes compact text with sorted keys, so the result does not keep the
    // layout or field order of GoodLevel.
    return nlohmann::json::parse(GoodLevel).patch(nlohmann::json::parse(patch)).dump();
}
} // namespace

// Follows the good level field by field. ASSERT guards what later lines depend on, such as the
// result, the list sizes and the optional camera, because a failed ASSERT leaves the test before a
// missing element is read; EXPECT lets the remaining fields still be compared.
TEST(LevelFile, ParsesEveryField)
{
    const platform::Result<LevelFile> r = ParseLevel(GoodLevel, Source);
    ASSERT_TRUE(r) << r.Error();
    const LevelFile& level = r.Value();
    EXPECT_EQ(level.Name, "Level 9");
    EXPECT_EQ(level.Settings.OpenSlots, 2);
    EXPECT_EQ(level.Settings.OpenWaitSlots, 5);
    // The file's 1.2 is kept as a float, so it is compared with 1.2f to within a few rounding
    // steps.
    EXPECT_FLOAT_EQ(level.Settings.MaxZoom, 1.2f);

    ASSERT_EQ(level.Parts.size(), 2u);
    const PartData& p2 = level.Parts[1];
    EXPECT_EQ(p2.Shape, PartShape::Cylinder);
    EXPECT_TRUE(platform::NearlyEqual(p2.Size, {0.3f, 0.3f, 0.1f}));
    EXPECT_TRUE(platform::NearlyEqual(p2.Rotation, {10, 90, 0}));
    EXPECT_EQ(p2.Bolts, std::vector<std::string>{"B2"});
    // "#F6C177" is opaque; "#8ecae680" carries its alpha, in either letter case.
    EXPECT_NEAR(level.Parts[0].Color.r, 246 / 255.0f, 1e-6f);
    // Each pair of hex digits is one channel divided by 255: F6 is 15*16+6 = 246, C1 is 12*16+1 =
    // 193 and 77 is 7*16+7 = 119. The alpha pair 80 of the second part is 128, about 0.502.
    EXPECT_NEAR(level.Parts[0].Color.g, 193 / 255.0f, 1e-6f);
    EXPECT_NEAR(level.Parts[0].Color.b, 119 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(level.Parts[0].Color.a, 1.0f);
    EXPECT_NEAR(p2.Color.a, 128 / 255.0f, 1e-6f);

    ASSERT_EQ(level.Bolts.size(), 2u);
    EXPECT_EQ(level.Bolts[0].Screws,
              (std::vector<ColorType>{ColorType::Red, ColorType::Red, ColorType::Blue}));
    // B1 leaves offsetZ out and gets the default spacing; B2 sets its own 0.04.
    EXPECT_FLOAT_EQ(level.Bolts[0].OffsetZ, DefaultScrewSpacing);
    EXPECT_FLOAT_EQ(level.Bolts[1].OffsetZ, 0.04f);
    EXPECT_TRUE(platform::NearlyEqual(level.Bolts[1].Position, {-0.25f, 0.1f, -0.04f}));

    ASSERT_EQ(level.Rails.size(), 1u);
    EXPECT_EQ(level.Rails[0].Name, "R1");
    ASSERT_TRUE(level.Camera);
    EXPECT_TRUE(platform::NearlyEqual(level.Camera->Position, {0, 0.2f, -2.5f}));
    // The file says "tutorial": null, which parses to an empty optional and not to an error.
    EXPECT_FALSE(level.Tutorial);
    // FindBolt returns the address of the element inside level.Bolts, not of a copy, so the
    // pointer is good only while the level lives and its list is not resized.
    EXPECT_EQ(FindBolt(level, "B2"), &level.Bolts[1]);
    // P1 exists, but as a part: the lookup goes through bolts alone and gives null for other
    // names.
    EXPECT_EQ(FindBolt(level, "P1"), nullptr);
}

// Without rails and camera the level must still load, with an empty list and an empty optional.
// The tutorial object becomes a kind plus the one field that goes with it: a bolt for "tap", an
// ability for "grant".
TEST(LevelFile, OptionalFieldsMayBeLeftOutAndTheTutorialIsKept)
{
    const platform::Result<LevelFile> r = ParseLevel(Patched(R"([
        {"op": "remove", "path": "/rails"}, {"op": "remove", "path": "/camera"},
        {"op": "replace", "path": "/tutorial", "value": {"kind": "tap", "bolt": "B1"}}])"),
                                                     Source);
    ASSERT_TRUE(r) << r.Error();
    EXPECT_TRUE(r.Value().Rails.empty());
    EXPECT_FALSE(r.Value().Camera);
    // GoodLevel has no freeCamera field, so this is the default value.
    EXPECT_FALSE(r.Value().FreeCamera);
    ASSERT_TRUE(r.Value().Tutorial);
    EXPECT_EQ(r.Value().Tutorial->Kind, TutorialKind::Tap);
    EXPECT_EQ(r.Value().Tutorial->Bolt, "B1");

    // A level holds a single tutorial, so the second kind needs a parse of its own.
    const platform::Result<LevelFile> grant = ParseLevel(
        Patched(
            R"([{"op": "replace", "path": "/tutorial", "value": {"kind": "grant", "ability": "Magnet"}}])"),
        Source);
    ASSERT_TRUE(grant) << grant.Error();
    EXPECT_EQ(grant.Value().Tutorial->Kind, TutorialKind::Grant);
    EXPECT_EQ(grant.Value().Tutorial->Ability, "Magnet");
}

// Runs a table of broken files, each with one fault, and requires one line of error that names the
// exact field. The table covers syntax, missing and unknown fields, wrong types, ranges, and names
// that must refer to each other.
TEST(LevelFile, EachBadFileGetsOneMessageNamingFileFieldAndExpectation)
{
    struct Case
    {
        // Owns its text because Patched returns a temporary; the message can stay a plain pointer
        // since it is a literal.
        std::string text;
        const char* message; // what must follow "levels/test.json: "
    };
    const Case cases[] = {
        {"{\"name\": \"Level 9\",\n \"settings\": }",
         "not valid JSON at line 2, column 14: syntax error while parsing value"},
        {"[1, 2]", "expected a JSON object holding the level's fields at the top level, got an array of 2"},
        {Patched(R"([{"op": "remove", "path": "/name"}])"),
         "name: missing; expected a non-empty scene name (e.g. \"Level 1\")"},
        {Patched(R"([{"op": "replace", "path": "/name", "value": "../x"}])"),
         "name: expected a non-empty scene name without '/', '\\' or '..' (e.g. \"Level 1\"), got \"../x\""},
        {Patched(R"([{"op": "replace", "path": "/name", "value": "Main Menu"}])"),
         "name: expected a level's scene name (\"Main Menu\" is the menu's), got \"Main Menu\""},
        {Patched(R"([{"op": "add", "path": "/nmae", "value": "Level 9"}])"),
         "nmae: unknown field; expected one of name, settings, parts, bolts, rails, camera, freeCamera, "
         "tutorial"},
        {Patched(R"([{"op": "replace", "path": "/parts/0/size", "value": [0.8, 0.5]}])"),
         "parts[0].size: expected an array of 3 numbers from 0.001 to 10, got an array of 2"},
        {Patched(R"([{"op": "replace", "path": "/parts/1/size/1", "value": -0.2}])"),
         "parts[1].size[1]: expected a number from 0.001 to 10, got -0.2"},
        {Patched(R"([{"op": "replace", "path": "/rails/0/size/2", "value": 0}])"),
         "rails[0].size[2]: expected a number from 0.001 to 10, got 0"},
        {Patched(R"([{"op": "replace", "path": "/parts/0/position/1", "value": "0.5"}])"),
         "parts[0].position[1]: expected a number from -10 to 10, got \"0.5\""},
        {Patched(R"([{"op": "replace", "path": "/parts/0/shape", "value": "sphere"}])"),
         "parts[0].shape: expected \"box\" or \"cylinder\", got \"sphere\""},
        {Patched(R"([{"op": "replace", "path": "/parts/1/color", "value": "#8ecae"}])"),
         "parts[1].color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#8ecae\""},
        {Patched(R"([{"op": "add", "path": "/parts/0/bolts/-", "value": "B1"}])"),
         "parts[0].bolts[2]: expected each bolt listed once, got \"B1\""},
        {Patched(R"([{"op": "replace", "path": "/bolts/0/screws/1", "value": "Violet"}])"),
         "bolts[0].screws[1]: expected a colour name (one of Yellow, Red, Blue, Purple, Pink, Green, Gray, "
         "LightBlue, Orange), got \"Violet\""},
        {Patched(R"([{"op": "replace", "path": "/bolts/1/screws/0", "value": "None"}])"),
         "bolts[1].screws[0]: expected a colour name"},
        {Patched(R"([{"op": "replace", "path": "/bolts/0/screws", "value": []}])"),
         "bolts[0].screws: expected a non-empty array of colour names, got an empty array"},
        {Patched(R"([{"op": "replace", "path": "/bolts/1/offsetZ", "value": 0}])"),
         "bolts[1].offsetZ: expected a number from 0.001 to 1, got 0"},
        {Patched(R"([{"op": "add", "path": "/bolts/0/offsetz", "value": 0.03}])"),
         "bolts[0].offsetz: unknown field; expected one of name, position, rotation, screws, offsetZ"},
        {Patched(R"([{"op": "replace", "path": "/parts/1/bolts/0", "value": "B9"}])"),
         "parts[1].bolts[0]: expected the name of a bolt in \"bolts\", got \"B9\""},
        {Patched(R"([{"op": "add", "path": "/bolts/-", "value":
             {"name": "B3", "position": [0, 0, -0.04], "rotation": [0, 180, 0], "screws": ["Red"]}}])"),
         "bolts[2].name: expected a bolt that some part lists in its \"bolts\", got \"B3\""},
        {Patched(R"([{"op": "replace", "path": "/rails/0/name", "value": "B1"}])"),
         "rails[0].name: expected a name not used by another part, bolt or rail (\"B1\" is already "
         "bolts[0].name), "
         "got \"B1\""},
        {Patched(R"([{"op": "replace", "path": "/settings/OpenSlots", "value": 5}])"),
         "settings.OpenSlots: expected a whole number from 0 to 4 (the row has 4 boxes), got 5"},
        {Patched(R"([{"op": "replace", "path": "/settings/OpenSlots", "value": 2.5}])"),
         "settings.OpenSlots: expected a whole number from 0 to 4 (the row has 4 boxes), got 2.5"},
        {Patched(R"([{"op": "replace", "path": "/settings/OpenWaitSlots", "value": 0}])"),
         "settings.OpenWaitSlots: expected a whole number from 1 to 8 (the row has 8 wait slots), got 0"},
        {Patched(R"([{"op": "replace", "path": "/settings/MinZoom", "value": "far"}])"),
         "settings.MinZoom: expected a number from 0 to 10, got \"far\""},
        {Patched(R"([{"op": "remove", "path": "/settings/MaxZoom"}])"),
         "settings.MaxZoom: missing; expected a number from 0 to 10 and not below MinZoom"},
        {Patched(R"([{"op": "add", "path": "/freeCamera", "value": "yes"}])"),
         "freeCamera: expected true or false, got \"yes\""},
        {Patched(R"([{"op": "replace", "path": "/camera/rotation", "value": [0, 0, 0, 1]}])"),
         "camera.rotation: expected an array of 3 numbers from -3600 to 3600, got an array of 4"},
        {Patched(R"([{"op": "replace", "path": "/tutorial", "value": 3}])"),
         "tutorial: expected null or an object, got 3"},
        {Patched(R"([{"op": "replace", "path": "/tutorial", "value": {"kind": "swipe"}}])"),
         "tutorial.kind: expected \"tap\", \"booster\" or \"grant\", got \"swipe\""},
        {Patched(R"([{"op": "replace", "path": "/tutorial", "value": {"kind": "tap", "bolt": "B9"}}])"),
         "tutorial.bolt: expected the name of a bolt in \"bolts\", got \"B9\""},
        {Patched(R"([{"op": "replace", "path": "/tutorial", "value": {"kind": "booster", "bolt": "B1"}}])"),
         "tutorial.bolt: unknown field; expected one of kind"},
        {Patched(R"([{"op": "replace", "path": "/tutorial", "value": {"kind": "booster"}},
                     {"op": "replace", "path": "/settings/OpenWaitSlots", "value": 8}])"),
         "tutorial.kind: expected \"tap\" or \"grant\" on a level that opens every wait slot (\"booster\" opens one "
         "more), got \"booster\""},
        {Patched(
             R"([{"op": "replace", "path": "/tutorial", "value": {"kind": "grant", "ability": "Container"}}])"),
         "tutorial.ability: expected \"AddSlot\", \"Recolor\" or \"Magnet\", got \"Container\""},
    };
    // Collects the complete errors, so that two different faults cannot end in the same text.
    std::set<std::string> seen;
    for (const Case& c : cases)
    {
        const platform::Result<LevelFile> r = ParseLevel(c.text, Source);
        // A wrongly accepted file ends the test here, since there would be no error to read; the
        // expected message shows which case it was.
        ASSERT_FALSE(r) << c.message;
        // Only the start is compared: the JSON library adds its own details after a syntax error,
        // and the "None" case leaves out the list of colours.
        EXPECT_THAT(r.Error(), StartsWith(std::string(Source) + ": " + c.message));
        EXPECT_EQ(r.Error().find('\n'), std::string::npos) << r.Error();
        // insert() returns false in second when the text is already in the set.
        EXPECT_TRUE(seen.insert(r.Error()).second) << "two cases give " << r.Error();
    }
}

// Uses real files, one with a bad value and one that does not exist. The prefix must be the path
// that was opened, so that a designer can tell which of many level files to mend.
TEST(LevelFile, LoadNamesTheFileItRead)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("boltworks_level_file_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "level-77.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadLevelFile opens it.
    std::ofstream(file) << Patched(R"([{"op": "replace", "path": "/parts/0/size/0", "value": -1}])");

    const platform::Result<LevelFile> bad = LoadLevelFile(file);
    ASSERT_FALSE(bad);
    // generic_string() uses forward slashes, and the rest equals what ParseLevel reports for the
    // same fault.
    EXPECT_EQ(bad.Error(), file.generic_string() + ": parts[0].size[0]: expected a number from 0.001 to 10, got -1");

    const platform::Result<LevelFile> missing = LoadLevelFile(dir / "nothing.json");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.Error(), StartsWith((dir / "nothing.json").generic_string() + ": cannot be read"));
    std::filesystem::remove_all(dir);
}

// Warnings are for levels that load but cannot be cleared neatly, so both levels here must parse.
// Screws are counted per colour over all bolts and should come in threes.
TEST(LevelFile, WarningsReportColourCountsAndPartsThatNeverFall)
{
    const platform::Result<LevelFile> good = ParseLevel(GoodLevel, Source);
    ASSERT_TRUE(good) << good.Error();
    // The good level balances: B1 gives two Red and one Blue, B2 one Red and two Blue, so three of
    // each, and both parts list a bolt.
    EXPECT_TRUE(LevelWarnings(good.Value()).empty());

    // Red 4 and Blue 2; P2 holds nothing.
    const platform::Result<LevelFile> odd = ParseLevel(Patched(R"([
        {"op": "replace", "path": "/bolts/1/screws/0", "value": "Red"},
        {"op": "replace", "path": "/parts/1/bolts", "value": []}])"),
                                                       Source);
    // A part with an empty bolt list is accepted. B2 is still listed by P1, so the rule that each
    // bolt belongs to some part also holds.
    ASSERT_TRUE(odd) << odd.Error();
    const std::vector<std::string> warnings = LevelWarnings(odd.Value());
    // The patch turns one of B2's Blue screws Red, which upsets two colours at once; the empty
    // part adds the third warning. The indices below also fix the order, colours first and then
    // parts.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0], HasSubstr("Level 9: Red has 4 screws, not a multiple of 3"));
    EXPECT_THAT(warnings[1], HasSubstr("Level 9: Blue has 2 screws, not a multiple of 3"));
    EXPECT_THAT(warnings[2], HasSubstr("part \"P2\" lists no bolts"));
}

namespace
{
// A level of `bolts` bolts of `screws` screws each, all held by one part; big lists are made in memory.
nlohmann::json LevelOfBolts(std::size_t bolts, std::size_t screws = 3)
{
    // Starting from the good level keeps settings, camera and tutorial valid, so that an error can
    // come only from the lists built here.
    nlohmann::json level = nlohmann::json::parse(GoodLevel);
    level.erase("rails");
    nlohmann::json list = nlohmann::json::array(), boltRows = nlohmann::json::array();
    for (std::size_t i = 0; i < bolts; ++i)
    {
        // Names run from B0 to B followed by bolts - 1, and each goes into both the part's list
        // and the bolt rows.
        const std::string name = "B" + std::to_string(i);
        list.push_back(name);
        // The JSON library turns a braced list of pairs that start with a string into an object,
        // and a list of plain numbers into an array, so this is one bolt row.
        boltRows.push_back({{"name", name},
                            {"position", {0, 0, -0.04}},
                            {"rotation", {0, 180, 0}},
                            {"screws", std::vector<std::string>(screws, "Red")}});
    }
    // Keeps the first part alone. The second lists B2, a name that does not exist when fewer than
    // three bolts are made.
    level["parts"] = nlohmann::json::array({level["parts"][0]});
    // The part must list every bolt made, or the level would be refused for a bolt that no part
    // holds.
    level["parts"][0]["bolts"] = list;
    level["bolts"] = boltRows;
    return level;
}

// Repeats a row with its index added to the name: P1 becomes P10, P11, P12 and so on. The names
// stay distinct, so a list that is too long is refused for its length and not for a repeated name.
nlohmann::json Copies(const nlohmann::json& row, std::size_t count)
{
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t i = 0; i < count; ++i)
    {
        rows.push_back(row);
        rows.back()["name"] = row["name"].get<std::string>() + std::to_string(i);
    }
    return rows;
}
} // namespace

// Every list has a cap and every check over names is linear or n log n: a list at its cap is read in
// about a millisecond per thousand names, a longer one is refused before any name is looked at.
TEST(LevelFile, ListsAreCappedAndChecksOverNamesStayLinear)
{
    // Exactly MaxBolts bolts, listed by one part, must be accepted: the cap itself is allowed.
    const nlohmann::json full = LevelOfBolts(MaxBolts);
    const platform::Result<LevelFile> accepted = ParseLevel(full.dump(), Source);
    ASSERT_TRUE(accepted) << accepted.Error();
    EXPECT_EQ(accepted.Value().Bolts.size(), MaxBolts);

    nlohmann::json duplicate = full;
    // The last entry repeats the name at index 7, so the error points at index MaxBolts - 1, the
    // later of the two. The bolt that lost its entry is now unlisted as well, but the duplicate is
    // what gets reported.
    duplicate["parts"][0]["bolts"].back() = "B7";

    // One real bolt name plus 100000 that match no bolt gives 100001 entries. The expected error
    // speaks of the length, not of an unknown bolt, which shows that the cap is tested first.
    nlohmann::json longList = LevelOfBolts(1);
    for (int i = 0; i < 100000; ++i)
        longList["parts"][0]["bolts"].push_back("N" + std::to_string(i));

    nlohmann::json manyBolts = LevelOfBolts(MaxBolts + 1);
    // Cuts the part's list to one name; with 4097 names it would break its own cap and could hide
    // the error about "bolts".
    manyBolts["parts"][0]["bolts"] = {"B0"};
    nlohmann::json manyParts = nlohmann::json::parse(GoodLevel);
    manyParts["parts"] = Copies(manyParts["parts"][0], MaxParts + 1);
    nlohmann::json manyRails = nlohmann::json::parse(GoodLevel);
    manyRails["rails"] = Copies(manyRails["rails"][0], MaxRails + 1);
    nlohmann::json longName = nlohmann::json::parse(GoodLevel);
    // One byte over the limit, on a rail, whose name no other field refers to.
    longName["rails"][0]["name"] = std::string(fields::MaxNameLength + 1, 'r');

    struct Case
    {
        std::string text;
        std::string message;
    };
    // The caps appear as plain numbers in most messages, so changing a constant makes a case fail
    // until its text is updated. The last case is one space more than the largest allowed file; it
    // must be refused for its size before the JSON parser sees it, or a syntax error would come
    // back instead.
    const Case cases[] = {
        {duplicate.dump(),
         "parts[0].bolts[" + std::to_string(MaxBolts - 1) + "]: expected each bolt listed once, got \"B7\""},
        {longList.dump(),
         "parts[0].bolts: expected an array of bolt names (at most 4096), got an array of 100001"},
        {manyBolts.dump(), "bolts: expected an array of bolts (at most 4096), got an array of 4097"},
        {LevelOfBolts(1, MaxScrewsPerBolt + 1).dump(),
         "bolts[0].screws: expected a non-empty array of colour names (at most 32), got an array of 33"},
        {manyParts.dump(), "parts: expected a non-empty array of parts (at most 1024), got an array of 1025"},
        {manyRails.dump(), "rails: expected an array of rails (at most 1024), got an array of 1025"},
        {longName.dump(), "rails[0].name: expected a name of at most 64 bytes, got one of 65"},
        {std::string(MaxLevelFileBytes + 1, ' '), "cannot be read (larger than 4194304 bytes)"},
    };
    for (const Case& c : cases)
    {
        const platform::Result<LevelFile> r = ParseLevel(c.text, Source);
        ASSERT_FALSE(r) << c.message;
        // These messages are complete, so the whole error is compared and not just its start.
        EXPECT_EQ(r.Error(), std::string(Source) + ": " + c.message);
    }
}

// Numbers are checked as the game stores them (floats) against ranges that fit a phone-sized toy model:
// a number that passes as a double but is 0 or infinity as a float, and finite but absurd sizes, poses,
// spacings and zooms, are refused; the bounds themselves are allowed.
TEST(LevelFile, NumbersOutsideTheirRangesAreRefusedAsStored)
{
    // Holds only the patch, which the loop applies to the good level, and uses an empty message to
    // mark a level that must load.
    struct Case
    {
        const char* patch;
        const char* message; // empty: the file is accepted
    };
    // As a float 1e-50 becomes 0 and 1e39 is beyond the largest value, about 3.4e38, while 1e30
    // and -3e38 are finite but far outside the range. The error still shows the number as the file
    // gave it. Raising MinZoom to 2 is reported under MaxZoom, whose 1.2 is now below it. In the
    // last case both zooms are 10, which is allowed because MaxZoom may equal MinZoom.
    const Case cases[] = {
        {R"([{"op": "replace", "path": "/parts/0/size/0", "value": 1e-50}])",
         "parts[0].size[0]: expected a number from 0.001 to 10, got 1e-50"},
        {R"([{"op": "replace", "path": "/parts/1/size/2", "value": 1e300}])",
         "parts[1].size[2]: expected a number from 0.001 to 10, got 1e+300"},
        {R"([{"op": "replace", "path": "/rails/0/size/1", "value": 10.5}])",
         "rails[0].size[1]: expected a number from 0.001 to 10, got 10.5"},
        {R"([{"op": "replace", "path": "/parts/0/position/0", "value": 1e39}])",
         "parts[0].position[0]: expected a number from -10 to 10, got 1e+39"},
        {R"([{"op": "replace", "path": "/parts/1/position/0", "value": 1e30}])",
         "parts[1].position[0]: expected a number from -10 to 10, got 1e+30"},
        {R"([{"op": "replace", "path": "/bolts/1/position/2", "value": -10.01}])",
         "bolts[1].position[2]: expected a number from -10 to 10, got -10.01"},
        {R"([{"op": "replace", "path": "/camera/position/1", "value": -3e38}])",
         "camera.position[1]: expected a number from -10 to 10, got -3e+38"},
        {R"([{"op": "replace", "path": "/bolts/0/rotation/1", "value": 3600.5}])",
         "bolts[0].rotation[1]: expected a number from -3600 to 3600, got 3600.5"},
        {R"([{"op": "replace", "path": "/camera/rotation/0", "value": -1e20}])",
         "camera.rotation[0]: expected a number from -3600 to 3600, got -1e+20"},
        {R"([{"op": "replace", "path": "/bolts/1/offsetZ", "value": 1e-50}])",
         "bolts[1].offsetZ: expected a number from 0.001 to 1, got 1e-50"},
        {R"([{"op": "replace", "path": "/bolts/1/offsetZ", "value": 2}])",
         "bolts[1].offsetZ: expected a number from 0.001 to 1, got 2"},
        {R"([{"op": "replace", "path": "/settings/MinZoom", "value": -0.5}])",
         "settings.MinZoom: expected a number from 0 to 10, got -0.5"},
        {R"([{"op": "replace", "path": "/settings/MaxZoom", "value": 1e39}])",
         "settings.MaxZoom: expected a number from 0 to 10 and not below MinZoom, got 1e+39"},
        {R"([{"op": "replace", "path": "/settings/MinZoom", "value": 2}])",
         "settings.MaxZoom: expected a number from 0 to 10 and not below MinZoom, got 1.2"},
        // The bounds.
        {R"([{"op": "replace", "path": "/parts/0/size", "value": [0.001, 10, 0.001]},
             {"op": "replace", "path": "/parts/1/position", "value": [-10, 10, 10]},
             {"op": "replace", "path": "/bolts/0/rotation", "value": [-3600, 3600, 0]},
             {"op": "replace", "path": "/bolts/1/offsetZ", "value": 1},
             {"op": "replace", "path": "/settings/MinZoom", "value": 10},
             {"op": "replace", "path": "/settings/MaxZoom", "value": 10}])",
         ""},
    };
    for (const Case& c : cases)
    {
        const platform::Result<LevelFile> r = ParseLevel(Patched(c.patch), Source);
        // Accepted levels have no error to compare, so the loop goes on to the next case after
        // checking the result.
        if (std::string(c.message).empty())
        {
            EXPECT_TRUE(r) << r.Error();
            continue;
        }
        ASSERT_FALSE(r) << c.message;
        EXPECT_EQ(r.Error(), std::string(Source) + ": " + c.message);
    }
}
