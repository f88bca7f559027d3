// The stored-value readers: the input is a list of rows "key<TAB>kind<TAB>value" (kind i: an integer,
// r: a real number, t: text, b: a blob) written into a settings file as no game would; every key the game
// reads must then read within its range, each bad one said once, and one store of each must repair it.

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "meta/SaveExtension.h"
#include "meta/StoredKeys.h"

namespace
{
using Kind = platform::Settings::Kind;

void WriteRows(const std::filesystem::path& file, std::string_view text)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) fuzz::Broken("cannot open the scratch database");
    sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES (?1, ?2)", -1, &put, nullptr);
    for (int rows = 0; !text.empty() && rows < 64; ++rows)
    {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || tab2 != tab1 + 2) continue;
        const std::string_view key = line.substr(0, tab1);
        const char kind = line[tab1 + 1];
        const std::string value(line.substr(tab2 + 1));
        sqlite3_bind_text64(put, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (kind == 'i')
            sqlite3_bind_int64(put, 2, std::strtoll(value.c_str(), nullptr, 10));
        else if (kind == 'r')
            sqlite3_bind_double(put, 2, std::strtod(value.c_str(), nullptr));
        else if (kind == 'b')
            sqlite3_bind_blob64(put, 2, value.data(), value.size(), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text64(put, 2, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

// Reads every key of the table through the game's access layer; each reading must be a value the game
// could have stored.
void ReadAll(const platform::Settings& settings)
{
    for (const boltworks::StoredKey& row : boltworks::StoredKeys())
    {
        const std::string key(row.Key);
        if (row.Kind == Kind::String)
        {
            const std::string text = boltworks::SaveExtension::GetLevels(settings);
            fuzz::Check(text.size() <= row.MaxLength && !fuzz::HasControlCharacters(text),
                        "a stored text read outside its range", key);
        }
        else
        {
            const int value = boltworks::SaveExtension::GetSave(settings, key);
            fuzz::Check(value >= row.Min && value <= row.Max, "a stored value read outside its range", key);
        }
    }
}

std::size_t CheckLines(const std::string& log)
{
    std::istringstream lines(log);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        fuzz::CheckMessage(line, "boltworks: ");
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = fuzz::ScratchFolder() / "settings.db";
    WriteRows(file, std::string_view(reinterpret_cast<const char*>(data), size));

    std::ostringstream log;
    auto settings = platform::Settings::Open(file, log);
    fuzz::Check(settings->IsPersistent(), "a readable settings file given up", log.str());
    ReadAll(*settings);
    const std::size_t first = CheckLines(log.str());
    fuzz::Check(first <= boltworks::StoredKeys().size(), "more lines than keys", log.str());
    ReadAll(*settings);
    fuzz::Check(CheckLines(log.str()) == first, "a bad value reported twice", log.str());

    // One store of every key repairs it for good.
    for (const boltworks::StoredKey& row : boltworks::StoredKeys())
        if (row.Kind == Kind::String)
            boltworks::SaveExtension::SaveLevels(*settings, "");
        else
            boltworks::SaveExtension::SetSave(*settings, std::string(row.Key), row.Min);
    settings.reset();
    std::ostringstream after;
    settings = platform::Settings::Open(file, after);
    ReadAll(*settings);
    fuzz::Check(after.str().empty(), "a repaired value still reported", after.str());
    return 0;
}
