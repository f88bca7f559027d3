/*
 * Turns the text of an automation script into a list of commands whose fields have already been
 * checked. ParseScript cuts the text into lines and passes each through ParseLine and ReadCommand,
 * which chooses a branch by the "do" field and reads the rest through a Reader. These report a
 * problem by throwing, and ParseScript turns whatever is thrown into a failure that names the
 * source and line. One bad line therefore discards the whole script, and the caller gets no
 * partial list.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "data/JsonFields.h"

namespace app
{

namespace
{
using boltworks::fields::Describe;
using boltworks::fields::Fail;
using boltworks::fields::FieldError;
using boltworks::fields::Json;

// Quoted in the messages for a missing or unknown command. It is kept by hand, so a new branch in
// ReadCommand needs its name added here.
constexpr std::string_view CommandList =
    "wait, frames, tap, press, move, release, load, set, state, quit, type or touches";

// The fields of one command, read with the content loaders' readers. A field is named
// ""seconds" of "wait"" in messages; a missing or unknown field is worded for a command.
struct Reader
{
    // Both members only refer to data held elsewhere, so the parsed line and the command's name
    // must outlive the Reader. ReadCommand keeps to this by using the Reader only within its own
    // call.
    const Json& object;
    std::string_view command;

    bool Has(std::string_view field) const { return boltworks::fields::Find(object, field) != nullptr; }
    std::string Place(std::string_view field) const
    {
        return "\"" + std::string(field) + "\" of \"" + std::string(command) + "\"";
    }

    // Refuses fields the command does not take (catches typos such as "second").
    void AllowOnly(std::initializer_list<std::string_view> fields) const
    {
        // "do" is accepted in every command but is not in the caller's list, so the message names
        // only the fields that belong to the command.
        std::vector<std::string_view> known(fields);
        known.push_back("do");
        if (const auto name = boltworks::fields::FirstUnknownField(object, known))
        {
            const std::string list = boltworks::fields::JoinNames({fields.begin(), fields.size()});
            Fail("", "\"" + std::string(command) + "\" takes no field \"" +
                         boltworks::fields::Shortened(*name, 40) + "\"" +
                         (list.empty() ? "; it takes none" : "; it takes " + list));
        }
    }

    // Hands back a reference into the parsed object, not a copy. It relies on Fail not returning,
    // as the pointer is followed right after the test.
    const Json& Require(std::string_view field, std::string_view what) const
    {
        const Json* value = boltworks::fields::Find(object, field);
        if (!value)
            Fail("", "\"" + std::string(command) + "\" needs \"" + std::string(field) +
                         "\": " + std::string(what));
        return *value;
    }

    // The same wording serves both failures: the field is missing, which Require reports, or its
    // value is refused by the reader.
    double Number(std::string_view field, double min, double max, std::string_view what) const
    {
        return boltworks::fields::ReadNumber(Require(field, what), Place(field), min, max, what);
    }

    long long WholeNumber(std::string_view field, long long min, long long max, std::string_view what) const
    {
        return boltworks::fields::ReadInt(Require(field, what), Place(field), min, max, what);
    }

    // A name: printable, at most MaxNameLength bytes.
    std::string Name(std::string_view field, std::string_view what) const
    {
        return boltworks::fields::ReadName(Require(field, what), Place(field), what);
    }

    // Fails as "field of command: expected what, got the value".
    [[noreturn]] void Expected(std::string_view field, std::string_view what) const
    {
        // at() throws its own exception when the field is absent, so this is for fields already
        // known to be there.
        boltworks::fields::Expected(Place(field), what, object.at(field));
    }

    // Both coordinates are required. Braces evaluate from left to right, so when both are wrong
    // the message is about "x".
    platform::Vec2 Point() const
    {
        const std::string what = "a number of screen pixels from " + std::to_string(-MaxPixel) + " to " +
                                 std::to_string(MaxPixel) + " (origin bottom-left)";
        return {static_cast<float>(Number("x", -MaxPixel, MaxPixel, what)),
                static_cast<float>(Number("y", -MaxPixel, MaxPixel, what))};
    }
};

// {"do":"type","field":NAME,"text":TEXT}: the field's whole new text.
void ReadType(const Reader& r, Command& c)
{
    // Unknown fields are refused before the required ones are read, so a misspelt "feild" is
    // reported as such and not as a missing "field".
    r.AllowOnly({"field", "text"});
    c.kind = Command::Kind::Type;
    c.field = r.Name("field", "a text field's name, as the \"ui\" state lists it");
    c.text = boltworks::fields::ReadString(r.Require("text", "the field's new text"), r.Place("text"), "a string",
                                           false, MaxSetStringBytes);
}

// {"do":"touches","points":[[x,y],...]}: the fingers held during the next frame.
void ReadTouches(const Reader& r, Command& c)
{
    constexpr std::size_t MaxTouches = 10;
    // The 10 and the 16384 in this text repeat MaxTouches and MaxPixel by hand and have to change
    // with them.
    constexpr std::string_view what =
        "an array of at most 10 points [x, y] in screen pixels from -16384 to 16384 ([] lifts every touch)";
    r.AllowOnly({"points"});
    c.kind = Command::Kind::Touches;
    const Json& points = r.Require("points", what);
    if (!points.is_array() || points.size() > MaxTouches) r.Expected("points", what);
    for (const Json& point : points)
    {
        // The type tests come first because get would throw on a value that is not a number. The
        // ranges are written as negated comparisons, so a value that compares false with
        // everything is refused as well.
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number() ||
            !(std::abs(point[0].get<double>()) <= MaxPixel) || !(std::abs(point[1].get<double>()) <= MaxPixel))
            r.Expected("points", what);
        c.points.emplace_back(static_cast<float>(point[0].get<double>()),
                              static_cast<float>(point[1].get<double>()));
    }
}

// Sets only the fields that its kind of command uses and leaves the others at their defaults. The
// line number is not known here; ParseScript fills it in.
Command ReadCommand(const Json& json)
{
    if (!json.is_object())
        Fail("", "expected a JSON object such as {\"do\":\"state\"}, got " + Describe(json));
    const Json* name = boltworks::fields::Find(json, "do");
    if (!name) Fail("", "missing \"do\"; expected one of " + std::string(CommandList));
    const std::string what =
        boltworks::fields::ReadString(*name, "\"do\"", "a command name (" + std::string(CommandList) + ")",
                                      false, boltworks::fields::MaxNameLength);
    const Reader r{json, what};

    Command c;
    if (what == "wait")
    {
        r.AllowOnly({"seconds"});
        const std::string expected = "a number of seconds from 0 to " + std::to_string(MaxWaitSeconds);
        const double seconds = r.Number("seconds", 0.0, MaxWaitSeconds, expected);
        c.kind = Command::Kind::Wait;
        // The longest wait, 36000 seconds, gives 2160000 frames, so the cast to int cannot
        // overflow.
        c.frames = static_cast<int>(FramesFor(seconds));
    }
    else if (what == "frames")
    {
        r.AllowOnly({"count"});
        c.kind = Command::Kind::Frames;
        c.frames = static_cast<int>(
            r.WholeNumber("count", 0, MaxScriptFrames,
                          "a whole number of frames from 0 to " + std::to_string(MaxScriptFrames)));
    }
    else if (what == "tap")
    {
        r.AllowOnly({"bolt", "button", "x", "y"});
        // "x" and "y" count as one way together, even when only one is given. So
        // {"do":"tap","x":5} passes this test with a count of 1 and then fails in Point with a
        // message about the missing "y", while a bolt together with an "x" counts 2 and is refused
        // here.
        const int ways = int(r.Has("bolt")) + int(r.Has("button")) + int(r.Has("x") || r.Has("y"));
        if (ways != 1)
            Fail("", "\"tap\" needs either \"bolt\" (a bolt's name), \"button\" (an interface "
                     "button's name) or both \"x\" and \"y\" (screen pixels)");
        c.kind = Command::Kind::Tap;
        if (r.Has("bolt"))
            c.bolt = r.Name("bolt", "a bolt's name");
        else if (r.Has("button"))
            c.button = r.Name("button", "an interface button's name, as the \"ui\" state lists it");
        else
            c.point = r.Point();
    }
    else if (what == "type")
        ReadType(r, c);
    else if (what == "touches")
        ReadTouches(r, c);
    else if (what == "press" || what == "move")
    {
        r.AllowOnly({"x", "y"});
        c.kind = what == "press" ? Command::Kind::Press : Command::Kind::Move;
        c.point = r.Point();
    }
    else if (what == "release")
    {
        r.AllowOnly({});
        c.kind = Command::Kind::Release;
    }
    else if (what == "load")
    {
        r.AllowOnly({"scene"});
        c.kind = Command::Kind::Load;
        c.scene = r.Name("scene", "a scene name");
    }
    else if (what == "set")
    {
        r.AllowOnly({"key", "int", "string"});
        c.kind = Command::Kind::Set;
        constexpr std::string_view keyWhat = "a stored key starting with \"#\" (such as \"#money\")";
        c.key = r.Name("key", keyWhat);
        // Scripts can write only keys that begin with "#", the same keys that the state report
        // lists under "prefs".
        if (c.key.front() != '#') r.Expected("key", keyWhat);
        // Equal answers mean that both values were given or neither was; both cases are refused.
        if (r.Has("int") == r.Has("string"))
            Fail("", "\"set\" needs one value: \"int\" (a whole number) or \"string\"");
        if (r.Has("int"))
        {
            constexpr int min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
            // The bounds keep the number within int, so the cast from long long loses nothing and
            // the variant takes its int alternative.
            c.value =
                static_cast<int>(r.WholeNumber("int", min, max, boltworks::fields::WholeNumberIn(min, max)));
        }
        else
            c.value = boltworks::fields::ReadString(json.at("string"), r.Place("string"), "a string", false,
                                                    MaxSetStringBytes);
    }
    else if (what == "state" || what == "quit")
    {
        r.AllowOnly({});
        c.kind = what == "state" ? Command::Kind::State : Command::Kind::Quit;
    }
    else
        Fail("", "unknown command " + Describe(*name) + "; expected one of " + std::string(CommandList));
    return c;
}

// One line's JSON; a syntax error also says what a line should hold.
Json ParseLine(std::string_view line)
{
    try
    {
        return boltworks::fields::ParseJson(line);
    }
    catch (FieldError& e)
    {
        // An empty path means the problem is not tied to a field, so the hint about the whole line
        // fits. The error is caught by reference and rethrown with a bare throw, which keeps the
        // added text.
        if (e.path.empty()) e.problem += "; expected one command object per line, such as {\"do\":\"state\"}";
        throw;
    }
}

bool IsBlankOrComment(std::string_view line)
{
    // The carriage return is in the set so that an empty line in a file with Windows line ends
    // counts as blank.
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}
} // namespace

long long FramesFor(double seconds)
{
    // Rounds up so that the frames cover the whole time: 0.51 seconds is 30.6 frames and becomes
    // 31. The small amount taken off first keeps a product that rounding left a hair above 30 from
    // turning into 31.
    const double frames = std::ceil(seconds * FramesPerSecond - 1e-6);
    if (frames <= 0.0) return 0;
    // Converting a double beyond the range of long long is undefined, so values from 9e18 up, a
    // little below that range's end, give the largest value instead.
    return frames >= 9e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(frames);
}

platform::Result<Script> ParseScript(std::string_view text, std::string source, int firstLine)
{
    Script script;
    script.source = std::move(source);
    if (text.size() > MaxScriptBytes)
        return platform::Result<Script>::Failure(
            boltworks::fields::Format(script.source, {"", boltworks::fields::LargerThan(MaxScriptBytes)}));
    int lineNumber = firstLine - 1;
    std::size_t start = 0;
    while (start < text.size())
    {
        ++lineNumber;
        // Without a further newline find gives npos, the largest size, and min turns it into the
        // end of the text. Start then moves past the end and the loop stops after this line.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (IsBlankOrComment(line)) continue;
        const std::string at = script.source + ":" + std::to_string(lineNumber);
        // Nothing the JSON library or the readers throw leaves this loop: each becomes the line's message.
        try
        {
            Command command = ReadCommand(ParseLine(line));
            command.line = lineNumber;
            script.commands.push_back(std::move(command));
        }
        catch (const FieldError& e)
        {
            return platform::Result<Script>::Failure(boltworks::fields::Format(at, e));
        }
        catch (const std::exception& e)
        {
            return platform::Result<Script>::Failure(
                boltworks::fields::Format(at, {"", std::string("could not be read: ") + e.what()}));
        }
        catch (...)
        {
            return platform::Result<Script>::Failure(
                boltworks::fields::Format(at, {"", "could not be read"}));
        }
    }
    // A text with nothing but blank lines and comments succeeds and gives a script without
    // commands.
    return script;
}

} // namespace app
