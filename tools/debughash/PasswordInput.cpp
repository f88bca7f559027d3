/*
 * Reads one password line from the standard input and judges whether such a text could be typed
 * into the debug panel. At a terminal, ReadPassword prompts on stderr and keeps a NoEcho alive
 * while ReadLine runs; other input goes straight to ReadLine. The terminal's settings are kept in
 * savedTerminal, shared by NoEcho and the Ctrl-C handler, so they must be stored before the
 * handler is installed. Reading does not judge the text: a caller that needs a typeable password
 * passes it to PasswordProblem itself.
 */
#include "tools/debughash/PasswordInput.h"

#include <csignal>
#include <iostream>

#include <termios.h>
#include <unistd.h>

#include "data/DebugSettings.h"
#include "platform/password/PasswordHash.h"

namespace debughash
{
namespace
{
// Far beyond the longest password (64 characters of at most 4 bytes).
constexpr std::size_t MaxLineBytes = 1024;

termios savedTerminal{};

// Ctrl-C at the prompt must not leave the terminal without echo.
extern "C" void RestoreAndQuit(int)
{
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    // _exit, unlike exit, may be called in a signal handler; it runs no destructors, so the
    // terminal is restored by hand first. 130 is the shell's convention for SIGINT, 128 + 2.
    _exit(130);
}

// Echo off for as long as it lives.
class NoEcho
{
public:
    NoEcho()
    {
        if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
        active_ = true;
        // Installed before echo goes off, so no moment is left in which Ctrl-C would end the
        // program with echo still disabled.
        std::signal(SIGINT, RestoreAndQuit);
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Enter's newline is still shown, so the next output starts on a fresh line.
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~NoEcho()
    {
        if (!active_) return;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        std::signal(SIGINT, SIG_DFL);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    bool active_ = false;
};

platform::Result<std::string> ReadLine()
{
    std::string line;
    char c = 0;
    // Tells an empty line, which is returned as an empty string, from input that ended before any
    // byte, which is a failure.
    bool any = false;
    while (std::cin.get(c))
    {
        any = true;
        if (c == '\n') break;
        // Tested before appending: 1024 bytes are accepted and the next one fails.
        if (line.size() == MaxLineBytes)
            return platform::Result<std::string>::Failure("the password is longer than " +
                                                          std::to_string(MaxLineBytes) + " bytes");
        line += c;
    }
    if (!any) return platform::Result<std::string>::Failure("no password given (the input ended)");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The length of the UTF-8 sequence that `lead` starts, or 0 when it starts none.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}
} // namespace

bool InputIsTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

platform::Result<std::string> ReadPassword(std::string_view prompt)
{
    if (!InputIsTerminal()) return ReadLine();
    std::cerr << prompt << std::flush;
    const NoEcho quiet;
    return ReadLine();
}

std::optional<std::string> PasswordProblem(std::string_view password)
{
    for (std::size_t i = 0; i < password.size();)
    {
        const auto lead = static_cast<unsigned char>(password[i]);
        const std::size_t length = SequenceLength(lead);
        // Also catches a sequence cut off by the end of the text: a final 0xC3 announces 2 bytes
        // where 1 is left. It must come before the loop below, which reads those bytes.
        if (length == 0 || i + length > password.size()) return "the password is not UTF-8 text";
        for (std::size_t k = i + 1; k < i + length; ++k)
            if ((static_cast<unsigned char>(password[k]) & 0xC0u) != 0x80u)
                return "the password is not UTF-8 text";
        // The field drops control characters, so a password holding one could never be typed.
        if (lead < 0x20 || lead == 0x7F) return "the password holds a control character (such as a tab)";
        i += length;
    }
    // Limits count characters, not bytes, so this waits until the sequences have been checked.
    const std::size_t characters = platform::CharacterCount(password);
    if (characters < boltworks::MinDebugPasswordLength || characters > boltworks::MaxDebugPasswordLength)
        return "expected a password of " + std::to_string(boltworks::MinDebugPasswordLength) + " to " +
               std::to_string(boltworks::MaxDebugPasswordLength) + " characters, got " +
               std::to_string(characters);
    return std::nullopt;
}

} // namespace debughash
