#pragma once
// The one JSON field reader: shared by the content loaders and the automation script parser, not
// for game code. Each reader returns the value or throws FieldError; the loaders catch it (nothing
// escapes them) and turn it into one message "file: field.path: what was expected, got what".
// The limits every JSON file shares live here; docs/level-format.md ("Limits") lists them all.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/FileRead.h"
#include "platform/base/Result.h"
#include "platform/math/Math.h"

namespace boltworks::fields
{

using Json = nlohmann::json;

/// Objects and arrays nest at most this deep (the top-level value is level 1).
inline constexpr std::size_t MaxNesting = 16;
/// A name (of a level, part, bolt, rail, clip, stored key) holds at most this many bytes.
inline constexpr std::size_t MaxNameLength = 64;

/// One bad field: where it is ("parts[2].size[1]", empty for the whole file) and what is wrong.
struct FieldError
{
    std::string path;
    std::string problem;
};

/// Parses JSON text: at most MaxNesting levels deep, each field once in its object, every number within
/// the range of doubles. Nothing but a FieldError leaves it: a syntax error has an empty path and says
/// where ("not valid JSON at line 3, column 5: ..."); a number out of range, nesting too deep or a field
/// given twice names its field.
Json ParseJson(std::string_view text);

/// `text` made fit for one line of a message: line breaks, control characters and Unicode line
/// separators written as escapes (\n, \x1b, \u2028), bytes that are not UTF-8 as \xNN; longer than
/// `limit` bytes it is cut at a whole character and ends in "...".
std::string Escaped(std::string_view text, std::size_t limit = 1000);
/// `text` cut to at most `limit` bytes at a whole UTF-8 character, with "..." when cut.
std::string Shortened(std::string_view text, std::size_t limit);

/// Throws a FieldError.
[[noreturn]] void Fail(std::string path, std::string problem);
/// Throws "path: expected <what>, got <value>".
[[noreturn]] void Expected(const std::string& path, std::string_view what, const Json& got);

/// A short description of a value for messages: -0.2, "abc", an object, an array of 2, null.
std::string Describe(const Json& value);
/// "path.key" (or "key" at the top level) and "path[i]".
std::string Member(const std::string& path, std::string_view key);
std::string Element(const std::string& path, std::size_t index);
/// `names` joined with ", ".
std::string JoinNames(std::span<const std::string_view> names);

/// The first field of `object` that is not in `allowed`, or nothing.
std::optional<std::string> FirstUnknownField(const Json& object, std::span<const std::string_view> allowed);
/// Refuses any field of `object` that is not in `allowed` (catches typos).
void CheckFields(const Json& object, const std::string& path,
                 std::initializer_list<std::string_view> allowed);
/// The field `key` of `object`; missing fails with "missing; expected <what>".
const Json& Require(const Json& object, const std::string& path, std::string_view key, std::string_view what);
/// The field `key` of `object`, or null when it is absent.
const Json* Find(const Json& object, std::string_view key);

/// Each reader checks one value at `path`.
const Json& ReadObject(const Json& value, const std::string& path, std::string_view what);
/// An array of at most `maxSize` elements (at least one when `nonEmpty`).
const Json& ReadArray(const Json& value, const std::string& path, std::string_view what, bool nonEmpty,
                      std::size_t maxSize);
/// A string of at most `maxLength` bytes (at least one when `nonEmpty`).
std::string ReadString(const Json& value, const std::string& path, std::string_view what, bool nonEmpty,
                       std::size_t maxLength);
/// A name: 1 to MaxNameLength bytes, no control characters (so that it prints on one line).
std::string ReadName(const Json& value, const std::string& path, std::string_view what);
/// "a number from min to max".
std::string NumberIn(double min, double max);
/// A number within [min, max] (both finite); `what` is the expectation in messages.
double ReadNumber(const Json& value, const std::string& path, double min, double max, std::string_view what);
/// A number that, converted to the float the game keeps, is finite and within [min, max]: 1e-50 is 0
/// and 1e39 infinity as a float, whatever they are as doubles. `what` defaults to NumberIn(min, max).
float ReadFloat(const Json& value, const std::string& path, float min, float max, std::string_view what = {});
/// A whole number within [min, max] (2.0 counts as 2); `what` is the expectation in messages.
long long ReadInt(const Json& value, const std::string& path, long long min, long long max,
                  std::string_view what);
/// "a whole number from min to max", with `why` in brackets when given ("the row has 4 boxes").
std::string WholeNumberIn(long long min, long long max, std::string_view why = {});
/// "an array of 3 numbers from min to max".
std::string Vec3In(float min, float max);
/// An array of three numbers, each read as ReadFloat within [min, max].
platform::Vec3 ReadVec3(const Json& value, const std::string& path, float min, float max);
/// "#RRGGBB" or "#RRGGBBAA" as a colour with components in [0, 1].
platform::Vec4 ReadColor(const Json& value, const std::string& path);
/// A plain file name: not empty, no '/', '\' or "..".
std::string ReadFileName(const Json& value, const std::string& path);

/// Whether a name could be used to climb out of a folder: holds '/', '\' or "..".
bool HasPathCharacters(std::string_view name);

/// Formats a FieldError as "source: path: problem" (or "source: problem"), each part Escaped: one line
/// whatever the input held.
std::string Format(std::string_view source, const FieldError& error);

/// "cannot be read (larger than N bytes)", as the bounded file read says it.
std::string LargerThan(std::size_t maxBytes);

/// Parses `text` (at most `maxBytes`) and runs `read` on it; every failure becomes one message naming
/// `source`.
template <class T, class Reader>
platform::Result<T> ParseGuarded(std::string_view text, std::string_view source, std::size_t maxBytes,
                                 Reader read)
{
    try
    {
        if (text.size() > maxBytes) Fail("", LargerThan(maxBytes));
        return platform::Result<T>(read(ParseJson(text)));
    }
    catch (const FieldError& e)
    {
        return platform::Result<T>::Failure(Format(source, e));
    }
    catch (const std::exception& e)
    {
        return platform::Result<T>::Failure(
            Format(source, {"", std::string("could not be read: ") + e.what()}));
    }
    catch (...)
    {
        return platform::Result<T>::Failure(Format(source, {"", "could not be read"}));
    }
}

/// Reads `file` (at most `maxBytes`) and parses it with `read`; an unreadable file gives
/// "file: cannot be read (why)".
template <class T, class Reader>
platform::Result<T> LoadGuarded(const std::filesystem::path& file, std::size_t maxBytes, Reader read)
{
    platform::Result<std::string> text = platform::ReadFile(file, maxBytes);
    if (!text) return platform::Result<T>::Failure(Escaped(text.Error()));
    return ParseGuarded<T>(text.Value(), file.generic_string(), maxBytes, read);
}

} // namespace boltworks::fields
