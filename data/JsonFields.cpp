/*
 * Parses JSON text into a tree and reads typed, range-checked values out of it. ParseJson feeds
 * the parser's events to a TreeBuilder; callers then pick fields with Require or Find and pass
 * them to the Read functions, along with the field's path and a phrase for what was expected. The
 * first problem ends the work: it goes through Fail, or through the builder's own error, as a
 * thrown FieldError holding path and problem, which Format turns into a one-line message. The
 * functions share no state, so the path has to be built up by the caller with Member and Element.
 */
#include "data/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

namespace boltworks::fields
{

namespace
{
// Keys and number texts are quoted in messages at most this long.
constexpr std::size_t QuotedLength = 40;

// The length (1 to 4) of the well-formed UTF-8 character at the start of `s`, with its code point;
// 0 when the bytes there are not one.
std::size_t Utf8Character(std::string_view s, std::uint32_t& code)
{
    // The cast keeps bytes from 0x80 up positive where char is signed. `s` must not be empty, as
    // its first byte is read unchecked.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    std::size_t length = 1;
    std::uint32_t smallest = 0;
    if (at(0) < 0x80)
    {
        code = at(0);
        return 1;
    }
    // The lead byte gives the length, the first payload bits and the smallest code point that
    // needs that length. For C3 A9 the lead gives 3, and the next byte makes it (3 << 6) | 0x29 =
    // 0xE9, which is above 0x80 and so accepted; C0 AF would give 0x2F, an overlong form, and is
    // refused.
    if ((at(0) & 0xE0) == 0xC0)
        length = 2, smallest = 0x80, code = at(0) & 0x1F;
    else if ((at(0) & 0xF0) == 0xE0)
        length = 3, smallest = 0x800, code = at(0) & 0x0F;
    else if ((at(0) & 0xF8) == 0xF0)
        length = 4, smallest = 0x10000, code = at(0) & 0x07;
    else
        return 0;
    // A character cut off by the end of the text is refused before the loop can read past it.
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((at(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (at(i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not characters.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Fills the digits from the right, four bits at a time, padding with zeros: 0x85 in 4 digits is
// "0085". Bits that do not fit in `digits` are dropped.
std::string HexDigits(std::uint32_t value, int digits)
{
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
    return out;
}

// How a character is written in a message: empty when it stands as it is.
std::string EscapeOf(std::uint32_t code)
{
    if (code == '\n') return "\\n";
    if (code == '\r') return "\\r";
    if (code == '\t') return "\\t";
    if (code < 0x20 || code == 0x7F) return "\\x" + HexDigits(code, 2);
    // C1 controls (NEL, CSI, ...) and the Unicode line and paragraph separators.
    if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) return "\\u" + HexDigits(code, 4);
    return {};
}

// "at line 3, column 5" for a byte offset into `text`; "at character 5" when the text is one line.
std::string Where(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    if (text.find('\n') == std::string_view::npos) return "at character " + std::to_string(offset);
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart);
}

// The parser's own account of a syntax error without its tag and position (given by Where instead),
// with the text it last read cut short.
std::string SyntaxDetail(const Json::exception& e)
{
    std::string what = e.what();
    if (const auto cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
    if (what.starts_with("parse error"))
        if (const auto cut = what.find(": "); cut != std::string::npos) what.erase(0, cut + 2);
    constexpr std::string_view lastRead = "last read: '";
    if (const auto at = what.find(lastRead); at != std::string::npos)
        what = what.substr(0, at + lastRead.size()) +
               Shortened(std::string_view(what).substr(at + lastRead.size()), QuotedLength);
    return what;
}

// Builds the value from the parser's events, bounding what the parser alone does not: nesting depth
// (refused before the deeper value is built, so nothing deep ever exists), a field given twice, and
// numbers beyond the range of doubles (which the parser reports as an error of its own kind).
class TreeBuilder
{
public:
    // Only a view is kept, so the text must outlive the builder.
    explicit TreeBuilder(std::string_view text) : text_(text) {}

    // Can be called once, since it moves the tree out. An event that returns false stops the
    // parser and has normally left its reason in error_; the general message covers a failure that
    // left none.
    Json Take()
    {
        if (!Json::sax_parse(text_.begin(), text_.end(), this) && !error_)
            error_ = FieldError{"", "not valid JSON"};
        if (error_) throw *error_;
        return std::move(root_);
    }

    // The parser's events.
    bool null() { return Add(Json(nullptr)); }
    // The result of an event tells the parser whether to go on: Add gives true, Refuse false.
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const std::string&) { return Add(Json(value)); }
    bool string(std::string& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t&) { return Refuse({"", "not valid JSON: binary data"}); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(std::string& name)
    {
        // The key is stored before the duplicate check so that Path() names the repeated field:
        // {"a":1,"a":2} is refused at "a". Without the check the second value would silently
        // replace the first.
        open_.back().key = std::move(name);
        if (open_.back().value->contains(open_.back().key))
            return Refuse({Path(), "expected each field once in its object, got it twice"});
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t offset, const std::string& token, const Json::exception& e)
    {
        // 406: a number too large for a double (the parser would otherwise hold infinity).
        if (e.id == 406)
            return Refuse({Path(), "expected a number, got " + Shortened(token, QuotedLength) +
                                       " (beyond the largest number, about 1.8e308)"});
        return Refuse({"", "not valid JSON " + Where(text_, offset) + ": " + SyntaxDetail(e)});
    }

private:
    // Frames run from the root down to the innermost open container. They point into the tree
    // under root_ and own nothing.
    struct Frame
    {
        Json* value;     // an object or array still open
        std::string key; // an object's current field
    };

    // Returns false so that an event can record its error and stop the parser in one statement.
    bool Refuse(FieldError error)
    {
        error_ = std::move(error);
        return false;
    }

    // Where the next value goes, as a field path: "parts[2].size[1]".
    std::string Path() const
    {
        // With {"parts":[7,{"size":[1, read so far, the outer array already holds the object being
        // built, so its size 2 less 1 gives index 1; the innermost array holds only finished
        // values, so its size 1 is the next index. The path is "parts[1].size[1]".
        std::string path;
        for (std::size_t i = 0; i < open_.size(); ++i)
        {
            const Frame& frame = open_[i];
            if (frame.value->is_object())
                path = Member(path, Shortened(frame.key, QuotedLength));
            else // the frames below the top already hold the value being built
                path = Element(path, frame.value->size() - (i + 1 < open_.size() ? 1 : 0));
        }
        return path;
    }

    // Stores a value in the innermost open container, or as the root when none is open, and
    // returns the stored one, whose address Open needs. In an object it goes under the key that
    // the last key event left in the frame.
    Json& Place(Json value)
    {
        if (open_.empty()) return root_ = std::move(value);
        Json& container = *open_.back().value;
        if (container.is_array())
        {
            container.push_back(std::move(value));
            return container.back();
        }
        return container[open_.back().key] = std::move(value);
    }

    bool Add(Json value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(Json empty)
    {
        // Tested before Place, so Path() still points at the slot the refused container would have
        // taken. Only containers count towards the depth, not plain values.
        if (open_.size() >= MaxNesting)
            return Refuse({Path(), "expected at most " + std::to_string(MaxNesting) +
                                       " levels of nested objects and arrays, got more"});
        // The open value's address is stable: nothing is added to its parent until it closes.
        open_.push_back({&Place(std::move(empty)), {}});
        return true;
    }

    bool Close()
    {
        // The finished value stays in its parent; only the pointer to it goes, which matters
        // because the parent array may now grow and move its elements.
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    Json root_;
    std::vector<Frame> open_;
    // Set when the parse is refused; Take throws it once the parser has returned.
    std::optional<FieldError> error_;
};
} // namespace

Json ParseJson(std::string_view text)
{
    return TreeBuilder(text).Take();
}

// Makes text printable on one line, in at most `limit` bytes as long as the limit leaves room for
// the dots. With limit 6, "abcdef" is returned whole, while "abcdefgh" passes the limit at the
// seventh letter and falls back to the last length that left room, 3, giving "abc...".
std::string Escaped(std::string_view text, std::size_t limit)
{
    constexpr std::string_view cut = "...";
    std::string out;
    std::size_t fits = 0; // the output's length at the last whole character that leaves room for the cut
    for (std::size_t at = 0; at < text.size();)
    {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Character(text.substr(at), code);
        if (length == 0)
            out += "\\x" + HexDigits(static_cast<unsigned char>(text[at]), 2);
        else if (const std::string escape = EscapeOf(code); !escape.empty())
            out += escape;
        else
            out += text.substr(at, length);
        // A byte that starts no valid character counts as one, so the scan moves on and picks up
        // again at the next byte.
        at += std::max<std::size_t>(length, 1);
        if (out.size() + cut.size() <= limit) fits = out.size();
        if (out.size() > limit)
        {
            out.resize(fits);
            return out += cut;
        }
    }
    return out;
}

// Cuts by bytes and escapes nothing: with limit 40, a text of 41 bytes keeps at most 37 before the
// dots.
std::string Shortened(std::string_view text, std::size_t limit)
{
    constexpr std::string_view cut = "...";
    if (text.size() <= limit) return std::string(text);
    // The sizes are unsigned, so a limit below 3 would wrap around to a huge count without this
    // test; the result is then just the dots.
    std::size_t keep = limit > cut.size() ? limit - cut.size() : 0;
    // Back off to the start of a character: never split a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(text.substr(0, keep)) + std::string(cut);
}

// Never returns. The readers rely on this: what follows a failed check assumes that the check
// held.
void Fail(std::string path, std::string problem)
{
    throw FieldError{std::move(path), std::move(problem)};
}

void Expected(const std::string& path, std::string_view what, const Json& got)
{
    Fail(path, "expected " + std::string(what) + ", got " + Describe(got));
}

// Says what was found, for "got ..." in messages. Strings are dumped with the replace handler
// because a strict dump throws on invalid UTF-8; numbers, booleans and null appear as their JSON
// text.
std::string Describe(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
    case Json::value_t::string:
        // Long strings are cut so that a message stays short; quoted as JSON, so escapes show.
        return Json(Shortened(value.get_ref<const std::string&>(), QuotedLength))
            .dump(-1, ' ', false, Json::error_handler_t::replace);
    default:
        return value.dump();
    }
}

// A field of the root has no prefix, so "password" stands alone and its member becomes
// "password.salt".
std::string Member(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

std::string JoinNames(std::span<const std::string_view> names)
{
    std::string out;
    for (std::string_view n : names)
    {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

std::optional<std::string> FirstUnknownField(const Json& object, std::span<const std::string_view> allowed)
{
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return key;
    return std::nullopt;
}

// Looks for surplus fields only; a missing one is found by Require. The key comes from the input,
// so it is shortened before it is quoted.
void CheckFields(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed)
{
    const std::span<const std::string_view> names(allowed.begin(), allowed.size());
    if (const std::optional<std::string> key = FirstUnknownField(object, names))
        Fail(Member(path, Shortened(*key, QuotedLength)),
             "unknown field; expected one of " + JoinNames(names));
}

// The reference points into `object`, which must outlive it. A field given as null counts as
// present and is left to the type check of its reader.
const Json& Require(const Json& object, const std::string& path, std::string_view key, std::string_view what)
{
    const Json* value = Find(object, key);
    if (!value) Fail(Member(path, key), "missing; expected " + std::string(what));
    return *value;
}

// Returns null for an absent field, which lets a caller treat the field as optional.
const Json* Find(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& ReadObject(const Json& value, const std::string& path, std::string_view what)
{
    if (!value.is_object()) Expected(path, what, value);
    return value;
}

// An array of exactly maxSize elements passes. Being too long is reported apart from the wrong
// type, so that the message can name the limit.
const Json& ReadArray(const Json& value, const std::string& path, std::string_view what, bool nonEmpty,
                      std::size_t maxSize)
{
    if (!value.is_array() || (nonEmpty && value.empty())) Expected(path, what, value);
    if (value.size() > maxSize)
        Expected(path, std::string(what) + " (at most " + std::to_string(maxSize) + ")", value);
    return value;
}

std::string ReadString(const Json& value, const std::string& path, std::string_view what, bool nonEmpty,
                       std::size_t maxLength)
{
    if (!value.is_string() || (nonEmpty && value.get_ref<const std::string&>().empty()))
        Expected(path, what, value);
    // The length is counted in bytes, not characters, and the message gives only the size, not the
    // overlong text.
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > maxLength)
        Fail(path, "expected " + std::string(what) + " of at most " + std::to_string(maxLength) +
                       " bytes, got one of " + std::to_string(text.size()));
    return text;
}

std::string ReadName(const Json& value, const std::string& path, std::string_view what)
{
    std::string name = ReadString(value, path, what, true, MaxNameLength);
    // A name is refused if escaping would change it. No escape is longer than 6 characters, so the
    // limit of six times the size never cuts the text, and a difference can only come from an
    // escape: a tab turns 3 bytes into 4.
    if (Escaped(name, name.size() * 6) != name)
        Expected(path, std::string(what) + " without control characters", value);
    return name;
}

std::string NumberIn(double min, double max)
{
    // A stream writes 1.5 as "1.5", where std::to_string would give "1.500000".
    std::ostringstream what;
    what << "a number from " << min << " to " << max;
    return what.str();
}

double ReadNumber(const Json& value, const std::string& path, double min, double max, std::string_view what)
{
    // Written as a negated "within range" so that NaN, which fails both comparisons, is refused.
    if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max))
        Expected(path, what, value);
    return value.get<double>();
}

float ReadFloat(const Json& value, const std::string& path, float min, float max, std::string_view what)
{
    // A double beyond the range of floats counts as infinity (converting it would be undefined).
    const double number = value.is_number() ? value.get<double>() : 0.0;
    // The range is checked on the rounded float: 0.1 as a double lies just below 0.1f, yet it must
    // pass a minimum of 0.1f. A value such as 1e39 becomes infinity and is refused below, even if
    // `max` is infinite.
    const float stored = std::fabs(number) <= std::numeric_limits<float>::max()
                             ? static_cast<float>(number)
                             : std::numeric_limits<float>::infinity();
    if (!value.is_number() || !(std::isfinite(stored) && stored >= min && stored <= max))
        Expected(path, what.empty() ? NumberIn(min, max) : std::string(what), value);
    return stored;
}

long long ReadInt(const Json& value, const std::string& path, long long min, long long max,
                  std::string_view what)
{
    // 2.0 is accepted as 2: designers should not have to care how a number is spelled.
    const bool whole = value.is_number_integer() ||
                       (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
    const double v = value.is_number() ? value.get<double>() : 0.0;
    if (!whole || v < static_cast<double>(min) || v > static_cast<double>(max)) Expected(path, what, value);
    // An integer is taken from the value itself, as a double cannot hold every long long; 2.0 goes
    // through `v`. 2.5 never gets here, since its floor is 2.
    return value.is_number_integer() ? value.get<long long>() : static_cast<long long>(v);
}

std::string WholeNumberIn(long long min, long long max, std::string_view why)
{
    std::string what = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!why.empty()) what += " (" + std::string(why) + ")";
    return what;
}

std::string Vec3In(float min, float max)
{
    // Reuses NumberIn's wording with "a number" cut off: 0 and 1 give "an array of 3 numbers from
    // 0 to 1". The cut depends on NumberIn starting with those words.
    return "an array of 3 numbers" + NumberIn(min, max).substr(std::string_view("a number").size());
}

platform::Vec3 ReadVec3(const Json& value, const std::string& path, float min, float max)
{
    if (!value.is_array() || value.size() != 3) Expected(path, Vec3In(min, max), value);
    platform::Vec3 v;
    // Each element is read under its own path, so a bad second number is reported at "[1]", not at
    // the array.
    for (std::size_t i = 0; i < 3; ++i)
        v[static_cast<int>(i)] = ReadFloat(value[i], Element(path, i), min, max);
    return v;
}

platform::Vec4 ReadColor(const Json& value, const std::string& path)
{
    constexpr std::string_view what = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!value.is_string()) Expected(path, what, value);
    const std::string& s = value.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(path, what, value);
    // Starting from ones makes a colour without alpha digits opaque.
    platform::Vec4 c(1.0f);
    // `i` steps over the '#' and then by pairs, 1, 3, 5 and perhaps 7, so i / 2 is the component 0
    // to 3. In "#FF8000" the pair at 3 gives 8 * 16 + 0 = 128, and the green component is 128 /
    // 255, about 0.502.
    for (std::size_t i = 1; i < s.size(); i += 2)
    {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k)
        {
            const char ch = s[k];
            // Needs no initial value: the last branch leaves through Expected, which throws.
            int digit;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            else
                Expected(path, what, value);
            byte = byte * 16 + digit;
        }
        c[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
    }
    return c;
}

bool HasPathCharacters(std::string_view name)
{
    // Two dots are refused anywhere, so "a..b" fails too, while the single dot of an extension
    // passes.
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos;
}

std::string ReadFileName(const Json& value, const std::string& path)
{
    constexpr std::string_view what = "a plain file name (no '/', '\\' or '..')";
    // ReadName has already refused empty, overlong and control-character names, which leaves only
    // the path characters to test.
    const std::string name = ReadName(value, path, what);
    if (HasPathCharacters(name)) Expected(path, what, value);
    return name;
}

std::string LargerThan(std::size_t maxBytes)
{
    return "cannot be read (larger than " + std::to_string(maxBytes) + " bytes)";
}

std::string Format(std::string_view source, const FieldError& error)
{
    // A problem with the text as a whole has no path, and that part is left out. All three parts
    // are escaped because they can hold text from outside, whose line breaks would otherwise split
    // the message.
    std::string out = Escaped(source, 300) + ": ";
    if (!error.path.empty()) out += Escaped(error.path, 300) + ": ";
    return out + Escaped(error.problem);
}

} // namespace boltworks::fields
