#pragma once
// Every stored key the game reads, with its kind, its range and what it reads
// as when absent or bad. The stored settings are trusted no further than a
// file: a value of the wrong kind or out of range reads as the key's fallback,
// says so once on the log, and is replaced the next time the game stores the
// key. docs/stored-keys.md lists the same table for people.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/settings/Settings.h"

namespace boltworks
{

struct StoredKey
{
    std::string_view Key;
    platform::Settings::Kind Kind = platform::Settings::Kind::Int;
    /// Integer keys: the values the game stores, Min to Max.
    int Min = 0;
    int Max = 0;
    /// Integer keys: the reading when absent (a fresh install) and when the stored value is bad.
    int Absent = 0;
    int Fallback = 0;
    /// String keys: the longest text the game stores, in bytes; control characters are never stored.
    std::size_t MaxLength = 0;
};

/// The whole table, in the order of docs/stored-keys.md.
std::span<const StoredKey> StoredKeys();
/// The row of `key`, or null for a key the table does not know.
const StoredKey* FindStoredKey(std::string_view key);

/// Reads an integer key through the table: absent reads Absent, a bad value reads Fallback (reported once).
/// A key the table does not know takes any integer, and 0 when absent or not an integer.
int ReadStoredInt(const platform::Settings& settings, const std::string& key);
/// Reads a string key through the table: absent or bad reads "" (a bad value is reported once).
std::string ReadStoredString(const platform::Settings& settings, const std::string& key);

} // namespace boltworks
