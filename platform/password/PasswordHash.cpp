/*
 * Wraps libsodium for salted password hashing and base64 text. HashNewPassword draws a salt and
 * records cost, salt, character count and digest together; IsPassword later repeats HashPassword
 * with that stored salt and cost, since a different value of either gives a different digest.
 * Failures come back as an empty optional, so callers must test the result before using it.
 */
#include "platform/password/PasswordHash.h"

#include <sodium.h>

namespace platform
{
namespace
{
// The library must be set up once before any use; later calls only report that it is.
bool Ready()
{
    // A function-local static runs its initialiser once, even when threads race here; a negative
    // result means setup failed, and that answer then stays for the whole run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

std::optional<PasswordDigest> HashPassword(std::string_view password, const PasswordSalt& salt,
                                           PasswordHashCost cost)
{
    // Rejecting values below 1 first matters because the casts below would turn a negative cost
    // into a huge unsigned one.
    if (!Ready() || cost.passes < 1 || cost.memoryKiB < 1) return std::nullopt;
    PasswordDigest digest{};
    // The library takes memory in bytes: 512 KiB becomes 524288.
    const int failed =
        crypto_pwhash(digest.data(), digest.size(), password.data(), password.size(), salt.data(),
                      static_cast<unsigned long long>(cost.passes),
                      static_cast<std::size_t>(cost.memoryKiB) * 1024u, crypto_pwhash_ALG_ARGON2ID13);
    if (failed) return std::nullopt;
    return digest;
}

PasswordSalt RandomSalt()
{
    static_assert(std::tuple_size_v<PasswordSalt> == crypto_pwhash_SALTBYTES);
    PasswordSalt salt{};
    if (Ready()) randombytes_buf(salt.data(), salt.size());
    return salt;
}

std::optional<HashedPassword> HashNewPassword(std::string_view password, PasswordHashCost cost)
{
    if (!Ready()) return std::nullopt;
    HashedPassword out;
    out.cost = cost;
    out.salt = RandomSalt();
    out.length = CharacterCount(password);
    const std::optional<PasswordDigest> hash = HashPassword(password, out.salt, cost);
    if (!hash) return std::nullopt;
    out.hash = *hash;
    return out;
}

bool IsPassword(const HashedPassword& password, std::string_view candidate)
{
    const std::optional<PasswordDigest> hash = HashPassword(candidate, password.salt, password.cost);
    // A hash that could not be computed counts as no match.
    return hash && SameDigest(*hash, password.hash);
}

bool SameDigest(const PasswordDigest& a, const PasswordDigest& b)
{
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string ToBase64(std::span<const unsigned char> bytes)
{
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL;
    // The encoded length includes a terminating zero: 16 bytes need 25 chars here, 24 once it is
    // dropped.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.pop_back(); // the terminating zero
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text)
{
    if (!Ready()) return std::nullopt;
    // Room for the largest possible result: 24 characters reserve 21 bytes, of which a 16-byte
    // salt fills 16.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // No characters to skip and no end pointer: the whole text must be base64, padded.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
    return count;
}

} // namespace platform
