// The keys of the stored settings and the access layer over them.

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "meta/KeyConstants.h"
#include "meta/SaveExtension.h"
#include "meta/StoredKeys.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{

// Checks the keys and values of the stored settings at three levels: the key texts, the StoredKeys
// table with its ranges, and the reads and writes of SaveExtension. The tests on bad values use
// StoredFile, which lets Settings create a database in a new folder and then writes raw SQL into
// it before Settings opens it again. Reads then go through SaveExtension, and a string stream
// handed to Settings catches what it reports. A test must therefore put its value in before
// opening the settings it reads from.
TEST(StoredKeysTest, KeyTexts)
{
    // These texts are what a settings file holds, so changing one would leave values stored under
    // the old text unread. "#ability_" is a prefix to which the booster's name is added, as in
    // "#ability_Magnet".
    const std::pair<const char*, const char*> keys[] = {
        {KeyConstants::Level, "#level"},          {KeyConstants::Levels, "#levels"},
        {KeyConstants::FakeLevel, "#fake_level"}, {KeyConstants::FirstStart, "#first_game"},
        {KeyConstants::Audio, "#audio"},          {KeyConstants::Vibration, "#vibration"},
        {KeyConstants::Money, "#money"},          {KeyConstants::Ability, "#ability_"},
        {KeyConstants::Tutorial1, "#tutorial_1"}, {KeyConstants::Tutorial2, "#tutorial_2"},
        {KeyConstants::Tutorial3, "#tutorial_3"}, {KeyConstants::Tutorial4, "#tutorial_4"},
        {KeyConstants::AllOpen, "#all_open"},
    };
    // STREQ compares the characters; comparing the pointers would say nothing about the text.
    for (const auto& [key, text] : keys)
        EXPECT_STREQ(key, text);
}

TEST(StoredKeysTest, AbsentValuesReadAsAFreshInstall)
{
    GameRuntime game;
    platform::Settings& settings = game.runtime.GetSettings();
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::Money), 0);
    // The key is put together from prefix and name, so this also covers a key that is not a
    // constant of its own.
    EXPECT_EQ(SaveExtension::GetSave(settings, std::string(KeyConstants::Ability) + "Magnet"), 0);
    EXPECT_EQ(SaveExtension::GetLevels(settings), "");

    SaveExtension::SetSave(settings, KeyConstants::Money, 1200);
    // The comma at the end is part of the test: the text must come back exactly as stored, without
    // being split or trimmed.
    SaveExtension::SaveLevels(settings, "Level 2,Level 1,");
    EXPECT_EQ(SaveExtension::GetSave(settings, KeyConstants::Money), 1200);
    EXPECT_EQ(SaveExtension::GetLevels(settings), "Level 2,Level 1,");
    // Reads past SaveExtension with a fallback that differs from the stored text, which proves
    // that the value lies under the Levels key.
    EXPECT_EQ(settings.GetString(KeyConstants::Levels, "absent"), "Level 2,Level 1,");
}

// A newline at the end of the text adds no empty line, and an empty text gives no lines, so the
// size of the result is the number of lines logged.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A settings file in a folder of its own, and raw SQL to put into it what no game would store.
struct StoredFile
{
    std::filesystem::path dir;
    std::filesystem::path file;

    StoredFile()
    {
        // mkdtemp replaces the six X's in place, so it needs a writable string. The new folder
        // keeps one case's file apart from the next.
        std::string pattern = (std::filesystem::temp_directory_path() / "stored-keys-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        file = platform::SettingsFileIn(dir);
        std::ostringstream ignored;
        // Opening the settings once and dropping them at once leaves a database with its settings
        // table, which the INSERT in Put relies on.
        platform::Settings::Open(file, ignored);
    }
    ~StoredFile()
    {
        // The overload with an error code does not throw when the removal fails; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Stores the SQL literal `value` under `key`.
    void Put(const std::string& key, const std::string& value) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        // The value goes in as SQL, not as quoted text, so a case can choose its storage type:
        // 'on' is a text, 0.5 a real number and x'00ff' a blob. The key is plain text and does get
        // quoted.
        const std::string sql = "INSERT OR REPLACE INTO settings VALUES (" + Quote(key) + ", " + value + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // On success error is still null, and sqlite3_free does nothing with null. On failure the
        // message is memory from SQLite, freed only after it has been printed.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // With %Q SQLite adds the outer single quotes and doubles those inside, so it's becomes
    // 'it''s'. The buffer belongs to SQLite, so it is copied into a std::string before it is
    // freed.
    static std::string Quote(const std::string& text)
    {
        char* quoted = sqlite3_mprintf("%Q", text.c_str());
        std::string out = quoted;
        sqlite3_free(quoted);
        return out;
    }
};

TEST(StoredKeysTest, EveryKeyTheGameReadsHasARow)
{
    const std::string keys[] = {
        KeyConstants::Level,
        KeyConstants::Levels,
        KeyConstants::FakeLevel,
        KeyConstants::FirstStart,
        KeyConstants::Audio,
        KeyConstants::Vibration,
        KeyConstants::ColorBlind,
        KeyConstants::Money,
        std::string(KeyConstants::Ability) + "AddSlot",
        std::string(KeyConstants::Ability) + "Recolor",
        std::string(KeyConstants::Ability) + "Magnet",
        KeyConstants::Tutorial1,
        KeyConstants::Tutorial2,
        KeyConstants::Tutorial3,
        KeyConstants::Tutorial4,
        KeyConstants::AllOpen,
    };
    for (const std::string& key : keys)
    {
        const StoredKey* row = FindStoredKey(key);
        ASSERT_NE(row, nullptr) << key;
        // The range is checked for integer rows only; a string row is limited by its MaxLength
        // instead.
        if (row->Kind == platform::Settings::Kind::Int)
        {
            // Absent is what a key without a stored value reads as, Fallback what a bad value
            // reads as. They can differ, but a Fallback outside the range would itself be a bad
            // value.
            EXPECT_LE(row->Min, row->Absent) << key;
            EXPECT_LE(row->Fallback, row->Max) << key;
            EXPECT_GE(row->Fallback, row->Min) << key;
        }
    }
    // Together with the lookups above, the equal count means that the table has no row missing
    // from this list. A new row needs a line here too.
    EXPECT_EQ(StoredKeys().size(), std::size(keys));
    EXPECT_EQ(FindStoredKey("#ability_Container"), nullptr) << "boosters without stock have no key";
}

// Hostile values per key: each reads as the key's fallback with one line naming the file and the key,
// however often it is read, and the next store of the key puts a good value back.
TEST(StoredKeysTest, HostileValuesReadAsTheFallbackAndTheNextStoreRepairsThem)
{
    struct Case
    {
        std::string key;
        std::string value; // an SQL literal
        int reads;         // the integer it must read as
        std::string found; // how the line names what was there
    };
    // Too long to repeat in a log line, so the report gives its size instead.
    const std::string big = "'" + std::string(70'000, 'L') + "'";
    // The cases fail in different ways. 1000000001 fits into 32 bits but lies beyond the range for
    // money, while 4294967296 is 2^32, which cut to 32 bits would pass as a harmless 0. 7.0 and
    // '1000' look like whole numbers but have the wrong storage type. The "forged" text holds a
    // line break that would start a second log line if it were printed as it is.
    const Case cases[] = {
        {"#audio", "'on'", 1, "got the text \"on\""},
        {"#vibration", "'yes'", 1, "got the text \"yes\""},
        {"#colorblind", "0.5", 1, "got the real number 0.5"},
        {"#first_game", "'done'", 1, "got the text \"done\""},
        {"#money", "-800", 0, "got -800"},
        {"#money", "1000000001", 0, "got 1000000001"},
        {"#money", "4294967296", 0, "got the whole number 4294967296, beyond 32 bits"},
        {"#money", "12.5", 0, "got the real number 12.5"},
        {"#money", "x'00ff'", 0, "got a blob of 2 bytes"},
        {"#money", "'1000'", 0, "got the text \"1000\""},
        {"#level", "100000", 0, "got 100000"},
        {"#fake_level", "-3", 1, "got -3"},
        {"#ability_Magnet", "'three'", 0, "got the text \"three\""},
        {"#ability_AddSlot", "1000001", 0, "got 1000001"},
        {"#tutorial_1", "'\n'", 1, "got the text \"\\n\""},
        {"#tutorial_4", "7.0", 1, "got the real number 7.0"},
        {"#all_open", "0.0", 1, "got the real number 0.0"},
        {"#levels", "42", 0, "got the whole number 42"},
        {"#levels", big, 0, "got a text of 70000 bytes"},
        {"#levels", "'Level 1' || char(10) || 'boltworks: forged'", 0,
         "got a text holding control characters"},
    };
    for (const Case& c : cases)
    {
        // Cutting the value to 40 characters keeps the 70,000-letter case from flooding a failure
        // message.
        SCOPED_TRACE(c.key + " = " + c.value.substr(0, 40));
        const StoredFile stored;
        stored.Put(c.key, c.value);
        std::ostringstream log;
        auto settings = platform::Settings::Open(stored.file, log);
        // If the settings were not backed by the file, the repair checked further down could not
        // survive the reopening.
        ASSERT_TRUE(settings->IsPersistent());
        const bool isString = c.key == KeyConstants::Levels;
        // Three reads with a single line expected afterwards show that a bad value is reported
        // once and not at each read.
        for (int read = 0; read < 3; ++read)
        {
            if (isString)
                EXPECT_EQ(SaveExtension::GetLevels(*settings), "");
            else
                EXPECT_EQ(SaveExtension::GetSave(*settings, c.key), c.reads);
        }
        const std::vector<std::string> lines = Lines(log.str());
        ASSERT_EQ(lines.size(), 1u) << log.str();
        // rfind with position 0 matches at the start only, so this tests for a prefix without
        // searching the whole line.
        EXPECT_EQ(lines[0].rfind("boltworks: " + stored.file.string() + ": " + c.key + ": expected ", 0), 0u)
            << lines[0];
        EXPECT_NE(lines[0].find(c.found), std::string::npos) << lines[0];

        // The game's next store of the key is the repair; it is on disk and reads back quietly.
        if (isString)
            SaveExtension::SaveLevels(*settings, "Level 2,Level 1");
        else
            SaveExtension::SetSave(*settings, c.key, 1);
        // Closes the first settings before the file is opened again, so the values read below come
        // from disk. Emptying the log then removes the line about the bad value, and what is left
        // belongs to the second opening.
        settings.reset();
        log.str("");
        settings = platform::Settings::Open(stored.file, log);
        if (isString)
            EXPECT_EQ(SaveExtension::GetLevels(*settings), "Level 2,Level 1");
        else
            EXPECT_EQ(SaveExtension::GetSave(*settings, c.key), 1);
        // For a key such as "#audio" the fallback is 1 as well, so reading 1 alone would not prove
        // the repair. The silent log does.
        EXPECT_EQ(log.str(), "");
    }
}

TEST(StoredKeysTest, GoodValuesAtTheEdgesOfTheirRangesReadAsStored)
{
    const StoredFile stored;
    std::ostringstream log;
    auto settings = platform::Settings::Open(stored.file, log);
    // Runs over the table itself, so a new row is tested at its limits without a change here.
    for (const StoredKey& row : StoredKeys())
    {
        const std::string key(row.Key);
        if (row.Kind == platform::Settings::Kind::String)
        {
            // The limit counts as allowed: a text of exactly MaxLength characters must come back
            // whole.
            const std::string longest(row.MaxLength, 'a');
            // SaveLevels and GetLevels take no key, so this branch writes the Levels key whatever
            // the row says.
            SaveExtension::SaveLevels(*settings, longest);
            EXPECT_EQ(SaveExtension::GetLevels(*settings), longest);
            continue;
        }
        // Both ends belong to the range, so neither may be replaced by the fallback or reported.
        for (int value : {row.Min, row.Max})
        {
            SaveExtension::SetSave(*settings, key, value);
            EXPECT_EQ(SaveExtension::GetSave(*settings, key), value) << key;
        }
    }
    EXPECT_EQ(log.str(), "");
    // A key without a row reads as 0. The log was checked before this read, so the test leaves
    // open whether such a key is reported.
    EXPECT_EQ(SaveExtension::GetSave(*settings, "#not_in_the_table"), 0);
}

} // namespace
} // namespace boltworks::test
