// The debug panel's settings: the shipped file holds only a hash, a fixture's hash opens for its
// own test password, and every bad field is refused with one line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/DebugSettings.h"
#include "platform/base/FileRead.h"
#include "platform/password/PasswordFinder.h"

using namespace boltworks;
using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace
{
const fs::path Content = BOLTWORKS_TEST_CONTENT_DIR;
// Made by `debughash --out` with the password below; only tests use it.
const fs::path Fixture = BOLTWORKS_TEST_DEBUG_FIXTURE;
// This password and the hash in Fixture belong together; changing one alone makes the tests below
// fail.
constexpr std::string_view FixturePassword = "hunter2";

// The check is EXPECT because ASSERT returns without a value and cannot stand in a function that
// returns a string. A file that cannot be read marks the test as failed and yields empty text,
// which the caller then tries to parse.
std::string Text(const fs::path& file)
{
    platform::Result<std::string> text = platform::ReadFile(file);
    EXPECT_TRUE(text) << text.Error();
    return text ? text.Value() : std::string();
}
} // namespace

TEST(DebugSettings, TheShippedFileHoldsOnlyTheDocumentedFieldsAndNoClearPassword)
{
    const std::string text = Text(Content / DebugFileName);
    const platform::Result<DebugSettings> loaded = ParseDebugSettings(text, "debug.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value().UnlockCount, 5);
    EXPECT_EQ(loaded.Value().Password.length, 7u);
    EXPECT_EQ(loaded.Value().Password.cost.passes, DebugPasswordCost.passes);
    EXPECT_EQ(loaded.Value().Password.cost.memoryKiB, DebugPasswordCost.memoryKiB);
    // Exactly what debughash writes: no further field, comment or spacing could hide anything.
    EXPECT_EQ(text, DebugSettingsText(loaded.Value()));

    // Outside the salt and the hash (random base64), no run of digits as long as the password: a
    // password typed into the file by mistake would show as one.
    const Json root = Json::parse(text);
    std::string rest = text;
    for (const char* key : {"salt", "hash"})
    {
        // Base64 characters need no escapes in JSON, so the decoded value stands in the file
        // exactly as it does here. If find missed it, erase would throw, which fails the test as
        // well.
        const std::string encoded = root["password"][key].get<std::string>();
        rest.erase(rest.find(encoded), encoded.size());
    }
    // With a length of 7 the pattern is [0-9]{7,}. The memory cost has at most four digits, so it
    // stays below that.
    const std::regex digits("[0-9]{" + std::to_string(loaded.Value().Password.length) + ",}");
    EXPECT_FALSE(std::regex_search(rest, digits)) << rest;
}

TEST(DebugSettings, TheFixturesHashOpensForItsTestPasswordOnly)
{
    const platform::Result<DebugSettings> loaded = LoadDebugSettings(Fixture);
    ASSERT_TRUE(loaded) << loaded.Error();
    const platform::HashedPassword& password = loaded.Value().Password;
    EXPECT_TRUE(platform::IsPassword(password, FixturePassword));
    // The wrong guesses in order: nothing, one character short, another last character, other
    // case, and the password with text around it.
    for (const char* wrong : {"", "hunter", "hunter3", "HUNTER2", "xxhunter2yy"})
        EXPECT_FALSE(platform::IsPassword(password, wrong)) << wrong;

    // The finder looks for the password inside longer text, unlike IsPassword: the last guess
    // refused above is accepted here, while text that stops one character short is not.
    platform::PasswordFinder finder(password);
    EXPECT_FALSE(finder.Check("xxhunter"));
    EXPECT_TRUE(finder.Check("xxhunter2yy"));
}

TEST(DebugSettings, WrittenSettingsReadBackTheSame)
{
    DebugSettings settings;
    settings.UnlockCount = 12;
    // The text is 5 bytes but 4 characters, since \xC3\xA4 is one letter in UTF-8, so the length
    // expected below is 4, the smallest the reader takes. The cost {1, 8} is the lowest allowed,
    // which keeps hashing quick.
    settings.Password = platform::HashNewPassword("p\xC3\xA4ss", {1, 8}).value();
    const platform::Result<DebugSettings> back =
        ParseDebugSettings(DebugSettingsText(settings), "debug.json");
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value().UnlockCount, 12);
    EXPECT_EQ(back.Value().Password.salt, settings.Password.salt);
    EXPECT_EQ(back.Value().Password.hash, settings.Password.hash);
    EXPECT_EQ(back.Value().Password.length, 4u);
    EXPECT_TRUE(platform::IsPassword(back.Value().Password, "p\xC3\xA4ss"));
}

TEST(DebugSettings, BadFilesAreRefusedWithOneLineNamingTheField)
{
    struct Case
    {
        // A JSON Patch for the valid fixture, so each case has one bad field and nothing else to
        // be refused for.
        const char* patch;
        // The start of the refusal after "debug.json: "; the message may go on beyond it.
        const char* message;
    };
    // Several numbers sit just outside their range: passes 4 against 3, length 3 against 4,
    // unlockCount 0 and 101 against 1 to 100. The short salt has 16 base64 characters, and 16 / 4
    // * 3 gives the 12 bytes its message names.
    const Case cases[] = {
        {R"([{"op": "replace", "path": "/password/algorithm", "value": "pbkdf2"}])",
         R"(password.algorithm: expected "argon2id", got "pbkdf2")"},
        {R"([{"op": "replace", "path": "/password/salt", "value": "not base64!"}])",
         R"(password.salt: expected base64 text (A-Z, a-z, 0-9, + and /, padded with =), got "not base64!")"},
        {R"([{"op": "replace", "path": "/password/salt", "value": "c2FsdHNhbHRzYWx0"}])",
         "password.salt: expected base64 text of 16 bytes, got 12 bytes"},
        {R"([{"op": "replace", "path": "/password/hash", "value": "AAAAAAAAAAAAAAAAAAAAAA=="}])",
         "password.hash: expected base64 text of 32 bytes, got 16 bytes"},
        {R"([{"op": "replace", "path": "/password/hash", "value": 12}])",
         "password.hash: expected base64 text of 32 bytes, got 12"},
        {R"([{"op": "remove", "path": "/password/hash"}])",
         "password.hash: missing; expected base64 text of 32 bytes"},
        {R"([{"op": "replace", "path": "/password/passes", "value": 4}])",
         "password.passes: expected a whole number from 1 to 3, got 4"},
        {R"([{"op": "replace", "path": "/password/memoryKiB", "value": 4096}])",
         "password.memoryKiB: expected a whole number from 8 to 2048, got 4096"},
        {R"([{"op": "replace", "path": "/password/length", "value": 3}])",
         "password.length: expected a whole number from 4 to 64 (characters of the password), got 3"},
        {R"([{"op": "add", "path": "/password/text", "value": "x"}])",
         "password.text: unknown field; expected one of algorithm, passes, memoryKiB, salt, hash, length"},
        {R"([{"op": "replace", "path": "/password", "value": "hunter2"}])",
         "password: expected an object with algorithm, passes, memoryKiB, salt, hash and length, got "
         "\"hunter2\""},
        {R"([{"op": "replace", "path": "/unlockCount", "value": 0}])",
         "unlockCount: expected a whole number from 1 to 100 (taps on each unlock button), got 0"},
        {R"([{"op": "replace", "path": "/unlockCount", "value": 101}])",
         "unlockCount: expected a whole number from 1 to 100 (taps on each unlock button), got 101"},
        {R"([{"op": "replace", "path": "/unlockCount", "value": 2.5}])",
         "unlockCount: expected a whole number from 1 to 100 (taps on each unlock button), got 2.5"},
        {R"([{"op": "remove", "path": "/unlockCount"}])", "unlockCount: missing; expected a whole number"},
        {R"([{"op": "add", "path": "/passwrd", "value": 1}])",
         "passwrd: unknown field; expected one of password, unlockCount"},
    };
    const Json fixture = Json::parse(Text(Fixture));
    for (const Case& c : cases)
    {
        // patch returns a changed copy, so the fixture stays valid for the next case.
        const platform::Result<DebugSettings> r =
            ParseDebugSettings(fixture.patch(Json::parse(c.patch)).dump(), "debug.json");
        ASSERT_FALSE(r) << c.message;
        EXPECT_THAT(r.Error(), ::testing::StartsWith(std::string("debug.json: ") + c.message));
        EXPECT_THAT(r.Error(), Not(HasSubstr("\n")));
    }

    const platform::Result<DebugSettings> notJson = ParseDebugSettings("{\"password\": ", "debug.json");
    ASSERT_FALSE(notJson);
    EXPECT_THAT(notJson.Error(), ::testing::StartsWith("debug.json: not valid JSON"));

    // The file is read only up to its limit.
    const fs::path big =
        fs::temp_directory_path() / ("boltworks-debug-" + std::to_string(::getpid()) + ".json");
    // One byte over the limit. The stream is a temporary, so it is closed and its bytes are
    // written out by the end of this statement, before the file is loaded.
    std::ofstream(big) << std::string(DebugFileLimit + 1, ' ');
    const platform::Result<DebugSettings> tooBig = LoadDebugSettings(big);
    // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
    // the file behind.
    fs::remove(big);
    ASSERT_FALSE(tooBig);
    // Spaces alone are not valid JSON either, so the message has to show that the size was the
    // reason.
    EXPECT_THAT(tooBig.Error(), HasSubstr("cannot be read (larger than 4096 bytes)"));
}
