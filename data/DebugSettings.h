#pragma once
// The debug panel's settings (content/debug.json): the password that opens the cheat panel, kept
// only as its salted Argon2id hash and its length, and how many taps each unlock button needs.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/password/PasswordHash.h"

namespace boltworks
{

/// The file's name in the content folder.
inline constexpr std::string_view DebugFileName = "debug.json";
/// The most bytes the file may hold: a few hundred are needed.
inline constexpr std::size_t DebugFileLimit = 4096;

/// The only hash the file may name.
inline constexpr std::string_view DebugHashAlgorithm = "argon2id";
/// The cost debughash gives a new password: about half a millisecond a hash on a desktop core,
/// a few on a phone's; the panel hashes once a keystroke.
inline constexpr platform::PasswordHashCost DebugPasswordCost{2, 512};
/// The cost limits the file may ask for, so that typing stays responsive.
inline constexpr int MaxDebugPasses = 3;
inline constexpr int MinDebugMemoryKiB = 8;
inline constexpr int MaxDebugMemoryKiB = 2048;
/// A password's length in characters: long enough not to be typed by chance, short enough for the
/// field (platform::PasswordFinder::MaxTextLength).
inline constexpr std::size_t MinDebugPasswordLength = 4;
inline constexpr std::size_t MaxDebugPasswordLength = 64;
/// The limits of the unlock count.
inline constexpr int MinUnlockCount = 1;
inline constexpr int MaxUnlockCount = 100;
/// The unlock count debughash writes when it is given none.
inline constexpr int DefaultUnlockCount = 5;

struct DebugSettings
{
    /// The password that opens the cheat panel.
    platform::HashedPassword Password;
    /// Taps needed on each unlock button.
    int UnlockCount = DefaultUnlockCount;
};

/// Parses and validates debug-settings text; `source` names the file in messages.
platform::Result<DebugSettings> ParseDebugSettings(std::string_view text, std::string_view source);
/// Reads (at most DebugFileLimit bytes), parses and validates a debug-settings file.
platform::Result<DebugSettings> LoadDebugSettings(const std::filesystem::path& file);
/// The file's text for `settings`, as ParseDebugSettings reads it back.
std::string DebugSettingsText(const DebugSettings& settings);

} // namespace boltworks
