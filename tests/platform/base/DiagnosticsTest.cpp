// One-line problem messages: control characters from the input never break the line.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/base/Diagnostics.h"

using namespace platform;

namespace
{

TEST(Diagnostics, ControlCharactersAndBrokenUtf8AreEscaped)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain name", "plain name"},
        {"two\nlines", "two\\nlines"},
        {"carriage\rreturn\ttab", "carriage\\rreturn\\ttab"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"Zo\u00eb \u87ba\u4e1d \u2713", "Zo\u00eb \u87ba\u4e1d \u2713"},
        {"next\u0085line", "next\\u0085line"},
        {"csi\u009b2J", "csi\\u009b2J"},
        {"line\u2028sep\u2029para", "line\\u2028sep\\u2029para"},
        {"lone \x80 byte", "lone \\x80 byte"},
        {"cut \xe2\x80", "cut \\xe2\\x80"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"back\\slash stays", "back\\slash stays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OneLine(c.text), c.expected) << c.expected;
}

TEST(Diagnostics, LongTextIsCutAtACharacterWithAMark)
{
    EXPECT_EQ(OneLine(std::string(10, 'a'), 10), std::string(10, 'a')) << "exactly the limit is kept whole";
    // The mark counts towards the limit: 7 letters and 3 dots make 10.
    EXPECT_EQ(OneLine(std::string(11, 'a'), 10), "aaaaaaa...");
    // Neither an escape nor a character is ever split by the cut.
    EXPECT_EQ(OneLine("abcdef\n\n\n", 10), "abcdef...");
    // Lengths are in bytes. Each of these characters takes 3, so the text is 11 long; 5 + 3 would
    // pass the 7 bytes left beside the mark, and the whole character goes.
    EXPECT_EQ(OneLine("abcde\u87ba\u87ba", 10), "abcde...");
    EXPECT_LE(OneLine(std::string(1 << 20, '\n'), 512).size(), 512u);
}

TEST(Diagnostics, ALineNamesFileAndFieldAndCannotForgeASecondLine)
{
    EXPECT_EQ(DiagnosticLine("levels/a.json", "parts[2].size", "expected a number > 0, got -1"),
              "boltworks: levels/a.json: parts[2].size: expected a number > 0, got -1");
    // An empty field drops out together with its colon.
    EXPECT_EQ(DiagnosticLine("settings.db", "", "moved aside"), "boltworks: settings.db: moved aside");

    const std::string forged = "x\nboltworks: all your coins are gone";
    std::ostringstream out;
    // Line breaks come in through both the file name and the message.
    WriteDiagnostic(out, "dir\n/a.json", "parts[0].name", "name \"" + forged + "\" is already used");
    const std::string text = out.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // The first line break is also the last character, so there is just one.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    EXPECT_EQ(text.rfind("boltworks: ", 0), 0u);
    // The + 2 steps over the escaped backslash and n to the forged prefix.
    EXPECT_EQ(text.find("boltworks: ", 1), text.find("\\nboltworks: ") + 2) << "only as escaped text";
}

} // namespace
