#pragma once
// One-line messages about bad input: every loader, parser and stored-value
// reader reports through these, so a message is always exactly one line that
// starts with "boltworks: " and names the file and the field. Text taken from
// the input (names, keys, paths, library messages) is escaped, so a newline or
// a terminal control sequence in it can neither break the line nor forge a
// second one.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform
{

/// The start of every message the game writes about a problem.
inline constexpr std::string_view DiagnosticPrefix = "boltworks: ";

/// `text` with every control character written as an escape (\n, \r, \t, \x1b, \u0085, \u2028) and every
/// byte that is not UTF-8 as \xNN; when longer than `limit` bytes it is cut at a character and ends in "...".
std::string OneLine(std::string_view text, std::size_t limit = 512);

/// "boltworks: source: field: problem", the field left out when empty; each part made safe by OneLine.
/// No newline at the end.
std::string DiagnosticLine(std::string_view source, std::string_view field, std::string_view problem);

/// Writes DiagnosticLine and a newline, and flushes.
void WriteDiagnostic(std::ostream& out, std::string_view source, std::string_view field,
                     std::string_view problem);

} // namespace platform
