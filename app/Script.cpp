#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

namespace app
{

namespace
{
using Json = nlohmann::json;

// Thrown by the field readers below and caught in ParseScript; never leaves this file.
struct LineError
{
    std::string message;
};

constexpr std::string_view CommandList =
    "wait, frames, tap, press, move, release, load, set, state, quit, type or touches";

// A short description of a value for messages: 2.5, "abc", an object, an array, null.
std::string Describe(const Json& value)
{
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    if (value.is_string())
    {
        const std::string text = value.get<std::string>();
        return text.size() > 40 ? Json(text.substr(0, 40)).dump() + "..." : value.dump();
    }
    return value.dump();
}

[[noreturn]] void Expected(std::string_view command, std::string_view field, std::string_view what,
                           const Json& got)
{
    throw LineError{"\"" + std::string(field) + "\" of \"" + std::string(command) + "\": expected " +
                    std::string(what) + ", got " + Describe(got)};
}

struct Reader
{
    const Json& object;
    std::string_view command;

    bool Has(std::string_view field) const { return object.contains(field); }

    // Refuses fields the command does not take (catches typos such as "second").
    void AllowOnly(std::initializer_list<std::string_view> fields) const
    {
        for (const auto& [name, value] : object.items())
        {
            if (name == "do") continue;
            bool known = false;
            std::string list;
            for (std::string_view f : fields)
            {
                known = known || name == f;
                list += (list.empty() ? "" : ", ") + std::string(f);
            }
            if (!known)
                throw LineError{"\"" + std::string(command) + "\" takes no field \"" + name + "\"" +
                                (list.empty() ? "; it takes none" : "; it takes " + list)};
        }
    }

    const Json& Require(std::string_view field, std::string_view what) const
    {
        if (!Has(field))
            throw LineError{"\"" + std::string(command) + "\" needs \"" + std::string(field) +
                            "\": " + std::string(what)};
        return object.at(field);
    }

    double Number(std::string_view field, std::string_view what) const
    {
        const Json& v = Require(field, what);
        if (!v.is_number() || !std::isfinite(v.get<double>())) Expected(command, field, what, v);
        return v.get<double>();
    }

    long long WholeNumber(std::string_view field, long long min, long long max, std::string_view what) const
    {
        const Json& v = Require(field, what);
        if (!v.is_number_integer()) Expected(command, field, what, v);
        if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                   : v.get<long long>() < min || v.get<long long>() > max)
            Expected(command, field, what, v);
        return v.get<long long>();
    }

    std::string Text(std::string_view field, std::string_view what) const
    {
        const Json& v = Require(field, what);
        if (!v.is_string() || v.get<std::string>().empty()) Expected(command, field, what, v);
        return v.get<std::string>();
    }

    platform::Vec2 Point() const
    {
        constexpr std::string_view what = "a number of screen pixels (origin bottom-left)";
        return {static_cast<float>(Number("x", what)), static_cast<float>(Number("y", what))};
    }
};

constexpr long long MaxFrames = std::numeric_limits<int>::max();

// {"do":"type","field":NAME,"text":TEXT}: the field's whole new text.
void ReadType(const Reader& r, Command& c)
{
    r.AllowOnly({"field", "text"});
    c.kind = Command::Kind::Type;
    c.field = r.Text("field", "a text field's name, as the \"ui\" state lists it");
    const Json& text = r.Require("text", "the field's new text");
    if (!text.is_string()) Expected("type", "text", "a string", text);
    c.text = text.get<std::string>();
}

// {"do":"touches","points":[[x,y],...]}: the fingers held during the next frame.
void ReadTouches(const Reader& r, const Json& json, Command& c)
{
    constexpr std::size_t MaxTouches = 10;
    constexpr std::string_view what =
        "an array of at most 10 points [x, y] in screen pixels ([] lifts every touch)";
    r.AllowOnly({"points"});
    c.kind = Command::Kind::Touches;
    const Json& points = r.Require("points", what);
    if (!points.is_array() || points.size() > MaxTouches) Expected("touches", "points", what, points);
    for (const Json& point : points)
    {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number() ||
            !std::isfinite(point[0].get<double>()) || !std::isfinite(point[1].get<double>()))
            Expected("touches", "points", what, json.at("points"));
        c.points.emplace_back(static_cast<float>(point[0].get<double>()),
                              static_cast<float>(point[1].get<double>()));
    }
}

Command ReadCommand(const Json& json)
{
    if (!json.is_object())
        throw LineError{"expected a JSON object such as {\"do\":\"state\"}, got " + Describe(json)};
    if (!json.contains("do")) throw LineError{"missing \"do\"; expected one of " + std::string(CommandList)};
    const Json& name = json.at("do");
    if (!name.is_string())
        throw LineError{"\"do\": expected a command name (" + std::string(CommandList) + "), got " +
                        Describe(name)};
    const std::string what = name.get<std::string>();
    const Reader r{json, what};

    Command c;
    if (what == "wait")
    {
        r.AllowOnly({"seconds"});
        constexpr std::string_view expected = "a number of seconds of at least 0";
        const double seconds = r.Number("seconds", expected);
        if (seconds < 0.0) Expected(what, "seconds", expected, json.at("seconds"));
        const long long frames = FramesFor(seconds);
        if (frames > MaxFrames)
            Expected(what, "seconds", "at most " + std::to_string(MaxFrames / FramesPerSecond) + " seconds",
                     json.at("seconds"));
        c.kind = Command::Kind::Wait;
        c.frames = static_cast<int>(frames);
    }
    else if (what == "frames")
    {
        r.AllowOnly({"count"});
        c.kind = Command::Kind::Frames;
        c.frames =
            static_cast<int>(r.WholeNumber("count", 0, MaxFrames, "a whole number of frames of at least 0"));
    }
    else if (what == "tap")
    {
        r.AllowOnly({"bolt", "button", "x", "y"});
        const int ways = int(r.Has("bolt")) + int(r.Has("button")) + int(r.Has("x") || r.Has("y"));
        if (ways != 1)
            throw LineError{"\"tap\" needs either \"bolt\" (a bolt's name), \"button\" (an interface "
                            "button's name) or both \"x\" and \"y\" (screen pixels)"};
        c.kind = Command::Kind::Tap;
        if (r.Has("bolt"))
            c.bolt = r.Text("bolt", "a bolt's name");
        else if (r.Has("button"))
            c.button = r.Text("button", "an interface button's name, as the \"ui\" state lists it");
        else
            c.point = r.Point();
    }
    else if (what == "type")
        ReadType(r, c);
    else if (what == "touches")
        ReadTouches(r, json, c);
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
        c.scene = r.Text("scene", "a scene name");
    }
    else if (what == "set")
    {
        r.AllowOnly({"key", "int", "string"});
        c.kind = Command::Kind::Set;
        constexpr std::string_view keyWhat = "a stored key starting with \"#\" (such as \"#money\")";
        c.key = r.Text("key", keyWhat);
        if (c.key.front() != '#') Expected(what, "key", keyWhat, json.at("key"));
        if (r.Has("int") == r.Has("string"))
            throw LineError{"\"set\" needs one value: \"int\" (a whole number) or \"string\""};
        if (r.Has("int"))
            c.value = static_cast<int>(r.WholeNumber("int", std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max(), "a whole number"));
        else
        {
            const Json& v = json.at("string");
            if (!v.is_string()) Expected(what, "string", "a string", v);
            c.value = v.get<std::string>();
        }
    }
    else if (what == "state" || what == "quit")
    {
        r.AllowOnly({});
        c.kind = what == "state" ? Command::Kind::State : Command::Kind::Quit;
    }
    else
        throw LineError{"unknown command " + Describe(name) + "; expected one of " +
                        std::string(CommandList)};
    return c;
}

bool IsBlankOrComment(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}
} // namespace

long long FramesFor(double seconds)
{
    const double frames = std::ceil(seconds * FramesPerSecond - 1e-6);
    if (frames <= 0.0) return 0;
    return frames >= 9e18 ? std::numeric_limits<long long>::max() : static_cast<long long>(frames);
}

boltworks::Result<Script> ParseScript(std::string_view text, std::string source)
{
    Script script;
    script.source = std::move(source);
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (IsBlankOrComment(line)) continue;
        const auto fail = [&](const std::string& message)
        {
            return boltworks::Result<Script>::Failure(script.source + ":" + std::to_string(lineNumber) +
                                                      ": " + message);
        };
        Json json;
        try
        {
            json = Json::parse(line);
        }
        catch (const Json::parse_error& e)
        {
            return fail("not valid JSON (at character " + std::to_string(e.byte) +
                        "); expected one command object per line, such as {\"do\":\"state\"}");
        }
        try
        {
            Command command = ReadCommand(json);
            command.line = lineNumber;
            script.commands.push_back(std::move(command));
        }
        catch (const LineError& e)
        {
            return fail(e.message);
        }
        catch (const Json::exception& e)
        {
            return fail(std::string("could not be read: ") + e.what());
        }
    }
    return script;
}

} // namespace app
