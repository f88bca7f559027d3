#pragma once
// Reading a password for debughash: from a terminal without echo, else the first line of the
// standard input; and what a password must be to be typed into the debug panel's field.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace debughash
{

/// Whether the standard input is a terminal (a person types at a prompt).
bool InputIsTerminal();

/// Shows `prompt` on stderr and reads a line from the terminal without echo, or, when the
/// standard input is not a terminal, reads its next line (without "\n" or "\r\n"). Fails at the
/// end of the input and on a line longer than a password could be.
platform::Result<std::string> ReadPassword(std::string_view prompt);

/// Why `password` could not open the panel (not UTF-8, a control character, too short or too
/// long for the field), or nothing when it can.
std::optional<std::string> PasswordProblem(std::string_view password);

} // namespace debughash
