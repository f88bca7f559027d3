#pragma once
// Passwords kept only as a salted Argon2id hash (the memory-hard password-hashing function), with
// the hash's random salt, its constant-time comparison and the base64 text form of both. The
// library behind it stays inside this module.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

/// What one Argon2id hash costs: passes over its memory, and the memory in KiB (one lane).
struct PasswordHashCost
{
    int passes = 2;
    int memoryKiB = 512;
};

using PasswordSalt = std::array<unsigned char, 16>;
using PasswordDigest = std::array<unsigned char, 32>;

/// A password as it may be stored: never the text, only its salted hash and its length.
struct HashedPassword
{
    PasswordHashCost cost;
    PasswordSalt salt{};
    PasswordDigest hash{};
    /// The password's length in characters (UTF-8 code points): the finder compares only
    /// substrings of this length.
    std::size_t length = 0;
};

/// The Argon2id hash of `password`; nothing when the library refuses the cost (outside its
/// limits) or cannot get the memory.
std::optional<PasswordDigest> HashPassword(std::string_view password, const PasswordSalt& salt,
                                           PasswordHashCost cost);

/// A fresh salt from the library's random generator.
PasswordSalt RandomSalt();

/// A new password hashed with a fresh salt; nothing when hashing fails.
std::optional<HashedPassword> HashNewPassword(std::string_view password, PasswordHashCost cost);

/// Whether `candidate` is the password: its hash compared in constant time.
bool IsPassword(const HashedPassword& password, std::string_view candidate);

/// Whether two digests are equal, in time that does not depend on where they differ.
bool SameDigest(const PasswordDigest& a, const PasswordDigest& b);

/// `bytes` as base64 text (the standard alphabet, padded).
std::string ToBase64(std::span<const unsigned char> bytes);
/// The bytes of padded standard base64 text; nothing when it is not exactly that (no spaces).
std::optional<std::vector<unsigned char>> FromBase64(std::string_view text);

/// The number of characters (UTF-8 code points) of `text`: bytes that do not continue one.
std::size_t CharacterCount(std::string_view text);

} // namespace platform
