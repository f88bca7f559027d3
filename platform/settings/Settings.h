#pragma once
// The game's stored settings: integers and strings by key, kept in a small
// database file in the user's data folder. Every write is on disk before the
// call returns (inside a Batch, when the batch ends, all its writes at once);
// when the disk cannot take it the value lives on in memory.
// A damaged file is renamed aside and replaced by a fresh one; when nothing can
// be written where the file belongs, the table lives in memory for the run.

#include <cstdint>
#include <filesystem>
#include <future>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class Settings
{
public:
    /// What a key holds; a key holds one kind at a time. Unreadable: something the file holds that is
    /// neither (a real number, a blob, a number beyond 32 bits), described in the entry's string.
    enum class Kind
    {
        Int,
        String,
        Unreadable
    };

    /// One stored key with its kind and value (the unused value is left empty).
    struct Entry
    {
        std::string key;
        Kind kind = Kind::Int;
        int intValue = 0;
        std::string stringValue;

        bool operator==(const Entry&) const = default;
    };

    /// Opens or creates the table in `file`; never null. `log` gets one line per problem and must outlive it.
    static std::unique_ptr<Settings> Open(const std::filesystem::path& file, std::ostream& log);
    /// Open, with the opening and the check of the file done on a thread of its own while the caller goes
    /// on (a game start builds its first scene meanwhile): the first use of the table waits for it, and
    /// what Open says, that thread says. Used from one thread, as every table.
    static std::unique_ptr<Settings> OpenInBackground(const std::filesystem::path& file, std::ostream& log);
    /// A table that lives only in memory, for tests and tools; `log` (if any) gets ReportBadValue's lines.
    static std::unique_ptr<Settings> InMemory(std::ostream* log = nullptr);

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The integer stored under `key`, or `fallback` when it is absent or holds a string.
    int GetInt(const std::string& key, int fallback = 0) const;
    /// What a typed read found under a key.
    enum class ReadStatus
    {
        Absent,
        Found,
        OtherKind
    };
    /// A typed read: the value when Found; `found` describes what is there when OtherKind.
    template <class T> struct TypedRead
    {
        ReadStatus status = ReadStatus::Absent;
        T value{};
        std::string found;
    };
    using IntRead = TypedRead<int>;
    using StringRead = TypedRead<std::string>;
    /// The integer under `key`, or what stands there instead.
    IntRead ReadInt(const std::string& key) const;
    /// The string under `key`, or what stands there instead.
    StringRead ReadString(const std::string& key) const;
    /// Reports a bad value under `key`: one line naming the file and the key, the first time only until
    /// the key is next written (a value read every frame is reported once).
    void ReportBadValue(const std::string& key, std::string_view problem) const;

    /// Stores an integer under `key`, replacing whatever it held.
    void SetInt(const std::string& key, int value);
    /// The string stored under `key`, or `fallback` when it is absent or holds an integer.
    std::string GetString(const std::string& key, std::string fallback = "") const;
    /// Stores a string under `key`, replacing whatever it held.
    void SetString(const std::string& key, const std::string& value);
    /// Whether `key` holds a value of either kind.
    bool HasKey(const std::string& key) const;
    /// Removes `key`; nothing happens when it is absent.
    void DeleteKey(const std::string& key);
    /// Removes every key.
    void DeleteAll();
    /// Every key with its value, sorted by key (byte order).
    std::vector<Entry> All() const;

    /// Whether writes reach a file (false for memory-only tables and fallbacks).
    bool IsPersistent() const;

    /// The writes made while a Batch lives reach the file together as its outermost batch ends: a crash
    /// at any moment keeps all of them or none (a purchase's coins and booster, a level's number and
    /// place). Reads see each write at once. Batches nest; the outermost one commits.
    class Batch
    {
    public:
        explicit Batch(Settings& settings);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Settings& settings_;
    };
    /// How many separate stores the writes have made, each kept or lost whole by a crash: one per write
    /// outside a batch, one per batch that wrote something (a table in memory counts the same way).
    std::uint64_t Commits() const;

private:
    struct Impl;
    explicit Settings(std::unique_ptr<Impl> impl);
    /// The table, once the opening in the background (if any) is done.
    Impl& State() const;
    mutable std::unique_ptr<Impl> impl_;
    mutable std::future<std::unique_ptr<Settings>> opening_;
};

/// Where the settings file lives inside a data folder.
std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDirectory);

} // namespace platform
