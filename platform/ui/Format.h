#pragma once
// Fills numbered places in a pattern: FormatText("LEVEL {0}", 12) is "LEVEL 12".

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

/// `pattern` with each "{i}" replaced by the i-th value; places without a value stay as written.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& values);

template <class... Values> std::string FormatText(std::string_view pattern, const Values&... values)
{
    const auto toText = [](const auto& value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    return FormatText(pattern, std::vector<std::string>{toText(values)...});
}

} // namespace platform
