/*
 * Renders text with a font installed on the system and judges the bitmaps by their size and alpha.
 * No reference images are kept: renders are compared with one another, or their ink is measured by
 * the helpers. The last test instead derives damaged files from the same font in a temporary
 * directory and reads what is logged about them. Without the font, the tests skip.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Fonts.h"

using namespace platform;

namespace
{
const std::filesystem::path DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int Size = 32;

/// Columns [first, last] with ink (alpha over half) in rows [top, bottom); {-1, -1} when none.
std::pair<int, int> InkColumns(const Image& image, int top, int bottom)
{
    // Needs an image at least `bottom` rows tall. The -1 in `first` must be tested for explicitly,
    // since no column is smaller, while the maximum replaces the one in `second` by itself.
    std::pair<int, int> ink{-1, -1};
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] > 128)
            {
                if (ink.first < 0 || x < ink.first) ink.first = x;
                ink.second = std::max(ink.second, x);
            }
    return ink;
}

int InkTotal(const Image& image)
{
    int total = 0;
    // Pixels are four bytes with alpha last, hence the start at 3. The int sum has room for about
    // 8.4 million opaque pixels.
    for (std::size_t k = 3; k < image.rgba.size(); k += 4)
        total += image.rgba[k];
    return total;
}

/// `font` (a TrueType file) with the first part of its first composite glyph replaced by glyph
/// `part`, or by the composite itself when `part` is negative; empty when it has none.
std::string WithCompositePart(std::string font, int part)
{
    // TrueType numbers are big-endian. The casts matter where char is signed: a byte of 0xFF would
    // otherwise turn into -1 and spoil the sum of bits.
    const auto u16 = [&](std::size_t at) {
        return std::size_t(static_cast<unsigned char>(font[at])) << 8 |
               static_cast<unsigned char>(font[at + 1]);
    };
    const auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    // `other` takes the offsets of tables not needed here, so the choice below always has a
    // variable to assign to.
    std::size_t head = 0, loca = 0, glyf = 0, maxp = 0, other = 0;
    for (std::size_t i = 0, count = u16(4); i < count; ++i)
    {
        // A 12-byte header is followed by 16-byte table entries, each with its tag first and its
        // file offset at byte 8. The third entry, for example, begins at 12 + 16 * 2 = 44.
        const std::size_t entry = 12 + 16 * i;
        const std::string tag = font.substr(entry, 4);
        (tag == "head"   ? head
         : tag == "loca" ? loca
         : tag == "glyf" ? glyf
         : tag == "maxp" ? maxp
                         : other) = u32(entry + 8);
    }
    // Decides how glyph offsets are stored: as 32-bit values, or as 16-bit values holding half the
    // offset, which `start` doubles.
    const bool longLoca = u16(head + 50) == 1;
    const auto start = [&](std::size_t g)
    { return glyf + (longLoca ? u32(loca + 4 * g) : 2 * u16(loca + 2 * g)); };
    // The offset table has one entry more than there are glyphs, so g + 1 is valid for the last
    // one too. Equal offsets mean an empty glyph, and a negative contour count, seen as the top
    // bit, marks a composite.
    for (std::size_t g = 0; g < u16(maxp + 4); ++g)
        if (start(g + 1) > start(g) && (u16(start(g)) & 0x8000))
        {
            const std::size_t value = part < 0 ? g : std::size_t(part);
            // The glyph header takes 10 bytes and the first part's flags 2 more, so the part's
            // glyph number sits at bytes 12 and 13, high byte first.
            font[start(g) + 12] = static_cast<char>(value >> 8);
            font[start(g) + 13] = static_cast<char>(value & 0xFF);
            return font;
        }
    return {};
}

class FontsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running. The members have already been built by
        // then, whether or not the file exists.
        if (!std::filesystem::exists(DejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    // Declared before `fonts`, which is given its address: it is built first and destroyed last.
    std::ostringstream log;
    Fonts fonts{DejaVu, &log};
};
} // namespace

TEST_F(FontsTest, MalformedUtf8DrawsReplacementCharacters)
{
    // U+FFFD in UTF-8. Bad text must draw exactly what this character, written out properly, draws
    // in its place.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case
    {
        const char* what;
        std::string bad;
        std::string same;
    };
    // A cut-off but valid beginning counts as one replacement, while bytes that cannot belong
    // together count singly: two for the overlong slash, three for the surrogate. The literals are
    // split before "B" because it is a hex digit and would join the escape.
    const Case cases[] = {
        {"a byte no character starts with",
         "A\xFF"
         "B",
         "A" + fffd + "B"},
        {"a sequence cut short by the end", "A\xE2\x82", "A" + fffd},
        {"a sequence cut short by a plain byte",
         "\xE2\x82"
         "B",
         fffd + "B"},
        {"an overlong slash",
         "\xC0\xAF"
         "B",
         fffd + fffd + "B"},
        {"a surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        {"a stray continuation byte", "\x80", fffd},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ImagePtr bad = fonts.Render(c.bad, Size);
        const ImagePtr same = fonts.Render(c.same, Size);
        ASSERT_TRUE(bad && same);
        EXPECT_EQ(bad->width, same->width);
        EXPECT_EQ(bad->height, same->height);
        EXPECT_TRUE(bad->rgba == same->rgba);
    }
    // Malformed text is not a fault of the font, so nothing may be reported.
    EXPECT_EQ(log.str(), "");
}

TEST_F(FontsTest, LinesSitAcrossTheWidestAsAligned)
{
    const ImagePtr one = fonts.Render("i", Size);
    ASSERT_TRUE(one);
    const int line = one->height;
    for (const TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right})
    {
        SCOPED_TRACE(static_cast<int>(align));
        const ImagePtr text = fonts.Render("WIDE LINE\ni\n\ni", Size, align);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->height, 4 * line) << "one line height per line, empty ones too";
        EXPECT_EQ(InkColumns(*text, 2 * line, 3 * line).first, -1);
        const auto wide = InkColumns(*text, 0, line);
        for (const int row : {1, 3})
        {
            const auto narrow = InkColumns(*text, row * line, (row + 1) * line);
            // Without ink the result would be -1, which would pass the left-aligned check for no
            // good reason.
            ASSERT_GE(narrow.first, 0);
            if (align == TextAlign::Left)
            {
                EXPECT_LE(narrow.first, wide.first + 4);
            }
            else if (align == TextAlign::Right)
            {
                EXPECT_GE(narrow.second, wide.second - 4);
            }
            else
            {
                // First plus last column is twice the centre, so a tolerance of 4 lets the centres
                // differ by 2 columns.
                EXPECT_NEAR(narrow.first + narrow.second, wide.first + wide.second, 4);
            }
        }
    }
}

TEST_F(FontsTest, GlyphsAreKernedAndMissingOnesDrawTheFontsNotdef)
{
    const ImagePtr a = fonts.Render("A", Size), v = fonts.Render("V", Size), av = fonts.Render("AV", Size);
    ASSERT_TRUE(a && v && av);
    EXPECT_LT(av->width, a->width + v->width - 1) << "the pair is set closer than its advances";

    // Two ideographs the font lacks: both the same box, with ink.
    const ImagePtr first = fonts.Render("\xE4\xB8\xAD", Size), second = fonts.Render("\xE4\xBA\x8C", Size);
    ASSERT_TRUE(first && second);
    // Two blank images would be equal as well, so ink has to be shown first.
    EXPECT_GT(InkTotal(*first), 0);
    EXPECT_TRUE(first->rgba == second->rgba);
}

TEST_F(FontsTest, BoldThickensWithoutWidening)
{
    const ImagePtr plain = fonts.Render("LEVEL COMPLETE", Size),
                   bold = fonts.Render("LEVEL COMPLETE", Size, TextAlign::Center, true);
    ASSERT_TRUE(plain && bold);
    // The tolerance is 32 / 10 + 1 = 4 columns in whole numbers.
    EXPECT_NEAR(bold->width, plain->width, Size / 10 + 1);
    EXPECT_EQ(bold->height, plain->height);
    EXPECT_GT(InkTotal(*bold), InkTotal(*plain) * 5 / 4);
}

TEST(Fonts, AFileThatIsNoFontIsReportedOnceByName)
{
    if (!std::filesystem::exists(DejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("boltworks-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto write = [&](const char* name, const std::string& bytes)
    {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    std::ifstream in(DejaVu, std::ios::binary);
    const std::string font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto oversize = write("Huge.ttf", "");
    // Grows the empty file to one byte over the limit without having to build 32 MiB in memory.
    std::filesystem::resize_file(oversize, (std::size_t(32) << 20) + 1);

    struct Case
    {
        std::filesystem::path path;
        const char* says;
    };
    // The files are written while this array is built. The number 65535 can never name a glyph,
    // because the 16-bit glyph count allows 65534 at most.
    const Case cases[] = {
        {dir / "Missing.ttf", "cannot be opened"},
        {dir, "not a regular file"},
        {write("Empty.ttf", ""), "too short"},
        {write("Text.ttf", std::string(200, 'x')), "not a TrueType font"},
        {oversize, "larger than 32 MiB"},
        {write("Cut.ttf", font.substr(0, 2000)), "past the end of the file"},
        {write("Loop.ttf", WithCompositePart(font, -1)), "contains itself"},
        {write("Dangling.ttf", WithCompositePart(font, 65535)), "does not exist"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.string());
        std::ostringstream log;
        Fonts fonts(c.path, &log);
        EXPECT_FALSE(fonts.Render("LEVEL 3", Size));
        // A second attempt with other text and style must fail too without adding to the log.
        EXPECT_FALSE(fonts.Render("LEVEL 4", Size, TextAlign::Left, true));
        EXPECT_FALSE(fonts.Available());
        const std::string said = log.str();
        EXPECT_NE(said.find(c.path.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        // The first newline must be the last character. An empty log would slip through this
        // comparison, but the checks above have already ruled it out.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
    std::filesystem::remove_all(dir);
}
