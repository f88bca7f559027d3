// Hostile text through the readers of data/: nesting, numbers and fields the JSON parser itself must
// bound, and refusals that stay one clean line whatever the input holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data/ColorTable.h"
#include "data/JsonFields.h"
#include "data/LevelFile.h"
#include "data/SoundTable.h"

using namespace boltworks;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{
constexpr const char* Source = "levels/test.json";

// One part, one bolt; `tutorial` and `extra` (more top-level fields) are pasted in as they stand.
std::string Level(const std::string& tutorial = "null", const std::string& extra = "")
{
    return R"({"name": "Level 9", "settings": {"OpenSlots": 2, "OpenWaitSlots": 5, "MinZoom": 0, "MaxZoom": 1},
      "parts": [{"name": "P", "shape": "box", "size": [1, 1, 0.1], "position": [0, 0, 0],
                 "rotation": [0, 0, 0], "color": "#FFFFFF", "bolts": ["B"]}],
      "bolts": [{"name": "B", "position": [0, 0, -0.06], "rotation": [0, 180, 0],
                 "screws": ["Red", "Red", "Red"]}])" +
           extra + R"(, "tutorial": )" + tutorial + "}";
}

// `depth` objects nested in each other: {"a":{"a":...{"a":1}...}}.
std::string NestedObjects(std::size_t depth)
{
    std::string text;
    text.reserve(depth * 6 + 1);
    for (std::size_t i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text.append(depth, '}');
    return text;
}

// A message fit for one terminal line: it names the source first and holds no control character.
void ExpectOneCleanLine(const std::string& message, const std::string& source)
{
    EXPECT_THAT(message, StartsWith(source + ": "));
    for (const char c : message)
        ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << message;
    EXPECT_LT(message.size(), 2048u) << message.substr(0, 200);
}
} // namespace

// About 600 KB of objects nested 100,000 deep in a tutorial: refused by the parser itself, so no later
// code ever walks a deep value.
TEST(JsonText, NestingDeeperThanTheLimitIsRefusedWhileParsing)
{
    const platform::Result<LevelFile> deep = ParseLevel(Level(NestedObjects(100000)), Source);
    ASSERT_FALSE(deep);
    EXPECT_THAT(deep.Error(), StartsWith(std::string(Source) + ": tutorial.a.a.a"));
    EXPECT_THAT(deep.Error(), HasSubstr("expected at most 16 levels of nested objects and arrays"));
    ExpectOneCleanLine(deep.Error(), Source);

    // Arrays count as levels too, in every reader; the limit itself is allowed.
    const std::string arrays = "{\"screwColors\": " + std::string(20, '[') + std::string(20, ']') + "}";
    const platform::Result<ColorTable> colors = ParseColorTable(arrays, "colors.json");
    ASSERT_FALSE(colors);
    EXPECT_THAT(colors.Error(), StartsWith("colors.json: screwColors[0][0][0]"));
    EXPECT_THAT(colors.Error(), HasSubstr("at most 16 levels"));
    EXPECT_NO_THROW(fields::ParseJson(NestedObjects(fields::MaxNesting)));
    EXPECT_THROW(fields::ParseJson(NestedObjects(fields::MaxNesting + 1)), fields::FieldError);
}

TEST(JsonText, NumbersBeyondTheRangeOfDoublesAreRefusedWithTheirField)
{
    struct Case
    {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {Level("null", R"(, "camera": {"position": [0, 1e400, 0], "rotation": [0, 0, 0]})"),
         "camera.position[1]: expected a number, got 1e400 (beyond the largest number, about 1.8e308)"},
        {Level("null", R"(, "camera": {"position": [0, 0, -1e999], "rotation": [0, 0, 0]})"),
         "camera.position[2]: expected a number, got -1e999"},
        {Level("null", R"(, "freeCamera": )" + std::string(400, '9')),
         "freeCamera: expected a number, got 999"},
    };
    for (const Case& c : cases)
    {
        const platform::Result<LevelFile> r = ParseLevel(c.text, Source);
        ASSERT_FALSE(r) << c.message;
        EXPECT_THAT(r.Error(), StartsWith(std::string(Source) + ": " + c.message));
        ExpectOneCleanLine(r.Error(), Source);
    }
}

// A field written twice would otherwise silently lose its first value.
TEST(JsonText, AFieldGivenTwiceInOneObjectIsRefused)
{
    const platform::Result<LevelFile> r =
        ParseLevel(Level("null", R"(, "freeCamera": true, "freeCamera": false)"), Source);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error(),
              std::string(Source) + ": freeCamera: expected each field once in its object, got it twice");
}

// Names, keys, values and file names may hold newlines, terminal escapes, Unicode line breaks or broken
// UTF-8; none of it reaches the message as it stands.
TEST(JsonText, RefusalsAreOneCleanLineWhateverTheInputHolds)
{
    struct Case
    {
        std::string text;
        std::string message; // what follows "levels/test.json: "
    };
    const std::string longToken(600000, 'x');
    const Case cases[] = {
        {Level("null", R"(, "na\nme": 1)"), "na\\nme: unknown field; expected one of name, settings"},
        {Level("null", R"(, "\u001b[2J\r": 1)"), "\\x1b[2J\\r: unknown field"},
        {Level("null", ", \"\xe2\x80\xa8\": 1"), "\\u2028: unknown field"},
        {Level(R"({"kind": "tap", "bolt": "B\nboltworks: forged"})"),
         "tutorial.bolt: expected a bolt name without control characters"},
        {Level(R"({"kind": "tap", "bolt": ")" + std::string(36, 'a') + "\xc3\xa9" + "aaaa\"}"),
         "tutorial.bolt: expected the name of a bolt in \"bolts\", got \"" + std::string(36, 'a') + "...\""},
        {"\x7f", "not valid JSON at character 1: "},
        {"{\"name\": \"" + longToken, "not valid JSON at character 600010: "},
        {"{\"name\": \"\xff\xfe\"}", "not valid JSON at character 11: "},
    };
    for (const Case& c : cases)
    {
        const platform::Result<LevelFile> r = ParseLevel(c.text, Source);
        ASSERT_FALSE(r) << c.message;
        EXPECT_THAT(r.Error(), StartsWith(std::string(Source) + ": " + c.message));
        ExpectOneCleanLine(r.Error(), Source);
    }

    // The file's own name too.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("boltworks_json_text_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "level\n99.json";
    std::ofstream(file) << "[";
    const platform::Result<LevelFile> named = LoadLevelFile(file);
    ASSERT_FALSE(named);
    EXPECT_THAT(named.Error(), StartsWith(dir.generic_string() + "/level\\n99.json: not valid JSON"));
    const platform::Result<SoundTable> sounds = LoadSoundTable(dir / "sounds\x1b.json");
    ASSERT_FALSE(sounds);
    EXPECT_THAT(sounds.Error(), StartsWith(dir.generic_string() + "/sounds\\x1b.json: cannot be read"));
    std::filesystem::remove_all(dir);
}

TEST(JsonText, EscapedWritesEveryLineBreakingOrControlCharacterAsAnEscape)
{
    struct Case
    {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain \"text\", caf\xc3\xa9", "plain \"text\", caf\xc3\xa9"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {std::string("nul\0!", 5), "nul\\x00!"},
        {"\x1b[31m\x7f", "\\x1b[31m\\x7f"},
        {"next\xc2\x85line\xe2\x80\xa8para\xe2\x80\xa9", "next\\u0085line\\u2028para\\u2029"},
        {"bad \xff\xc3 utf8 \xe2\x80", "bad \\xff\\xc3 utf8 \\xe2\\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fields::Escaped(c.text), c.escaped);
    // A long text is cut at a whole character and says so.
    EXPECT_EQ(fields::Escaped(std::string(10, 'a'), 8), "aaaaa...");
    EXPECT_EQ(fields::Escaped("aaaa\xc3\xa9\xc3\xa9!", 8), "aaaa...");
}
