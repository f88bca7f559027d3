/*
 * Turns JSON text into checked DebugSettings and writes such settings back out as text. Loading
 * reads the file within its size limit and hands the text to parsing, where ReadSettings walks the
 * root object and ReadPassword the nested one, with ReadBytes decoding the salt and hash. A
 * missing, unknown or out-of-range field ends the walk with a thrown FieldError, so settings come
 * back complete or not at all.
 */
#include "data/DebugSettings.h"

#include <algorithm>
#include <array>

#include "data/JsonFields.h"

namespace boltworks
{
namespace
{
using namespace fields;

// Base64 text of exactly the size of `out`.
template <std::size_t N>
void ReadBytes(const Json& object, const std::string& path, std::string_view key,
               std::array<unsigned char, N>& out)
{
    const std::string at = Member(path, key);
    const std::string what = "base64 text of " + std::to_string(N) + " bytes";
    const Json& value = Require(object, path, key, what);
    // The text is bounded before it is decoded: base64 takes 4 characters per 3 bytes, rounded up,
    // so 4 * N leaves room (16 bytes need 24 characters, the bound is 64).
    const std::optional<std::vector<unsigned char>> bytes =
        platform::FromBase64(ReadString(value, at, what, true, 4 * N));
    if (!bytes) Expected(at, "base64 text (A-Z, a-z, 0-9, + and /, padded with =)", value);
    // Valid base64 can still hold the wrong number of bytes, and a longer result would make the
    // copy below run past the end of `out`.
    if (bytes->size() != N)
        Fail(at, "expected " + what + ", got " + std::to_string(bytes->size()) + " bytes");
    std::copy(bytes->begin(), bytes->end(), out.begin());
}

platform::HashedPassword ReadPassword(const Json& root)
{
    const std::string path = "password";
    constexpr std::string_view what = "an object with algorithm, passes, memoryKiB, salt, hash and length";
    const Json& object = ReadObject(Require(root, "", path, what), path, what);
    CheckFields(object, path, {"algorithm", "passes", "memoryKiB", "salt", "hash", "length"});

    const std::string algorithm = "\"" + std::string(DebugHashAlgorithm) + "\"";
    const Json& name = Require(object, path, "algorithm", algorithm);
    // The type is tested first because get_ref throws the library's own exception, not a
    // FieldError, when the value is not a string.
    if (!name.is_string() || name.get_ref<const std::string&>() != DebugHashAlgorithm)
        Expected(Member(path, "algorithm"), algorithm, name);

    platform::HashedPassword password;
    const std::string passes = WholeNumberIn(1, MaxDebugPasses);
    // The cast to int loses nothing, as ReadInt has already held the value to 1 to MaxDebugPasses.
    password.cost.passes = static_cast<int>(
        ReadInt(Require(object, path, "passes", passes), Member(path, "passes"), 1, MaxDebugPasses, passes));
    const std::string memory = WholeNumberIn(MinDebugMemoryKiB, MaxDebugMemoryKiB);
    password.cost.memoryKiB =
        static_cast<int>(ReadInt(Require(object, path, "memoryKiB", memory), Member(path, "memoryKiB"),
                                 MinDebugMemoryKiB, MaxDebugMemoryKiB, memory));
    ReadBytes(object, path, "salt", password.salt);
    ReadBytes(object, path, "hash", password.hash);
    const auto minLength = static_cast<long long>(MinDebugPasswordLength);
    const auto maxLength = static_cast<long long>(MaxDebugPasswordLength);
    const std::string length = WholeNumberIn(minLength, maxLength, "characters of the password");
    password.length = static_cast<std::size_t>(ReadInt(Require(object, path, "length", length),
                                                       Member(path, "length"), minLength, maxLength, length));
    return password;
}

DebugSettings ReadSettings(const Json& root)
{
    ReadObject(root, "", "a JSON object with password and unlockCount");
    CheckFields(root, "", {"password", "unlockCount"});
    DebugSettings settings;
    settings.Password = ReadPassword(root);
    const std::string count = WholeNumberIn(MinUnlockCount, MaxUnlockCount, "taps on each unlock button");
    settings.UnlockCount = static_cast<int>(ReadInt(Require(root, "", "unlockCount", count), "unlockCount",
                                                    MinUnlockCount, MaxUnlockCount, count));
    return settings;
}

} // namespace

platform::Result<DebugSettings> ParseDebugSettings(std::string_view text, std::string_view source)
{
    // ReadSettings throws on a bad field, so it is passed on as a callback; called directly here,
    // its FieldError would escape the Result.
    return ParseGuarded<DebugSettings>(text, source, DebugFileLimit, ReadSettings);
}

platform::Result<DebugSettings> LoadDebugSettings(const std::filesystem::path& file)
{
    platform::Result<std::string> text = platform::ReadFile(file, DebugFileLimit);
    if (!text) return platform::Result<DebugSettings>::Failure(text.Error());
    return ParseDebugSettings(text.Value(), file.generic_string());
}

// Nothing is checked here: an UnlockCount of 0 is written as it stands, and ParseDebugSettings
// then refuses it.
std::string DebugSettingsText(const DebugSettings& settings)
{
    // Written in the order the format lists its fields.
    const platform::HashedPassword& p = settings.Password;
    // ordered_json keeps insertion order, so the assignments below fix the order of the fields in
    // the file.
    nlohmann::ordered_json password;
    password["algorithm"] = DebugHashAlgorithm;
    password["passes"] = p.cost.passes;
    password["memoryKiB"] = p.cost.memoryKiB;
    password["salt"] = platform::ToBase64(p.salt);
    password["hash"] = platform::ToBase64(p.hash);
    password["length"] = p.length;
    nlohmann::ordered_json root;
    root["password"] = std::move(password);
    root["unlockCount"] = settings.UnlockCount;
    return root.dump(2) + "\n";
}

} // namespace boltworks
