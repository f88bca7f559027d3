#include "data/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace boltworks::fields
{

void Fail(std::string path, std::string problem)
{
    throw FieldError{std::move(path), std::move(problem)};
}

void Expected(const std::string& path, std::string_view what, const Json& got)
{
    Fail(path, "expected " + std::string(what) + ", got " + Describe(got));
}

std::string Describe(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return value.empty() ? "an empty array" : "an array of " + std::to_string(value.size());
    case Json::value_t::string:
    {
        // Long strings are cut so that one message stays one line.
        std::string s = value.get<std::string>();
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return Json(s).dump();
    }
    default:
        return value.dump();
    }
}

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

void CheckFields(const Json& object, const std::string& path, std::initializer_list<std::string_view> allowed)
{
    const std::span<const std::string_view> names(allowed.begin(), allowed.size());
    if (const std::optional<std::string> key = FirstUnknownField(object, names))
        Fail(Member(path, *key), "unknown field; expected one of " + JoinNames(names));
}

const Json& Require(const Json& object, const std::string& path, std::string_view key, std::string_view what)
{
    const Json* value = Find(object, key);
    if (!value) Fail(Member(path, key), "missing; expected " + std::string(what));
    return *value;
}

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

const Json& ReadArray(const Json& value, const std::string& path, std::string_view what, bool nonEmpty)
{
    if (!value.is_array() || (nonEmpty && value.empty())) Expected(path, what, value);
    return value;
}

std::string ReadString(const Json& value, const std::string& path, std::string_view what, bool nonEmpty)
{
    if (!value.is_string() || (nonEmpty && value.get_ref<const std::string&>().empty()))
        Expected(path, what, value);
    return value.get<std::string>();
}

double ReadNumber(const Json& value, const std::string& path, std::string_view what)
{
    if (!value.is_number() || !std::isfinite(value.get<double>())) Expected(path, what, value);
    return value.get<double>();
}

float ReadPositive(const Json& value, const std::string& path)
{
    if (!value.is_number() || !(value.get<double>() > 0.0)) Expected(path, "a number > 0", value);
    return value.get<float>();
}

float ReadNumberIn(const Json& value, const std::string& path, float min, float max)
{
    if (!value.is_number() || value.get<double>() < min || value.get<double>() > max)
    {
        std::ostringstream what;
        what << "a number from " << min << " to " << max;
        Expected(path, what.str(), value);
    }
    return value.get<float>();
}

long long ReadInt(const Json& value, const std::string& path, long long min, long long max,
                  std::string_view what)
{
    // 2.0 is accepted as 2: designers should not have to care how a number is spelled.
    const bool whole = value.is_number_integer() ||
                       (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
    const double v = value.is_number() ? value.get<double>() : 0.0;
    if (!whole || v < static_cast<double>(min) || v > static_cast<double>(max)) Expected(path, what, value);
    return value.is_number_integer() ? value.get<long long>() : static_cast<long long>(v);
}

std::string WholeNumberIn(long long min, long long max, std::string_view why)
{
    std::string what = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!why.empty()) what += " (" + std::string(why) + ")";
    return what;
}

platform::Vec3 ReadVec3(const Json& value, const std::string& path, bool positive)
{
    if (!value.is_array() || value.size() != 3)
        Expected(path, positive ? "an array of 3 numbers > 0" : "an array of 3 numbers", value);
    platform::Vec3 v;
    for (std::size_t i = 0; i < 3; ++i)
        v[static_cast<int>(i)] = positive ? ReadPositive(value[i], Element(path, i))
                                          : static_cast<float>(ReadNumber(value[i], Element(path, i)));
    return v;
}

platform::Vec4 ReadColor(const Json& value, const std::string& path)
{
    constexpr std::string_view what = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!value.is_string()) Expected(path, what, value);
    const std::string& s = value.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(path, what, value);
    platform::Vec4 c(1.0f);
    for (std::size_t i = 1; i < s.size(); i += 2)
    {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k)
        {
            const char ch = s[k];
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
    return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
           name.find("..") != std::string_view::npos;
}

std::string ReadFileName(const Json& value, const std::string& path)
{
    constexpr std::string_view what = "a plain file name (no '/', '\\' or '..')";
    const std::string name = ReadString(value, path, what, true);
    if (HasPathCharacters(name)) Expected(path, what, value);
    return name;
}

std::string Format(std::string_view source, const FieldError& error)
{
    std::string out(source);
    out += ": ";
    if (!error.path.empty()) out += error.path + ": ";
    out += error.problem;
    return out;
}

} // namespace boltworks::fields
