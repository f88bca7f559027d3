/*
 * Appends game events to a JSON-lines file and reads them back. Each reported event becomes one
 * object holding a time, a name and its fields, written and flushed as a line of its own. Reading
 * loads the whole file, splits it at newlines, and either turns a line back into an event or
 * counts it as unreadable. Writer and reader share the path from AnalyticsFile and the three keys,
 * so a change to the row's shape has to be made on both sides. The first failed open or write
 * switches a LocalAnalytics off for the rest of its life.
 */
#include "platform/feedback/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <system_error>
#include <variant>

#include "platform/base/FileRead.h"

namespace platform
{
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{
// Two events a level take about 200 bytes: this is hundreds of thousands of levels.
constexpr std::size_t MaxStoreBytes = 64u << 20;

std::string NowUtc()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps the part within the second: 1500 ms since the epoch gives 500, printed
    // as ".500".
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Never throws: text that is not UTF-8 is written with replacement characters.
std::string Dump(const Json& json)
{
    // An indent of -1 puts the whole value on one line, and line breaks inside strings are
    // escaped, so one event can't spill over several lines of the store.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json FieldsJson(const AnalyticsEvent& event)
{
    Json fields = Json::object();
    // Visiting assigns the held type itself, so a bool is written as true or false and not as a
    // number; ParseLine relies on that to restore it as a bool.
    for (const auto& [key, value] : event.fields)
        std::visit([&](const auto& v) { fields[key] = v; }, value);
    return fields;
}

// Whether the file exists and its last byte ends a line (a torn write leaves it unended).
bool EndsMidLine(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // Opened at its end, the stream's position is the file's size. A missing or empty file has no
    // unfinished line.
    if (!in || in.tellg() <= 0) return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    in.get(last);
    return last != '\n';
}

std::optional<StoredEvent> ParseLine(const std::string& line)
{
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // fails the next check.
    const Json json = Json::parse(line, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto time = json.find("time");
    const auto name = json.find("name");
    const auto fields = json.find("fields");
    if (time == json.end() || !time->is_string() || name == json.end() || !name->is_string() ||
        fields == json.end() || !fields->is_object())
        return std::nullopt;
    StoredEvent stored;
    stored.time = time->get<std::string>();
    stored.event.name = name->get<std::string>();
    for (const auto& [key, value] : fields->items())
    {
        // The parser stores non-negative integers as unsigned and negative ones as signed, hence
        // the two range checks before narrowing to int: 5 takes the first, -5 the second.
        // 3000000000 fits neither, so the whole line is refused, as it is for a fraction, null or
        // nested value.
        if (value.is_boolean())
            stored.event.fields[key] = value.get<bool>();
        else if (value.is_string())
            stored.event.fields[key] = value.get<std::string>();
        else if (value.is_number_unsigned() &&
                 value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            stored.event.fields[key] = static_cast<int>(value.get<std::uint64_t>());
        else if (value.is_number_integer() && !value.is_number_unsigned() &&
                 value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                 value.get<std::int64_t>() <= std::numeric_limits<int>::max())
            stored.event.fields[key] = static_cast<int>(value.get<std::int64_t>());
        else
            return std::nullopt;
    }
    return stored;
}
} // namespace

fs::path AnalyticsFile(const fs::path& dataDir)
{
    return dataDir / "analytics.jsonl";
}

LocalAnalytics::LocalAnalytics(const fs::path& dataDir, std::ostream& log)
    : file_(AnalyticsFile(dataDir)), log_(log)
{
    // The error code only keeps this from throwing; a folder that can't be made shows up as the
    // failed open below.
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Looks at what an earlier run left. Without this, the first new event would be glued to a
    // torn line and both would be unreadable.
    startOnNewLine_ = EndsMidLine(file_);
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_)
    {
        failed_ = true;
        log_ << "analytics: cannot write " << file_.string() << "; events are not kept\n";
    }
}

void LocalAnalytics::Report(const AnalyticsEvent& event)
{
    if (failed_) return;
    const Json row = {{"time", NowUtc()}, {"name", event.name}, {"fields", FieldsJson(event)}};
    if (startOnNewLine_) out_ << '\n';
    startOnNewLine_ = false;
    out_ << Dump(row) << '\n';
    out_.flush();
    // Checked after the flush, because a buffered write may fail only when it reaches the file.
    // One message is logged, as later calls return at the top.
    if (!out_)
    {
        failed_ = true;
        log_ << "analytics: writing " << file_.string() << " failed; later events are not kept\n";
    }
}

StoredEvents ReadAnalytics(const fs::path& dataDir)
{
    StoredEvents stored;
    const fs::path file = AnalyticsFile(dataDir);
    std::error_code ec;
    if (!fs::exists(file, ec)) return stored;
    const Result<std::string> text = ReadFile(file, MaxStoreBytes);
    if (!text)
    {
        stored.error = text.Error();
        return stored;
    }
    std::size_t start = 0;
    while (start < text.Value().size())
    {
        // A last line without a newline makes find return npos, which min turns into the text's
        // size. For "ab\ncd" the ends are 2 and 5, and start goes 0, 3, 6, which stops the loop.
        const std::size_t end = std::min(text.Value().find('\n', start), text.Value().size());
        const std::string line = text.Value().substr(start, end - start);
        start = end + 1;
        // Blank lines count neither as events nor as damage.
        if (line.empty()) continue;
        if (auto event = ParseLine(line))
            stored.events.push_back(std::move(*event));
        else
            ++stored.unreadableLines;
    }
    return stored;
}

void PrintAnalytics(const fs::path& dataDir, std::ostream& out)
{
    const StoredEvents stored = ReadAnalytics(dataDir);
    if (!stored.error.empty())
    {
        out << stored.error << '\n';
        return;
    }
    for (const StoredEvent& e : stored.events)
        out << e.time << ' ' << e.event.name << ' ' << Dump(FieldsJson(e.event)) << '\n';
    out << stored.events.size() << " event(s) in " << AnalyticsFile(dataDir).string();
    if (stored.unreadableLines > 0) out << "; " << stored.unreadableLines << " damaged line(s) skipped";
    out << '\n';
}

} // namespace platform
