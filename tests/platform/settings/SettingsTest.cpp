/*
 * Tests the stored key-value table against real files: a test opens it on a path in its own
 * temporary folder, changes it, closes it by destroying the object, and reopens it to see what
 * reached the disk. The fixture's stream gathers what the tables report, so the tests check the
 * log as well as the values. Damage is done with plain file writes or direct SQLite calls while no
 * table is open. Sudden death and a full disk are played out in forked children, and the parent
 * then judges them by the file, the exit status or a pipe.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"

using namespace platform;
namespace fs = std::filesystem;

namespace
{
using Kind = Settings::Kind;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream-buffer iterators copy raw bytes, whitespace and NULs included, where formatted
    // reading would skip whitespace. A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    // Opening truncates what was there, and the temporary stream is destroyed at the end of the
    // statement, so the bytes are flushed and the file closed before a table opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(unsigned seed, std::size_t size)
{
    // The standard fixes this engine's sequence for a given seed, so the same garbage is made on
    // every run. Different seeds give the different contents that the second-damage test tells
    // apart.
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(engine());
    return bytes;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and empty text
    // gives none. The tests therefore count reports by counting lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test gets its own folder with a settings file path in it.
struct SettingsTest : ::testing::Test
{
    fs::path dir;
    fs::path file;
    // Shared by the tables a test opens through Open(), so reports add up across reopenings until
    // the test clears it with str("").
    std::ostringstream log;

    SettingsTest()
    {
        // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer
        // rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        file = SettingsFileIn(dir);
    }
    ~SettingsTest() override
    {
        // The error_code overloads keep a failed cleanup from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ec;
        // The read-only folder test takes away write permission; unless it is given back, the
        // folder's contents cannot be removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    std::unique_ptr<Settings> Open() { return Settings::Open(file, log); }

    // The files a damaged settings file was renamed to, without their companions.
    std::vector<fs::path> MovedAside() const
    {
        std::vector<fs::path> moved;
        for (const auto& item : fs::directory_iterator(dir))
        {
            const std::string name = item.path().filename().string();
            // SQLite names its write-ahead log and shared-memory files by adding these endings to
            // the database's name. Counting them would make one damaged file look like two or
            // three.
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with("settings.db.corrupt-") && !companion) moved.push_back(item.path());
        }
        // Directory iteration has no defined order, so sorting makes the result repeatable.
        std::sort(moved.begin(), moved.end());
        return moved;
    }
};

Settings::Entry IntEntry(std::string key, int value)
{
    // The field of the other kind gets a neutral value, "" here and 0 in StringEntry, so that
    // whole entries can be compared with what All() returns.
    return {std::move(key), Kind::Int, value, ""};
}
Settings::Entry StringEntry(std::string key, std::string value)
{
    return {std::move(key), Kind::String, 0, std::move(value)};
}

// Anything that is not Int goes through SetString, so an Unreadable entry must not be passed here:
// its description would be stored as text.
void Store(Settings& settings, const Settings::Entry& e)
{
    if (e.kind == Kind::Int)
        settings.SetInt(e.key, e.intValue);
    else
        settings.SetString(e.key, e.stringValue);
}
} // namespace

TEST_F(SettingsTest, ValuesSurviveReopening)
{
    // These are values that are easily bent on the way to disk: both ends of the int range, an
    // empty key, text outside ASCII, and quotes that would break SQL built by joining strings. The
    // binary value passes its length of 3 because a plain literal would end at the NUL and leave
    // only "a". The text "42" must come back as text and not turn into a number.
    std::vector<Settings::Entry> entries = {
        IntEntry("coins", 1250),
        IntEntry("lowest", INT_MIN),
        IntEntry("highest", INT_MAX),
        IntEntry("negative", -1),
        IntEntry("zero", 0),
        IntEntry("", 7),
        StringEntry("empty", ""),
        StringEntry("name", "Zo\u00eb \u2713 \u87ba\u4e1d"),
        StringEntry("\u043a\u043b\u044e\u0447", "value"),
        StringEntry("it's \"quoted\"'); DROP TABLE settings; --", "O'Neil said \"hi\"; --"),
        StringEntry("binary", std::string("a\0b", 3)),
        StringEntry("looks like a number", "42"),
    };
    {
        // The inner scope destroys this table before the file is opened again, so the second one
        // reads from disk.
        auto settings = Open();
        ASSERT_TRUE(settings->IsPersistent());
        for (const auto& e : entries)
            Store(*settings, e);
    }
    auto settings = Open();
    for (const auto& e : entries)
    {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(settings->HasKey(e.key));
        // Neither 99 nor "fallback" is among the stored values, so a lost entry cannot pass by
        // matching its fallback.
        if (e.kind == Kind::Int)
            EXPECT_EQ(settings->GetInt(e.key, 99), e.intValue);
        else
            EXPECT_EQ(settings->GetString(e.key, "fallback"), e.stringValue);
    }
    // All() returns entries in key order. std::string compares bytes as unsigned values, so the
    // empty key comes first and the Cyrillic one after the ASCII keys.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    EXPECT_EQ(settings->All(), entries);
    EXPECT_EQ(log.str(), "");
}

TEST_F(SettingsTest, OpenedInTheBackgroundATableIsTheOneOpenGivesByItsFirstUse)
{
    {
        auto settings = Open();
        settings->SetInt("coins", 40);
    }
    {
        auto settings = Settings::OpenInBackground(file, log);
        // This read is the first use and comes right after the call, so it has to wait for the
        // opening to finish; answering early would give 0 instead of 40.
        EXPECT_EQ(settings->GetInt("coins"), 40);
        ASSERT_TRUE(settings->IsPersistent());
        settings->SetString("name", "Zo\u00eb");
    }
    // One never used still finishes opening, and closes the file cleanly.
    Settings::OpenInBackground(file, log).reset();
    EXPECT_EQ(Open()->All(),
              (std::vector<Settings::Entry>{IntEntry("coins", 40), StringEntry("name", "Zo\u00eb")}));
    EXPECT_EQ(log.str(), "");

    // A damaged file is moved aside as by Open, and said once the table is first used.
    WriteBytes(file, RandomBytes(7, 3000));
    auto settings = Settings::OpenInBackground(file, log);
    // The first use has to come before the checks below: until then the opening may still be
    // running, and the folder and log may not show the move yet.
    EXPECT_FALSE(settings->HasKey("coins"));
    EXPECT_TRUE(settings->IsPersistent());
    EXPECT_EQ(MovedAside().size(), 1u);
    EXPECT_NE(log.str().find("started afresh"), std::string::npos) << log.str();
}

TEST_F(SettingsTest, AbsentKeysAndOtherKindsGiveTheFallbackAndKindsReplaceEachOther)
{
    auto settings = Open();
    settings->SetInt("level", 4);
    settings->SetString("player", "Ann");
    EXPECT_FALSE(settings->HasKey("missing"));
    EXPECT_EQ(settings->GetInt("missing"), 0);
    EXPECT_EQ(settings->GetInt("missing", 5), 5);
    EXPECT_EQ(settings->GetString("missing"), "");
    EXPECT_EQ(settings->GetString("missing", "x"), "x");
    // A value of the other kind is not converted: text read as an int gives the fallback 9, and
    // the number 4 read as text gives "f".
    EXPECT_EQ(settings->GetInt("player", 9), 9);
    EXPECT_EQ(settings->GetString("level", "f"), "f");

    settings->SetString("level", "four");
    settings->SetInt("player", 1);
    // The reset has to come first. Assigning Open() directly would open the second table while the
    // first still held the file.
    settings.reset();
    settings = Open();
    // Two entries, not four: a write of the other kind takes the key over and leaves no second
    // value beside it.
    EXPECT_EQ(settings->All(),
              (std::vector<Settings::Entry>{StringEntry("level", "four"), IntEntry("player", 1)}));
    EXPECT_EQ(settings->GetInt("level", -3), -3);
    EXPECT_EQ(settings->GetString("player", "f"), "f");
}

TEST_F(SettingsTest, DeletedKeysStayDeletedAndAnEmptiedTableKeepsWorking)
{
    auto settings = Open();
    for (const char* key : {"a", "b", "c"})
        settings->SetInt(key, 1);
    settings->DeleteKey("b");
    // Deleting a key that is absent is allowed and, as the check at the end shows, reports
    // nothing.
    settings->DeleteKey("never stored");
    settings.reset();
    settings = Open();
    EXPECT_EQ(settings->All(), (std::vector<Settings::Entry>{IntEntry("a", 1), IntEntry("c", 1)}));

    settings->DeleteAll();
    EXPECT_TRUE(settings->All().empty());
    settings.reset();
    settings = Open();
    EXPECT_TRUE(settings->All().empty());

    // Writing again after two reopenings shows that DeleteAll removes the entries but leaves the
    // file usable.
    settings->SetString("after", "yes");
    settings.reset();
    settings = Open();
    EXPECT_EQ(settings->All(), std::vector<Settings::Entry>{StringEntry("after", "yes")});
    EXPECT_EQ(log.str(), "");
}

TEST_F(SettingsTest, WriteSurvivesTheProcessBeingKilledRightAfter)
{
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        // The child works on its own copy of memory, so the parent's log would never show what the
        // child's table reports. A separate stream makes that plain.
        std::ostringstream childLog;
        auto settings = Settings::Open(file, childLog);
        settings->SetInt("coins", 77);
        settings->SetString("last level", "12");
        settings->DeleteKey("never stored");
        // SIGKILL cannot be caught, so no destructor runs and nothing is flushed late. What the
        // parent finds must have left the process by the time each call returned.
        raise(SIGKILL);
        // If this were reached, the normal exit would fail the parent's signal check. _exit also
        // skips the fixture's destructor, which would delete the folder the parent still needs.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto settings = Open();
    EXPECT_EQ(settings->GetInt("coins"), 77);
    EXPECT_EQ(settings->GetString("last level"), "12");
    EXPECT_EQ(log.str(), "");
}

// A batch reaches the file whole or not at all: a process killed inside it (even after an inner batch
// has ended) leaves what was there before, one killed after it keeps every write of it.
TEST_F(SettingsTest, ABatchIsKeptWholeOrNotAtAllWhenTheProcessIsKilled)
{
    // Gives true only if the child died by SIGKILL. A child that reads a wrong value leaves
    // through _exit(1), so that failure comes back as false.
    const auto killedChild = [&](bool finishBatch)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            std::ostringstream childLog;
            auto settings = Settings::Open(file, childLog);
            // Written outside any batch, so it is saved at once and is the value an unfinished
            // batch must fall back to.
            settings->SetInt("coins", 1000);
            {
                Settings::Batch purchase(*settings);
                settings->SetInt("coins", 700);
                {
                    // The inner batch ends at its own brace, but its write must wait for the outer
                    // one: saving it here would leave stock at 1 without the note.
                    Settings::Batch inner(*settings);
                    settings->SetInt("stock", 1);
                }
                settings->SetString("note", "bought");
                // Reads see the batch's writes before it ends.
                if (settings->GetInt("coins") != 700 || settings->GetInt("stock") != 1) _exit(1);
                // The signal comes before the closing brace, so the destructor of purchase never
                // runs and the batch stays open. The parent then finds coins at 1000 and neither
                // stock nor note.
                if (!finishBatch) raise(SIGKILL);
            }
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };

    ASSERT_TRUE(killedChild(false));
    {
        auto settings = Open();
        EXPECT_EQ(settings->GetInt("coins"), 1000);
        EXPECT_FALSE(settings->HasKey("stock"));
        EXPECT_FALSE(settings->HasKey("note"));
    }
    ASSERT_TRUE(killedChild(true));
    auto settings = Open();
    EXPECT_EQ(settings->GetInt("coins"), 700);
    EXPECT_EQ(settings->GetInt("stock"), 1);
    EXPECT_EQ(settings->GetString("note"), "bought");
    EXPECT_EQ(log.str(), "");
}

TEST_F(SettingsTest, CommitsCountWritesOutsideBatchesAndBatchesThatWrote)
{
    auto settings = Open();
    // Later counts are taken relative to this, so the test does not depend on what opening the
    // file may have added.
    const std::uint64_t start = settings->Commits();
    settings->SetInt("a", 1);
    settings->SetInt("a", 1); // unchanged: nothing to write
    EXPECT_EQ(settings->Commits(), start + 1);
    {
        Settings::Batch batch(*settings);
        settings->SetInt("a", 2);
        settings->SetInt("b", 3);
        // Two sets and a delete, yet the count stays at start + 1 until the brace, where the whole
        // batch adds one.
        settings->DeleteKey("a");
        EXPECT_EQ(settings->Commits(), start + 1);
    }
    EXPECT_EQ(settings->Commits(), start + 2);
    {
        Settings::Batch empty(*settings);
        // b already holds 3, so this batch has nothing to write and ending it leaves the count
        // alone.
        settings->SetInt("b", 3);
    }
    EXPECT_EQ(settings->Commits(), start + 2);
    // A table in memory counts the same way.
    auto memory = Settings::InMemory();
    memory->SetInt("a", 5);
    memory->SetInt("a", 5);
    {
        Settings::Batch batch(*memory);
        memory->SetInt("a", 6);
        memory->SetString("b", "x");
        EXPECT_EQ(memory->GetInt("a"), 6);
    }
    memory->DeleteKey("absent");
    memory->DeleteAll();
    // The three are the first SetInt, the batch and DeleteAll. The repeated 5 and the absent key
    // add nothing, and a table in memory starts from 0.
    EXPECT_EQ(memory->Commits(), 3u);
}

TEST_F(SettingsTest, DamagedFileIsMovedAsideAndAFreshTableTakesItsPlace)
{
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so the cases fit in an
        // array. Each one leaves a bad file at the path and returns its bytes for comparison after
        // the move.
        std::string (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& f)
         {
             WriteBytes(f, RandomBytes(1, 5000));
             return ReadBytes(f);
         }},
        {"truncated database",
         [](const fs::path& f)
         {
             {
                 // A stream of its own keeps reports made while preparing the file out of the log
                 // that is checked below.
                 std::ostringstream ignored;
                 auto settings = Settings::Open(f, ignored);
                 // 300 values of 200 characters are about 60,000 bytes, so the database spans many
                 // pages and cutting it in half loses stored data, not just spare room.
                 for (int i = 0; i < 300; ++i)
                     settings->SetString("key " + std::to_string(i), std::string(200, 'a' + i % 26));
             }
             // Cut only after the scope above has closed the table; an open one could still write
             // to the file.
             fs::resize_file(f, fs::file_size(f) / 2);
             return ReadBytes(f);
         }},
        {"settings table of another shape",
         [](const fs::path& f)
         {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // This is a sound SQLite database whose settings table has the wrong columns, so only
             // a look at the table's shape can reject it.
             sqlite3_exec(
                 db, "CREATE TABLE settings (name TEXT, amount REAL); INSERT INTO settings VALUES ('x', 1.5)",
                 nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return ReadBytes(f);
         }},
        {"a damaged page (the check reports it over several lines)",
         [](const fs::path& f)
         {
             {
                 std::ostringstream ignored;
                 auto settings = Settings::Open(f, ignored);
                 for (int i = 0; i < 300; ++i)
                     settings->SetString("key " + std::to_string(i), std::string(200, 'a' + i % 26));
             }
             // Opening with both in and out keeps the existing bytes; out alone would empty the
             // file.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Offset 4100 lies well past SQLite's 100-byte header, so the file still presents
             // itself as a database and the damage shows only when its pages are checked.
             io.seekp(4100);
             io.write("\xff\xff\xff\xff", 4);
             io.close();
             return ReadBytes(f);
         }},
        {"another program's database",
         [](const fs::path& f)
         {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // A healthy file with no settings table also counts as unusable: it is moved aside
             // whole, and no table is added to it.
             sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
             return ReadBytes(f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Files moved aside by the previous case would otherwise be counted again, and the check
        // for exactly one would fail.
        for (const auto& item : fs::directory_iterator(dir))
            fs::remove(item.path());
        log.str("");

        const std::string original = c.make(file);
        auto settings = Open();
        const std::vector<fs::path> moved = MovedAside();
        ASSERT_EQ(moved.size(), 1u);
        // The moved file must match byte for byte, so opening may not repair or alter it before
        // the move.
        EXPECT_EQ(ReadBytes(moved[0]), original);
        const std::vector<std::string> lines = Lines(log.str());
        // One damaged file gives one line, even where SQLite's own check answers with several.
        ASSERT_EQ(lines.size(), 1u) << log.str();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(lines[0].rfind("boltworks: " + file.string() + ": unusable (", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];

        EXPECT_TRUE(settings->IsPersistent());
        EXPECT_TRUE(settings->All().empty());
        settings->SetInt("coins", 3);
        settings.reset();
        settings = Open();
        EXPECT_EQ(settings->GetInt("coins"), 3);
        // The log was not cleared after the damage, so a count still at 1 means that reopening
        // added nothing.
        EXPECT_EQ(Lines(log.str()).size(), 1u) << "the fresh table is healthy";
    }
}

TEST_F(SettingsTest, SecondDamageDoesNotReplaceTheFirstMovedFile)
{
    const std::string first = RandomBytes(1, 3000);
    const std::string second = RandomBytes(2, 3000);
    WriteBytes(file, first);
    // The returned table is destroyed at once. That leaves the first file moved aside and a fresh
    // one in its place, which the next line overwrites with the second damage.
    Open();
    WriteBytes(file, second);
    auto settings = Open();

    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    // The names of the moved files do not say which damage came first, so both lists are sorted
    // and compared as sets of contents.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected);
    EXPECT_EQ(Lines(log.str()).size(), 2u);
    EXPECT_TRUE(settings->IsPersistent());
}

TEST_F(SettingsTest, UnwritablePlaceFallsBackToMemory)
{
    struct Case
    {
        const char* name;
        fs::path (*make)(const fs::path& dir); // returns the settings file to open
    };
    const Case cases[] = {
        {"the file's path is a folder",
         [](const fs::path& d)
         {
             fs::create_directories(d / "taken" / "settings.db");
             return d / "taken" / "settings.db";
         }},
        {"a file stands where the folder should be",
         [](const fs::path& d)
         {
             WriteBytes(d / "blocker", "not a folder");
             return d / "blocker" / "settings.db";
         }},
    };
    // No clearing is needed between these cases, since each builds its obstacle under a name of
    // its own.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.str("");
        const fs::path target = c.make(dir);
        auto settings = Settings::Open(target, log);
        EXPECT_FALSE(settings->IsPersistent());
        const std::vector<std::string> lines = Lines(log.str());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("boltworks: " + target.string() + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("memory"), std::string::npos) << lines[0];
        // The table still takes writes and answers reads for the rest of the run; only saving is
        // lost.
        settings->SetInt("coins", 5);
        EXPECT_EQ(settings->GetInt("coins"), 5);
        EXPECT_TRUE(MovedAside().empty()) << "nothing damaged, nothing moved";
    }
}

TEST_F(SettingsTest, ReadOnlyFolderFallsBackToMemory)
{
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which writes into read-only folders anyway";
    // This replaces the permissions: the folder can be listed and entered, but no file can be
    // created in it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto settings = Open();
    EXPECT_FALSE(settings->IsPersistent());
    const std::vector<std::string> lines = Lines(log.str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    settings->SetString("name", "Ann");
    EXPECT_EQ(settings->GetString("name"), "Ann");
}

TEST_F(SettingsTest, FailedWriteIsReportedOnceAndTheValueKeptForTheRun)
{
    // A file size limit stands in for a full disk. It is set in a child so the test
    // runner's own output is not limited; the child reports back through a pipe.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        close(report[0]);
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write fails with an error instead, which the table can report.
        signal(SIGXFSZ, SIG_IGN);
        std::ostringstream childLog;
        auto settings = Settings::Open(file, childLog);
        settings->SetInt("saved", 1);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, to 64 KiB. A value of 256 KiB cannot fit under it, while
        // "saved" was stored before it applied.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(256 * 1024, 'x');
        settings->SetString("big", big);
        // Later writes that fail must stay silent, as the single report counted below requires.
        settings->SetString("bigger", big + big);
        settings->DeleteAll();
        settings->SetString("big", big);
        // The table in memory must follow the calls even when the file cannot: "big" is there
        // after the last set, and "saved" is gone through DeleteAll.
        const bool kept = settings->GetString("big") == big && !settings->HasKey("saved");
        // A report ends in a newline, so the verdict becomes a line of its own: one report plus
        // "kept" makes the two lines expected below.
        const std::string text = childLog.str() + (kept ? "kept" : "lost");
        const bool sent = write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(sent ? 0 : 1);
    }
    // The parent has to close its copy of the writing end, or the read loop would never see the
    // end of the pipe.
    close(report[1]);
    std::string text;
    char buffer[4096];
    // A pipe may deliver the text in pieces, so reading goes on until 0 or an error. Draining it
    // before waitpid keeps a child with much to say from blocking on a full pipe.
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;

    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0].rfind("boltworks: " + file.string() + ": could not save (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "kept");

    auto settings = Open();
    EXPECT_TRUE(settings->IsPersistent());
    EXPECT_FALSE(settings->HasKey("big"));
}

TEST_F(SettingsTest, AFileWhoseHeaderForbidsWritingIsReplacedAndItsValuesCarriedOver)
{
    {
        auto settings = Open();
        settings->SetInt("#money", 1200);
        settings->SetString("#levels", "Level 2,Level 1");
    }
    // Byte 18 is the format's write version; above 2 the file opens read-only, so nothing of a run would be
    // kept.
    {
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(18);
        io.put('\x06');
    }
    auto settings = Open();
    const std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    // The whole line is compared, including the count: the two values set above are the 2 it says
    // were kept.
    EXPECT_EQ(Lines(log.str()),
              std::vector<std::string>{
                  "boltworks: " + file.string() + ": unusable (its header forbids writing); moved it to " +
                  moved[0].string() + " and started afresh, keeping the 2 values it still held"});
    EXPECT_EQ(settings->GetInt("#money"), 1200);
    // Carrying the old values over is not enough; this write and the reopening show that the
    // replacement file can be saved to.
    settings->SetInt("#money", 1400);
    settings.reset();
    log.str("");
    settings = Open();
    EXPECT_EQ(settings->GetInt("#money"), 1400);
    EXPECT_EQ(settings->GetString("#levels"), "Level 2,Level 1");
    EXPECT_EQ(log.str(), "");
}

TEST_F(SettingsTest, ValuesOfNeitherKindAreKeptAsUnreadableAndReplacedByTheNextWrite)
{
    {
        auto settings = Open();
        settings->SetInt("coins", 5);
    }
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // No columns are named, so this relies on the table having exactly two, key then value.
        // 4294967296 is 2 to the 32nd, too large for an int, and x'00ff' puts a blob where a key
        // should be text.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT OR REPLACE INTO settings VALUES ('coins', 2.5), ('big', 4294967296), "
                               "('blob', x'0102'), (x'00ff', 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    auto settings = Open();
    // Only the row with the blob key is left out and counted. Rows with a text key stay, whatever
    // their value.
    EXPECT_EQ(Lines(log.str()), std::vector<std::string>{"boltworks: " + file.string() +
                                                         ": ignored 1 entries whose key is not text"});
    struct Case
    {
        const char* key;
        std::string found;
    };
    const Case cases[] = {
        {"coins", "the real number 2.5"},
        {"big", "the whole number 4294967296, beyond 32 bits"},
        {"blob", "a blob of 2 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The key counts as present although both getters give their fallback; the Read calls tell
        // that apart from an absent key and describe what was found.
        EXPECT_TRUE(settings->HasKey(c.key));
        EXPECT_EQ(settings->GetInt(c.key, 7), 7);
        EXPECT_EQ(settings->GetString(c.key, "x"), "x");
        const Settings::IntRead read = settings->ReadInt(c.key);
        EXPECT_EQ(read.status, Settings::ReadStatus::OtherKind);
        EXPECT_EQ(read.found, c.found);
        EXPECT_EQ(settings->ReadString(c.key).found, c.found);
    }
    EXPECT_EQ(settings->ReadInt("absent").status, Settings::ReadStatus::Absent);
    EXPECT_EQ(settings->ReadString("coins").status, Settings::ReadStatus::OtherKind);
    settings->SetString("name", "Ann");
    EXPECT_EQ(settings->ReadInt("name").found, "the text \"Ann\"");

    settings->SetInt("coins", 9);
    settings.reset();
    settings = Open();
    EXPECT_EQ(settings->ReadInt("coins").value, 9);
    // "big" sorts before "blob", "coins" and "name", so it is entry 0. The description travels in
    // stringValue, and the row has outlived the reopening.
    EXPECT_EQ(settings->All()[0],
              (Settings::Entry{"big", Kind::Unreadable, 0, "the whole number 4294967296, beyond 32 bits"}));
}

TEST_F(SettingsTest, ABadValueIsReportedOnceUntilItsKeyIsWritten)
{
    auto settings = Open();
    settings->ReportBadValue("#audio", "expected 0 or 1");
    settings->ReportBadValue("#audio", "expected 0 or 1");
    // Newlines in the key and the message come out as a backslash and an n, so one report stays on
    // one line.
    settings->ReportBadValue("two\nlines", "forged\nboltworks: line");
    // Writing the key clears the memory of its earlier report, so four calls give three lines: the
    // second is dropped and the last is said again.
    settings->SetInt("#audio", 1);
    settings->ReportBadValue("#audio", "expected 0 or 1");
    EXPECT_EQ(Lines(log.str()), (std::vector<std::string>{
                                    "boltworks: " + file.string() + ": #audio: expected 0 or 1",
                                    "boltworks: " + file.string() + ": two\\nlines: forged\\nboltworks: line",
                                    "boltworks: " + file.string() + ": #audio: expected 0 or 1",
                                }));

    std::ostringstream memoryLog;
    // The stream is optional and passed by pointer. Having no file, the table names itself "stored
    // settings (in memory)" where the path would stand.
    auto memory = Settings::InMemory(&memoryLog);
    memory->ReportBadValue("#money", "expected a whole number");
    EXPECT_EQ(memoryLog.str(), "boltworks: stored settings (in memory): #money: expected a whole number\n");
    Settings::InMemory()->ReportBadValue("#money", "nowhere to say it, and no harm");
}

TEST(DataDirectory, SettingsFileIsNamedInsideTheFolder)
{
    // MovedAside() depends on this file name, since it looks for entries starting with
    // "settings.db.corrupt-".
    EXPECT_EQ(SettingsFileIn("/data"), fs::path("/data/settings.db"));
}
