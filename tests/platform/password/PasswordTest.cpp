// Password hashing and finding a hashed password in a field's text as it is edited.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/password/PasswordFinder.h"
#include "platform/password/PasswordHash.h"

using namespace platform;

namespace
{
constexpr std::string_view TestPassword = "hunter2";
// The smallest cost the library takes: the finder's behaviour does not depend on the cost.
constexpr PasswordHashCost Cheap{1, 8};

HashedPassword Hashed(std::string_view password, PasswordHashCost cost = Cheap)
{
    std::optional<HashedPassword> hashed = HashNewPassword(password, cost);
    EXPECT_TRUE(hashed);
    return hashed.value_or(HashedPassword{});
}

std::string Repeat(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}
} // namespace

TEST(PasswordHash, OnlyThePasswordItselfMatches)
{
    const HashedPassword hashed = Hashed(TestPassword, {2, 512});
    EXPECT_EQ(hashed.length, 7u);
    EXPECT_TRUE(IsPassword(hashed, TestPassword));
    for (const char* wrong : {"", "hunter", "hunter22", "Hunter2", "hunter2 ", " hunter2", "hunter3"})
        EXPECT_FALSE(IsPassword(hashed, wrong)) << '"' << wrong << '"';

    // The same password under another salt or cost hashes to something else.
    HashedPassword resalted = hashed;
    resalted.salt[0] ^= 1;
    EXPECT_FALSE(IsPassword(resalted, TestPassword));
    HashedPassword cheaper = hashed;
    cheaper.cost = Cheap;
    EXPECT_FALSE(IsPassword(cheaper, TestPassword));
    EXPECT_EQ(HashPassword(TestPassword, hashed.salt, hashed.cost), hashed.hash);
}

TEST(PasswordHash, EveryNewPasswordGetsItsOwnSaltAndItsLengthInCharacters)
{
    const HashedPassword a = Hashed("päss wörd");
    const HashedPassword b = Hashed("päss wörd");
    EXPECT_NE(a.salt, b.salt);
    EXPECT_NE(a.hash, b.hash);
    EXPECT_EQ(a.length, 9u);
    EXPECT_EQ(CharacterCount("ab\xE2\x82\xAC"), 3u);
}

TEST(PasswordHash, ACostOutsideTheLibrarysLimitsGivesNoHash)
{
    for (const PasswordHashCost cost :
         {PasswordHashCost{0, 512}, PasswordHashCost{1, 4}, PasswordHashCost{-1, 8}})
        EXPECT_FALSE(HashPassword(TestPassword, PasswordSalt{}, cost))
            << cost.passes << ", " << cost.memoryKiB;
}

TEST(PasswordHash, DigestsCompareByEveryByte)
{
    PasswordDigest a{};
    a.fill(7);
    PasswordDigest b = a;
    EXPECT_TRUE(SameDigest(a, b));
    for (std::size_t i : {std::size_t{0}, std::size_t{31}})
    {
        b = a;
        b[i] ^= 0x80;
        EXPECT_FALSE(SameDigest(a, b)) << i;
    }
}

TEST(PasswordHash, Base64RoundTripsAndRefusesAnythingElse)
{
    const std::vector<unsigned char> bytes = {0, 1, 2, 250, 251, 252, 253};
    EXPECT_EQ(ToBase64(bytes), "AAEC+vv8/Q==");
    EXPECT_EQ(FromBase64("AAEC+vv8/Q=="), bytes);
    EXPECT_EQ(FromBase64(""), std::vector<unsigned char>{});
    for (const char* bad : {"AAEC+vv8/Q", "AAEC+vv8/Q=", "AAEC+vv8/Q===", " AAEC", "AAEC\n", "AA-C", "AA_C",
                            "YR==", "A", "AAEC=AAA"})
        EXPECT_FALSE(FromBase64(bad)) << '"' << bad << '"';
}

TEST(PasswordFinder, FindsThePasswordWithTextAroundIt)
{
    PasswordFinder finder(Hashed(TestPassword));
    for (const char* text : {"hunter2", "xxhunter2yy", "hunter2hunter2", "1234567hunter2",
                             "\xD0\xB6hunter2\xD0\xB6", "   hunter2"})
        EXPECT_TRUE(finder.Check(text)) << '"' << text << '"';
}

TEST(PasswordFinder, AWrongPasswordNeverMatches)
{
    PasswordFinder finder(Hashed(TestPassword));
    for (const char* text : {"", "hunter", "hunte r2", "HUNTER2", "hunter3", "2retnuh", "hunter\xE2\x82\x82",
                             "unter2h", "hhunterr22"})
        EXPECT_FALSE(finder.Check(text)) << '"' << text << '"';

    // Texts made of the password's own characters, none holding it.
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> pick(0, TestPassword.size() - 1);
    for (int i = 0; i < 100; ++i)
    {
        std::string text;
        for (int k = 0; k < 12; ++k)
            text += TestPassword[pick(random)];
        if (text.find(TestPassword) == std::string::npos)
        {
            EXPECT_FALSE(finder.Check(text)) << text;
        }
    }
}

TEST(PasswordFinder, TypingMatchesWhenTheLastCharacterLandsHashingOneWindowAKeystroke)
{
    for (const std::string before : {"", "ab", "0123456789012"})
    {
        SCOPED_TRACE(before);
        PasswordFinder finder(Hashed(TestPassword));
        std::string text;
        std::size_t hashes = 0;
        for (const char c : before + std::string(TestPassword))
        {
            text += c;
            const bool last = text.size() == before.size() + TestPassword.size();
            EXPECT_EQ(finder.Check(text), last) << text;
            // Each keystroke past the password's length brings exactly one window.
            if (text.size() >= TestPassword.size()) ++hashes;
            EXPECT_EQ(finder.HashCount(), hashes) << text;
        }
        // Typing on keeps it found without hashing the new window; taking the password's last
        // character away loses it without hashing an old window again.
        text += 'x';
        EXPECT_TRUE(finder.Check(text));
        EXPECT_EQ(finder.HashCount(), hashes);
        text.erase(text.size() - 2);
        EXPECT_FALSE(finder.Check(text));
        EXPECT_EQ(finder.HashCount(), hashes);
    }
}

TEST(PasswordFinder, AnEditInTheMiddleHashesOnlyTheWindowsItTouches)
{
    PasswordFinder finder(Hashed(TestPassword));
    EXPECT_FALSE(finder.Check("abcdefghijklmnopqrst"));
    EXPECT_EQ(finder.HashCount(), 14u);

    // One character put in at 10 lies in the seven windows that start at 4 to 10.
    EXPECT_FALSE(finder.Check("abcdefghijXklmnopqrst"));
    EXPECT_EQ(finder.HashCount(), 14u + 7u);
    // A character put in before all of them shifts every window but brings only one new one.
    EXPECT_FALSE(finder.Check("_abcdefghijXklmnopqrst"));
    EXPECT_EQ(finder.HashCount(), 14u + 7u + 1u);

    // The password made whole by taking out what was typed into it.
    PasswordFinder middle(Hashed(TestPassword));
    EXPECT_FALSE(middle.Check("xxhunXXter2yy"));
    EXPECT_FALSE(middle.Check("xxhunXter2yy"));
    EXPECT_TRUE(middle.Check("xxhunter2yy"));
    // A window that repeats is hashed once.
    PasswordFinder repeats(Hashed(TestPassword));
    EXPECT_FALSE(repeats.Check("1111111111111"));
    EXPECT_EQ(repeats.HashCount(), 1u);
}

TEST(PasswordFinder, OnlyTheFirstSixtyFourCharactersAreLookedAt)
{
    ASSERT_EQ(PasswordFinder::MaxTextLength, 64u);
    for (const std::string_view pad :
         {std::string_view("a"), std::string_view("\xD0\xB6"), std::string_view("\xF0\x9F\x94\xA9")})
    {
        SCOPED_TRACE(pad);
        const std::string ending = Repeat(pad, 57) + std::string(TestPassword);
        EXPECT_TRUE(PasswordFinder(Hashed(TestPassword)).Check(ending));
        EXPECT_FALSE(PasswordFinder(Hashed(TestPassword)).Check(Repeat(pad, 58) + std::string(TestPassword)));
    }

    // However long the text, no more windows than the limit allows are hashed.
    PasswordFinder finder(Hashed(TestPassword));
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += static_cast<char>('A' + i % 26) + std::string(1, static_cast<char>('a' + i % 7));
    EXPECT_FALSE(finder.Check(text));
    EXPECT_LE(finder.HashCount(), 64u - 7u + 1u);
    // A text of stray continuation bytes is cut at four bytes a character: the walk stays short.
    PasswordFinder stray(Hashed(TestPassword));
    EXPECT_FALSE(stray.Check(std::string(100000, '\x80')));
    EXPECT_EQ(stray.HashCount(), 0u);
}

TEST(PasswordFinder, APasswordWithoutALengthNeverMatches)
{
    HashedPassword hashed = Hashed(TestPassword);
    hashed.length = 0;
    PasswordFinder finder(hashed);
    EXPECT_FALSE(finder.Check("hunter2"));
    EXPECT_EQ(finder.HashCount(), 0u);
}
