#include "platform/base/Diagnostics.h"

#include <cstdint>
#include <ostream>

namespace platform
{

namespace
{
// The length of the UTF-8 character at the start of `s` (1 to 4) and its code point; 0 when the bytes are
// not a well-formed character.
std::size_t DecodeUtf8(std::string_view s, std::uint32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char first = byte(0);
    std::size_t length;
    std::uint32_t min;
    if (first < 0x80)
    {
        code = first;
        return 1;
    }
    if ((first & 0xE0) == 0xC0)
    {
        length = 2;
        min = 0x80;
        code = first & 0x1F;
    }
    else if ((first & 0xF0) == 0xE0)
    {
        length = 3;
        min = 0x800;
        code = first & 0x0F;
    }
    else if ((first & 0xF8) == 0xF0)
    {
        length = 4;
        min = 0x10000;
        code = first & 0x07;
    }
    else
        return 0;
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

std::string Hex(std::uint32_t value, int digits)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// The escape of one character that must not reach a terminal as it is, or empty when it may.
std::string Escape(std::uint32_t code)
{
    switch (code)
    {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (code < 0x20 || code == 0x7F) return "\\x" + Hex(code, 2);
    // C1 controls (NEL, CSI...) and the Unicode line and paragraph separators.
    if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) return "\\u" + Hex(code, 4);
    return {};
}
} // namespace

std::string OneLine(std::string_view text, std::size_t limit)
{
    constexpr std::string_view kCut = "...";
    const std::size_t keep = limit > kCut.size() ? limit - kCut.size() : 0;
    std::string out;
    std::size_t fits = 0; // length of the output at the last character that leaves room for the cut mark
    for (std::size_t at = 0; at < text.size();)
    {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text.substr(at), code);
        if (length == 0)
            out += "\\x" + Hex(static_cast<unsigned char>(text[at]), 2);
        else if (const std::string escape = Escape(code); !escape.empty())
            out += escape;
        else
            out += text.substr(at, length);
        at += length == 0 ? 1 : length;
        if (out.size() <= keep) fits = out.size();
        if (out.size() > limit)
        {
            out.resize(fits);
            out += kCut;
            return out;
        }
    }
    return out;
}

std::string DiagnosticLine(std::string_view source, std::string_view field, std::string_view problem)
{
    std::string line(DiagnosticPrefix);
    line += OneLine(source, 300);
    line += ": ";
    if (!field.empty())
    {
        line += OneLine(field, 300);
        line += ": ";
    }
    line += OneLine(problem, 1000);
    return line;
}

void WriteDiagnostic(std::ostream& out, std::string_view source, std::string_view field,
                     std::string_view problem)
{
    out << DiagnosticLine(source, field, problem) << std::endl;
}

} // namespace platform
