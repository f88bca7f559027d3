#include "meta/StoredKeys.h"

#include <algorithm>
#include <array>
#include <limits>

#include "meta/KeyConstants.h"

namespace boltworks
{

namespace
{
using Kind = platform::Settings::Kind;
using ReadStatus = platform::Settings::ReadStatus;

constexpr int MaxCount = 1'000'000'000;
constexpr int MaxStock = 1'000'000;
constexpr int MaxLevelIndex = 99'999;
constexpr std::size_t MaxLevelsText = 65'536;

constexpr StoredKey Int(std::string_view key, int max, int fallback)
{
    return {key, Kind::Int, 0, max, 0, fallback, 0};
}

// A switch or flag: every whole number means something to its readers (the sound players count
// anything but 0 as on, the toggles and the tutorials only 1, the menu's first-start test anything but
// 0), so only a value of another kind is bad; it then reads 1 (see the table's comment).
constexpr StoredKey Switch(std::string_view key)
{
    return {key, Kind::Int, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, 1, 0};
}

// Flags are only ever stored as 1, so one that is there but unreadable reads 1: a damaged "#first_game"
// must not run the first start again over the stored coins, nor a damaged tutorial flag replay it. The
// sound and vibration switches read on, so a damaged one never silences the game; so does the
// colour-blind switch, whose symbols help whoever needs them and hinder nobody.
constexpr std::array Table = {
    Int(KeyConstants::Level, MaxLevelIndex, 0),
    StoredKey{KeyConstants::Levels, Kind::String, 0, 0, 0, 0, MaxLevelsText},
    StoredKey{KeyConstants::FakeLevel, Kind::Int, 0, std::numeric_limits<int>::max(), 0, 1, 0},
    Switch(KeyConstants::FirstStart),
    Switch(KeyConstants::Audio),
    Switch(KeyConstants::Vibration),
    Switch(KeyConstants::ColorBlind),
    Int(KeyConstants::Money, MaxCount, 0),
    Int("#ability_AddSlot", MaxStock, 0),
    Int("#ability_Recolor", MaxStock, 0),
    Int("#ability_Magnet", MaxStock, 0),
    Switch(KeyConstants::Tutorial1),
    Switch(KeyConstants::Tutorial2),
    Switch(KeyConstants::Tutorial3),
    Switch(KeyConstants::Tutorial4),
    Switch(KeyConstants::AllOpen),
};

std::string Expectation(const StoredKey& key)
{
    if (key.Kind == Kind::String)
        return "a text of at most " + std::to_string(key.MaxLength) + " bytes without control characters";
    if (key.Max == 1) return "0 or 1";
    if (key.Min == std::numeric_limits<int>::min() && key.Max == std::numeric_limits<int>::max())
        return "a whole number";
    return "a whole number from " + std::to_string(key.Min) + " to " + std::to_string(key.Max);
}

bool HasControlCharacters(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

void Report(const platform::Settings& settings, const std::string& key, const std::string& expected,
            const std::string& found, const std::string& reading)
{
    settings.ReportBadValue(key, "expected " + expected + ", got " + found + "; it reads as " + reading +
                                     " until the game stores it again");
}
} // namespace

std::span<const StoredKey> StoredKeys()
{
    return Table;
}

const StoredKey* FindStoredKey(std::string_view key)
{
    for (const StoredKey& row : Table)
        if (row.Key == key) return &row;
    return nullptr;
}

int ReadStoredInt(const platform::Settings& settings, const std::string& key)
{
    const StoredKey* row = FindStoredKey(key);
    if (row && row->Kind != Kind::Int) row = nullptr;
    const platform::Settings::IntRead read = settings.ReadInt(key);
    const int absent = row ? row->Absent : 0;
    const int fallback = row ? row->Fallback : 0;
    switch (read.status)
    {
    case ReadStatus::Absent:
        return absent;
    case ReadStatus::Found:
        if (!row || (read.value >= row->Min && read.value <= row->Max)) return read.value;
        Report(settings, key, Expectation(*row), std::to_string(read.value), std::to_string(fallback));
        return fallback;
    case ReadStatus::OtherKind:
        break;
    }
    Report(settings, key, row ? Expectation(*row) : "a whole number", read.found, std::to_string(fallback));
    return fallback;
}

std::string ReadStoredString(const platform::Settings& settings, const std::string& key)
{
    const StoredKey* row = FindStoredKey(key);
    const std::size_t maxLength = row && row->Kind == Kind::String ? row->MaxLength : MaxLevelsText;
    const std::string expected =
        "a text of at most " + std::to_string(maxLength) + " bytes without control characters";
    platform::Settings::StringRead read = settings.ReadString(key);
    switch (read.status)
    {
    case ReadStatus::Absent:
        return "";
    case ReadStatus::Found:
        if (read.value.size() > maxLength)
            Report(settings, key, expected, "a text of " + std::to_string(read.value.size()) + " bytes",
                   "\"\"");
        else if (HasControlCharacters(read.value))
            Report(settings, key, expected, "a text holding control characters", "\"\"");
        else
            return std::move(read.value);
        return "";
    case ReadStatus::OtherKind:
        break;
    }
    Report(settings, key, expected, read.found, "\"\"");
    return "";
}

} // namespace boltworks
