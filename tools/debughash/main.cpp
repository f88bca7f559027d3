// debughash: sets the debug panel's password, which is kept only as its salted hash.
//   debughash [--unlock-count N] [--out FILE]   hash a new password
//   debughash --check FILE                      does a password match FILE's hash
// The password comes from the terminal without echo (asked twice when new), else from the first
// line of the standard input. It is never printed or written anywhere.

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "data/DebugSettings.h"
#include "platform/password/PasswordHash.h"
#include "tools/debughash/PasswordInput.h"

namespace
{
namespace fs = std::filesystem;

constexpr int ExitDone = 0;
constexpr int ExitNoMatch = 1;
constexpr int ExitBadInput = 2;

// The range 1 to 100 and the default 5 are written out here, while the parser uses the constants
// from DebugSettings.h; a change there has to be repeated in this text.
constexpr std::string_view Usage =
    "usage: debughash [--unlock-count N] [--out FILE]\n"
    "       debughash --check FILE\n"
    "  Reads a new password (typed twice without echo, or the first line of stdin) and prints\n"
    "  the debug settings for it, its hash with a fresh random salt; --out FILE writes them to\n"
    "  FILE instead (such as content/debug.json), keeping FILE's unlock count unless\n"
    "  --unlock-count N (1 to 100, default 5) is given.\n"
    "  --check FILE  reads a password and says whether FILE holds its hash.\n"
    "  Exit codes: 0 written or it matches, 1 it does not match or FILE is bad,\n"
    "  2 a bad command line or password.\n";

// An unset member means the option was not given. For unlockCount that differs from giving the
// default: only when it is unset does MakeHash look for a count in the output file. With check
// set, the other two are unset.
struct Options
{
    std::optional<int> unlockCount;
    std::optional<fs::path> out;
    std::optional<fs::path> check;
};

// Returns the exit code it was given, so a caller can report and leave in one statement: return
// Refuse(...).
int Refuse(const std::string& message, int code = ExitBadInput)
{
    std::cerr << "boltworks: " << message << '\n';
    return code;
}

// Returns nothing and fills `error` when the command line is wrong. Options may come in any order,
// and a repeated one takes its last value. No arguments at all is valid: a new hash goes to
// standard output.
std::optional<Options> ParseArguments(int argc, char** argv, std::string& error)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--unlock-count" || arg == "--out" || arg == "--check";
        if (!takesValue)
        {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return std::nullopt;
        }
        if (i + 1 >= argc)
        {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like and steps past it, so "--out --check"
        // names a file called "--check".
        const std::string_view value = argv[++i];
        if (arg == "--unlock-count")
        {
            int count = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
            // from_chars stops at the first character that is no digit, so "5x" yields 5 with
            // `end` short of the end; comparing `end` refuses it. A number too large for int is
            // reported through `ec`.
            if (ec != std::errc() || end != value.data() + value.size() ||
                count < boltworks::MinUnlockCount || count > boltworks::MaxUnlockCount)
            {
                error = "--unlock-count needs a whole number from " +
                        std::to_string(boltworks::MinUnlockCount) + " to " +
                        std::to_string(boltworks::MaxUnlockCount) + ", got \"" + std::string(value) + "\"";
                return std::nullopt;
            }
            options.unlockCount = count;
        }
        else if (arg == "--out")
            options.out = fs::path(value);
        else
            options.check = fs::path(value);
    }
    // Tested after the loop so that the conflict is found in whichever order the options came.
    if (options.check && (options.out || options.unlockCount))
    {
        error = "--check takes no other option";
        return std::nullopt;
    }
    return options;
}

// A password that could be typed into the panel, or a message on stderr.
std::optional<std::string> ReadNewPassword()
{
    platform::Result<std::string> password = debughash::ReadPassword("New password: ");
    if (!password)
    {
        Refuse(password.Error());
        return std::nullopt;
    }
    // Checked before the second prompt, so nobody retypes a password that would be refused anyway.
    if (const std::optional<std::string> problem = debughash::PasswordProblem(password.Value()))
    {
        Refuse(*problem);
        return std::nullopt;
    }
    // Piped input is read only once: there is no typing slip to catch, and a second read would
    // demand another line.
    if (debughash::InputIsTerminal())
    {
        const platform::Result<std::string> again = debughash::ReadPassword("The same again: ");
        // A second read that fails, such as one cut short by the end of the input, counts as a
        // mismatch.
        if (!again || again.Value() != password.Value())
        {
            Refuse("the two passwords differ; nothing written");
            return std::nullopt;
        }
    }
    return std::move(password).Value();
}

// Writes `text` to `file` through a file beside it, so that a failed write leaves the old one.
bool WriteWhole(const fs::path& file, const std::string& text)
{
    // concat extends the file name, giving debug.json.partial in the same directory. That keeps
    // both names on one file system, where a rename can replace the old file in a single step.
    const fs::path partial = fs::path(file).concat(".partial");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream buffers, so a full disk may not show until the bytes are pushed out. The
        // flush brings such an error to light before the old file is replaced, and the enclosing
        // block closes the stream before the rename.
        if (!out.flush())
        {
            Refuse(partial.generic_string() + ": cannot be written");
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (ec)
    {
        fs::remove(partial, ec);
        Refuse(file.generic_string() + ": cannot be written (" + ec.message() + ")");
        return false;
    }
    return true;
}

// The unlock count comes from the option, else from the existing output file, else from the
// default. With 7 in the file, no option keeps 7 and "--unlock-count 3" writes 3. An existing file
// that cannot be loaded only causes a warning, since it is about to be replaced.
int MakeHash(const Options& options)
{
    boltworks::DebugSettings settings;
    settings.UnlockCount = boltworks::DefaultUnlockCount;
    if (options.unlockCount)
        settings.UnlockCount = *options.unlockCount;
    else if (options.out)
    {
        // A new password keeps the unlock count the file already has.
        std::error_code ec;
        // With an error code this overload does not throw; a path that cannot be examined counts
        // as not existing, and the default stays.
        if (fs::exists(*options.out, ec))
        {
            const auto existing = boltworks::LoadDebugSettings(*options.out);
            if (existing)
                settings.UnlockCount = existing.Value().UnlockCount;
            else
                std::cerr << "boltworks: warning: " << existing.Error() << "; writing the unlock count "
                          << settings.UnlockCount << '\n';
        }
    }

    const std::optional<std::string> password = ReadNewPassword();
    if (!password) return ExitBadInput;
    const std::optional<platform::HashedPassword> hashed =
        platform::HashNewPassword(*password, boltworks::DebugPasswordCost);
    if (!hashed) return Refuse("the password could not be hashed (out of memory)");
    settings.Password = *hashed;

    const std::string text = boltworks::DebugSettingsText(settings);
    if (!options.out)
    {
        // Only the settings go to standard output, while prompts and errors use stderr, so the
        // output can be redirected into a file.
        std::cout << text;
        return ExitDone;
    }
    if (!WriteWhole(*options.out, text)) return ExitBadInput;
    std::cout << options.out->generic_string() << ": written: a password of " << settings.Password.length
              << " characters, unlock count " << settings.UnlockCount << '\n';
    return ExitDone;
}

// Loads the file before asking, so a bad one ends with code 1 and no prompt, while a password that
// cannot be read ends with 2. PasswordProblem is not consulted: whatever was read is simply
// compared with the hash.
int Check(const fs::path& file)
{
    const auto settings = boltworks::LoadDebugSettings(file);
    if (!settings) return Refuse(settings.Error(), ExitNoMatch);
    const platform::Result<std::string> password = debughash::ReadPassword("Password: ");
    if (!password) return Refuse(password.Error());
    const platform::HashedPassword& stored = settings.Value().Password;
    const bool matches = platform::IsPassword(stored, password.Value());
    std::cout << file.generic_string() << ": "
              << (matches ? "the password matches" : "the password does not match");
    // The length is in the file anyway; saying so points at a password typed short or long.
    const std::size_t length = platform::CharacterCount(password.Value());
    if (!matches && length != stored.length)
        std::cout << " (it has " << length << " characters, the file's has " << stored.length << ")";
    std::cout << '\n';
    return matches ? ExitDone : ExitNoMatch;
}
} // namespace

int main(int argc, char** argv)
{
    // Looked for before any parsing, so help wins even on an otherwise wrong command line, and
    // also where "-h" stands as another option's value.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")
        {
            std::cout << Usage;
            return ExitDone;
        }
    std::string error;
    const std::optional<Options> options = ParseArguments(argc, argv, error);
    if (!options)
    {
        // The usage comes first so that the actual error is the last line on the screen.
        std::cerr << Usage;
        return Refuse(error);
    }
    return options->check ? Check(*options->check) : MakeHash(*options);
}
