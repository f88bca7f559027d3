/*
 * Copies a pattern in one left-to-right pass, swapping numbered places for values; inserted text
 * is not scanned again, so a value holding "{0}" appears as it is.
 */
#include "platform/ui/Format.h"

#include <cctype>

namespace platform
{

std::string FormatText(std::string_view pattern, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size())
    {
        if (pattern[i] == '{')
        {
            std::size_t end = i + 1;
            std::size_t index = 0;
            while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])))
                index = index * 10 + static_cast<std::size_t>(pattern[end++] - '0');
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && index < values.size())
            {
                out += values[index];
                i = end + 1;
                continue;
            }
        }
        // A '{' that opens no valid place is copied alone and scanning resumes right after it, so
        // "{{0}" with "a" gives "{a".
        out += pattern[i++];
    }
    return out;
}

} // namespace platform
