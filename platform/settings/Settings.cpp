#include "platform/settings/Settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include "platform/base/Diagnostics.h"

#include <cstdlib>
#include <ctime>
#include <future>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <variant>

namespace platform
{
namespace fs = std::filesystem;

namespace
{

// A value the table cannot hand out as an integer or a string (a real number, a blob, a number beyond 32
// bits); kept so that reading its key can say what is there.
struct Unreadable
{
    std::string what;
    bool operator==(const Unreadable&) const = default;
};

using Value = std::variant<int, std::string, Unreadable>;
using Table = std::map<std::string, Value, std::less<>>;

struct CloseDatabase
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement
{
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The one table; the value column has no declared type so integers and text are kept as given.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Why a file could not be used: damaged files are moved aside, anything else is left alone.
enum class Failure
{
    None,
    Damaged,
    Unavailable
};

// An open, checked database with its kept statements and the values it held.
struct Connection
{
    Database db;
    Statement put;
    Statement erase;
    Statement eraseAll;
    Table table;
    int unusableRows = 0;
    Failure failure = Failure::None;
    std::string reason;
};

Failure Classify(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Damaged : Failure::Unavailable;
}

std::string ErrorText(sqlite3* db, int rc)
{
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Runs a fixed statement, handing each row to `row`; SQLITE_OK when it ran to the end.
template <class RowFn> int ForEachRow(sqlite3* db, const char* sql, RowFn&& row)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement stmt(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        row(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Execute(sqlite3* db, const char* sql)
{
    return ForEachRow(db, sql, [](sqlite3_stmt*) {});
}

Statement Prepare(sqlite3* db, const char* sql, int& rc)
{
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

// Whether the file holds a usable settings table, or nothing yet; fills `reason` otherwise.
// The full check, not the quick one: the quick check passes a table whose keys are out of order, where a
// lookup misses the stored row and every later write of that key is lost on the next start.
Failure CheckContents(sqlite3* db, std::string& reason)
{
    std::string verdict;
    int rc =
        ForEachRow(db, "PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) { verdict = ColumnText(s, 0); });
    if (rc != SQLITE_OK)
    {
        reason = ErrorText(db, rc);
        return Classify(rc);
    }
    if (verdict != "ok")
    {
        // The verdict comes as several lines under a "*** in database main ***" heading.
        constexpr std::string_view heading = "*** in database main ***";
        if (verdict.starts_with(heading)) verdict.erase(0, heading.size());
        std::string joined;
        std::istringstream lines(verdict);
        for (std::string line; std::getline(lines, line);)
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                joined += (joined.empty() ? "" : "; ") + line;
        reason = "integrity check failed: " + joined;
        return Failure::Damaged;
    }

    std::vector<std::string> columns;
    rc = ForEachRow(db, "SELECT name, type, pk FROM pragma_table_info('settings')",
                    [&](sqlite3_stmt* s) {
                        columns.push_back(ColumnText(s, 0) + " " + ColumnText(s, 1) + " " + ColumnText(s, 2));
                    });
    int objects = 0;
    if (rc == SQLITE_OK && columns.empty())
        rc = ForEachRow(db, "SELECT count(*) FROM sqlite_schema",
                        [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK)
    {
        reason = ErrorText(db, rc);
        return Classify(rc);
    }
    if (columns.empty() && objects > 0)
    {
        reason = "it holds other data and no settings table";
        return Failure::Damaged;
    }
    if (!columns.empty() && columns != std::vector<std::string>{"key TEXT 1", "value  0"})
    {
        reason = "its settings table has unexpected columns";
        return Failure::Damaged;
    }
    return Failure::None;
}

// Loads the settings table into `c.table`; SQLITE_OK when it was read to the end.
int ReadRows(sqlite3* raw, Connection& c)
{
    return ForEachRow(
        raw, "SELECT key, value FROM settings",
        [&](sqlite3_stmt* s)
        {
            const int type = sqlite3_column_type(s, 1);
            const sqlite3_int64 number = sqlite3_column_int64(s, 1);
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT)
                ++c.unusableRows;
            else if (type == SQLITE_TEXT)
                c.table.emplace(ColumnText(s, 0), ColumnText(s, 1));
            else if (type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
                     number <= std::numeric_limits<int>::max())
                c.table.emplace(ColumnText(s, 0), static_cast<int>(number));
            else if (type == SQLITE_INTEGER)
                c.table.emplace(ColumnText(s, 0), Unreadable{"the whole number " + std::to_string(number) +
                                                             ", beyond 32 bits"});
            else if (type == SQLITE_FLOAT)
                c.table.emplace(ColumnText(s, 0), Unreadable{"the real number " + ColumnText(s, 1)});
            else if (type == SQLITE_BLOB)
                c.table.emplace(
                    ColumnText(s, 0),
                    Unreadable{"a blob of " + std::to_string(sqlite3_column_bytes(s, 1)) + " bytes"});
            else
                c.table.emplace(ColumnText(s, 0), Unreadable{"no value (null)"});
        });
}

Connection Connect(const fs::path& file)
{
    Connection c;
    auto fail = [&](Failure failure, std::string reason)
    {
        c.failure = failure;
        c.reason = std::move(reason);
        return std::move(c);
    };

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return fail(Failure::Unavailable, ErrorText(raw, rc));
    sqlite3_extended_result_codes(raw, 1);
    // Another copy of the game may hold the file for a moment; wait rather than give up.
    sqlite3_busy_timeout(raw, 2000);
    // Looking at a damaged file must not change it, so closing does not fold the log back in.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string reason;
    if (Failure f = CheckContents(raw, reason); f != Failure::None) return fail(f, reason);
    // A file that cannot be written reads well but would keep nothing of this run: say so now, with the
    // values it holds, so they can be carried over. A writable file whose own header forbids writing is
    // damaged; one the system will not let us write is unavailable.
    if (sqlite3_db_readonly(raw, "main") == 1)
    {
        ReadRows(raw, c);
        const bool writable = access(file.c_str(), W_OK) == 0;
        return fail(writable ? Failure::Damaged : Failure::Unavailable,
                    writable ? "its header forbids writing" : "it is read-only");
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    std::string mode;
    rc = ForEachRow(raw, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(raw, rc));
    if (mode != "wal") return fail(Failure::Unavailable, "write-ahead logging is not available there");
    // Each commit reaches the disk before the call returns.
    if ((rc = Execute(raw, "PRAGMA synchronous=FULL")) != SQLITE_OK ||
        (rc = Execute(raw, kCreateTable)) != SQLITE_OK)
        return fail(Classify(rc), ErrorText(raw, rc));

    c.put = Prepare(raw, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", rc);
    if (rc == SQLITE_OK) c.erase = Prepare(raw, "DELETE FROM settings WHERE key = ?1", rc);
    if (rc == SQLITE_OK) c.eraseAll = Prepare(raw, "DELETE FROM settings", rc);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(raw, rc));

    rc = ReadRows(raw, c);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrorText(raw, rc));
    return c;
}

// Whether anything (even something unreadable) occupies `path`.
bool Taken(const fs::path& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Renames a damaged file and its companions to a free name next to it; never replaces anything.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error)
{
    const std::string base = file.string() + ".corrupt-" + TimeStamp();
    for (int n = 1; aside.empty(); ++n)
    {
        if (n > 1000)
        {
            error = "no free name next to it";
            return false;
        }
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Taken(candidate) && !Taken(candidate + kCompanions[0]) && !Taken(candidate + kCompanions[1]))
            aside = candidate;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
    {
        error = ec.message();
        return false;
    }
    for (const char* suffix : kCompanions)
    {
        const fs::path from = file.string() + suffix;
        if (!Taken(from)) continue;
        fs::rename(from, aside.string() + suffix, ec);
        if (ec)
        {
            error = "its " + std::string(suffix + 1) + " file: " + ec.message();
            return false;
        }
    }
    return true;
}

// How a value is named in messages: the whole number 5, the text "abc".
std::string Describe(const Value& value)
{
    if (const int* number = std::get_if<int>(&value)) return "the whole number " + std::to_string(*number);
    if (const std::string* text = std::get_if<std::string>(&value))
    {
        constexpr std::size_t shown = 40;
        return "the text \"" + (text->size() > shown ? text->substr(0, shown) + "\"..." : *text + "\"");
    }
    return std::get<Unreadable>(value).what;
}

} // namespace

struct Settings::Impl
{
    Table table;
    fs::path file;
    std::ostream* log = nullptr;
    Connection connection;
    bool writeFailed = false;
    /// Open batches, whether their transaction is open in the file, whether it holds a write, and whether
    /// a write of it failed.
    int batches = 0;
    bool inTransaction = false;
    bool batchWrote = false;
    bool batchFailed = false;
    std::uint64_t commits = 0;
    /// Keys whose bad value has been reported; a key leaves the set when it is written.
    std::set<std::string, std::less<>> reported;

    std::string Source() const { return file.empty() ? "stored settings (in memory)" : file.string(); }

    // Binds a key as the first parameter of a kept statement.
    static void BindKey(sqlite3_stmt* stmt, const std::string& key)
    {
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    // Runs a bound write; the first failure of the run is reported, later ones stay quiet.
    void Run(sqlite3_stmt* stmt)
    {
        // A batch that could not be written keeps the rest of its writes in memory too: no part of it is
        // kept alone.
        const bool skip = batches > 0 && batchFailed;
        const int rc = skip ? SQLITE_DONE : sqlite3_step(stmt);
        if (rc != SQLITE_DONE) WriteFailed();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (skip) return;
        if (rc != SQLITE_DONE)
        {
            if (inTransaction) Execute(connection.db.get(), "ROLLBACK");
            batchFailed = inTransaction;
            inTransaction = false;
        }
        else
            Stored();
    }

    // One more store: a commit of its own, or part of the open batch's.
    void Stored()
    {
        if (inTransaction || (batches > 0 && !connection.db))
            batchWrote = true;
        else
            ++commits;
    }

    void WriteFailed()
    {
        if (writeFailed) return;
        writeFailed = true;
        if (log)
            WriteDiagnostic(*log, Source(), "",
                            "could not save (" + std::string(sqlite3_errmsg(connection.db.get())) +
                                "); changes are kept in memory for this run");
    }

    void BeginBatch()
    {
        if (batches++ > 0) return;
        batchWrote = batchFailed = false;
        // Without a file (or once writing has failed) the writes go one by one, as they would anyway.
        if (connection.db && !writeFailed)
            inTransaction = Execute(connection.db.get(), "BEGIN IMMEDIATE") == SQLITE_OK;
    }

    void EndBatch()
    {
        if (--batches > 0) return;
        const bool wrote = batchWrote;
        batchWrote = batchFailed = false;
        if (inTransaction)
        {
            inTransaction = false;
            if (Execute(connection.db.get(), "COMMIT") != SQLITE_OK)
            {
                // Nothing of the batch reached the file; its values live on in memory.
                WriteFailed();
                Execute(connection.db.get(), "ROLLBACK");
                return;
            }
        }
        commits += wrote ? 1 : 0;
    }

    // Whether a store of `value` under `key` has to reach the disk.
    bool NeedsWrite(const std::string& key, const Value& value) const
    {
        if (!connection.db) return false;
        auto it = table.find(key);
        return writeFailed || it == table.end() || it->second != value;
    }

    void Put(const std::string& key, Value value)
    {
        if (auto it = reported.find(key); it != reported.end()) reported.erase(it);
        if (NeedsWrite(key, value))
        {
            sqlite3_stmt* stmt = connection.put.get();
            BindKey(stmt, key);
            if (const int* number = std::get_if<int>(&value))
                sqlite3_bind_int64(stmt, 2, *number);
            else if (std::holds_alternative<std::string>(value))
            {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text64(stmt, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            Run(stmt);
        }
        else if (!connection.db)
        {
            // A table in memory counts its stores the same way.
            auto it = table.find(key);
            if (it == table.end() || it->second != value) Stored();
        }
        table.insert_or_assign(key, std::move(value));
    }
};

Settings::Settings(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Settings::~Settings() = default;

Settings::Impl& Settings::State() const
{
    if (opening_.valid()) impl_ = std::move(opening_.get()->impl_);
    return *impl_;
}

std::unique_ptr<Settings> Settings::OpenInBackground(const fs::path& file, std::ostream& log)
{
    std::unique_ptr<Settings> settings(new Settings(nullptr));
    try
    {
        settings->opening_ = std::async(std::launch::async, [file, &log] { return Open(file, log); });
    }
    catch (const std::system_error&)
    {
        // No thread to spare: opened here and now.
        return Open(file, log);
    }
    return settings;
}

std::unique_ptr<Settings> Settings::InMemory(std::ostream* log)
{
    auto impl = std::make_unique<Impl>();
    impl->log = log;
    return std::unique_ptr<Settings>(new Settings(std::move(impl)));
}

std::unique_ptr<Settings> Settings::Open(const fs::path& file, std::ostream& log)
{
    // Values read from a file that cannot keep them; they live on in whatever store comes out.
    Table salvaged;
    const auto kept = [&]
    {
        return salvaged.empty()
                   ? std::string()
                   : ", keeping the " + std::to_string(salvaged.size()) + " values it still held";
    };
    auto memoryOnly = [&](const std::string& why)
    {
        WriteDiagnostic(log, file.string(), "",
                        why + "; the settings are kept in memory for this run" + kept());
        std::unique_ptr<Settings> settings = InMemory(&log);
        settings->impl_->table = std::move(salvaged);
        return settings;
    };

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec)
        return memoryOnly("cannot create its folder " + file.parent_path().string() + " (" + ec.message() +
                          ")");

    Connection connection = Connect(file);
    if (connection.failure == Failure::Damaged)
    {
        const std::string problem = "unusable (" + connection.reason + ")";
        salvaged = std::move(connection.table);
        connection = Connection();
        fs::path aside;
        std::string error;
        if (!MoveAside(file, aside, error))
            return memoryOnly(problem + " and could not be moved aside (" + error + ")");
        connection = Connect(file);
        if (connection.failure == Failure::None)
            WriteDiagnostic(log, file.string(), "",
                            problem + "; moved it to " + aside.string() + " and started afresh" + kept());
    }
    if (connection.failure != Failure::None)
    {
        if (salvaged.empty()) salvaged = std::move(connection.table);
        return memoryOnly("cannot be used (" + connection.reason + ")");
    }
    if (connection.unusableRows > 0)
        WriteDiagnostic(log, file.string(), "",
                        "ignored " + std::to_string(connection.unusableRows) +
                            " entries whose key is not text");

    auto impl = std::make_unique<Impl>();
    impl->table = std::move(connection.table);
    impl->file = file;
    impl->log = &log;
    impl->connection = std::move(connection);
    for (auto& [key, value] : salvaged)
        if (!std::holds_alternative<Unreadable>(value)) impl->Put(key, std::move(value));
    return std::unique_ptr<Settings>(new Settings(std::move(impl)));
}

int Settings::GetInt(const std::string& key, int fallback) const
{
    auto it = State().table.find(key);
    const int* number = it == State().table.end() ? nullptr : std::get_if<int>(&it->second);
    return number ? *number : fallback;
}

void Settings::SetInt(const std::string& key, int value)
{
    State().Put(key, value);
}

namespace
{
template <class T> Settings::TypedRead<T> ReadAs(const Table& table, const std::string& key)
{
    Settings::TypedRead<T> read;
    auto it = table.find(key);
    if (it == table.end()) return read;
    if (const T* value = std::get_if<T>(&it->second))
    {
        read.status = Settings::ReadStatus::Found;
        read.value = *value;
        return read;
    }
    read.status = Settings::ReadStatus::OtherKind;
    read.found = Describe(it->second);
    return read;
}
} // namespace

Settings::IntRead Settings::ReadInt(const std::string& key) const
{
    return ReadAs<int>(State().table, key);
}

Settings::StringRead Settings::ReadString(const std::string& key) const
{
    return ReadAs<std::string>(State().table, key);
}

void Settings::ReportBadValue(const std::string& key, std::string_view problem) const
{
    if (!State().log || !State().reported.insert(key).second) return;
    WriteDiagnostic(*State().log, State().Source(), key, problem);
}

std::string Settings::GetString(const std::string& key, std::string fallback) const
{
    auto it = State().table.find(key);
    const std::string* text = it == State().table.end() ? nullptr : std::get_if<std::string>(&it->second);
    return text ? *text : fallback;
}

void Settings::SetString(const std::string& key, const std::string& value)
{
    State().Put(key, value);
}

bool Settings::HasKey(const std::string& key) const
{
    return State().table.contains(key);
}

void Settings::DeleteKey(const std::string& key)
{
    const bool held = State().table.erase(key) > 0;
    if (sqlite3_stmt* stmt = State().connection.erase.get())
    {
        Impl::BindKey(stmt, key);
        State().Run(stmt);
    }
    else if (held)
        State().Stored();
}

void Settings::DeleteAll()
{
    const bool held = !State().table.empty();
    State().table.clear();
    if (sqlite3_stmt* stmt = State().connection.eraseAll.get())
        State().Run(stmt);
    else if (held)
        State().Stored();
}

std::vector<Settings::Entry> Settings::All() const
{
    std::vector<Entry> entries;
    entries.reserve(State().table.size());
    for (const auto& [key, value] : State().table)
    {
        Entry& e = entries.emplace_back();
        e.key = key;
        if (const int* number = std::get_if<int>(&value))
            e.intValue = *number;
        else if (const std::string* text = std::get_if<std::string>(&value))
        {
            e.kind = Kind::String;
            e.stringValue = *text;
        }
        else
        {
            e.kind = Kind::Unreadable;
            e.stringValue = std::get<Unreadable>(value).what;
        }
    }
    return entries;
}

bool Settings::IsPersistent() const
{
    return State().connection.db != nullptr;
}

Settings::Batch::Batch(Settings& settings) : settings_(settings)
{
    settings_.State().BeginBatch();
}

Settings::Batch::~Batch()
{
    settings_.State().EndBatch();
}

std::uint64_t Settings::Commits() const
{
    return State().commits;
}

fs::path SettingsFileIn(const fs::path& dataDirectory)
{
    return dataDirectory / "settings.db";
}

} // namespace platform
