// The shader program file: what is written comes back under the same key, and a
// damaged file is refused in one line, never half-read.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/render/ProgramCache.h"

using namespace platform;

namespace
{
struct ProgramFile : ::testing::Test
{
    // The test's name is part of the path, so tests of this fixture do not share a folder.
    // `folder` must stay declared before `file`, which is initialised from it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("boltworks-programs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = folder / "programs.bin";

    void SetUp() override { std::filesystem::create_directories(folder); }
    // Runs after a failed assertion as well, so the folder does not outlive the test.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Saves two programs under the key "driver 1" and returns the file's raw bytes, for tests to
    // damage. The file also stays on disk for tests that only load it.
    std::vector<std::uint8_t> Written()
    {
        ProgramCache cache = ProgramCache::Load(file, "driver 1", nullptr);
        cache.Put("scene", {7, {1, 2, 3, 4}});
        cache.Put("quad", {9, {5, 6}});
        // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(cache.Save(file));
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::vector<std::uint8_t>& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a test loads it.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};
} // namespace

TEST_F(ProgramFile, ProgramsComeBackUnderTheirKeyOnly)
{
    Written();
    std::ostringstream log;
    const ProgramCache same = ProgramCache::Load(file, "driver 1", &log);
    ASSERT_NE(same.Find("scene"), nullptr);
    EXPECT_EQ(same.Find("scene")->format, 7u);
    EXPECT_EQ(same.Find("scene")->bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(same.Find("quad")->bytes.size(), 2u);
    EXPECT_EQ(same.Find("background"), nullptr);
    // Loading alone does not count as a change; nothing was put since.
    EXPECT_FALSE(same.Changed());

    const ProgramCache other = ProgramCache::Load(file, "driver 2", &log);
    EXPECT_EQ(other.Find("scene"), nullptr) << "written for another driver or other shaders";
    EXPECT_EQ(ProgramCache::Load(folder / "none.bin", "driver 1", &log).Find("scene"), nullptr);
    // The log is shared by the loads above, so the matching file must have been silent too.
    EXPECT_EQ(log.str(), "") << "neither is damage worth a word";
}

TEST_F(ProgramFile, ADamagedFileIsRefusedInOneLine)
{
    const std::vector<std::uint8_t> good = Written();
    // The key "driver 1" ends at byte 8 + 4 + 8; the program count follows.
    const std::size_t countAt = 20;
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* field;
    };
    // Fourteen bytes leave two of the key's eight. Dropping the last byte cuts "scene", which is
    // stored after "quad", so a complete program has already gone by when the damage is met and
    // must still be discarded.
    std::vector<Case> cases = {
        {"empty", {}, "header"},
        {"another format", {'B', 'W', 'P', 'R', 'O', 'G', 'S', '9'}, "header"},
        {"cut in the key", std::vector<std::uint8_t>(good.begin(), good.begin() + 14), "key"},
        {"cut in a binary", std::vector<std::uint8_t>(good.begin(), good.end() - 1), "program binary"},
        {"bytes after the end", good, "bytes follow"},
        {"too many programs", good, "program count"},
        {"a binary too long", good, "program binary"},
    };
    // These edits go by position in the list above, so reordering the cases means renumbering
    // them.
    cases[4].bytes.push_back(0);
    cases[5].bytes[countAt] = 200;
    // The first program (names sort: "quad") has its binary's length after name and format.
    const std::size_t binaryLengthAt = countAt + 4 + 4 + 4 + 4;
    // Offset 36 + 3 is the last byte of the length, whose true value is 2. With 0x7f there the
    // length exceeds what the file has left.
    cases[6].bytes[binaryLengthAt + 3] = 0x7f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Write(c.bytes);
        std::ostringstream log;
        const ProgramCache cache = ProgramCache::Load(file, "driver 1", &log);
        EXPECT_EQ(cache.Find("scene"), nullptr);
        EXPECT_EQ(cache.Find("quad"), nullptr) << "nothing of a damaged file is kept";
        const std::string line = log.str();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(line.rfind("boltworks: " + file.string() + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.field), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

TEST_F(ProgramFile, OnlyProgramsWithinTheLimitsAreKept)
{
    ProgramCache cache = ProgramCache::Load(file, "driver 1", nullptr);
    // A name one byte too long and a program without bytes are both ignored, leaving the cache
    // unchanged.
    cache.Put(std::string(ProgramCache::MaxNameBytes + 1, 'n'), {1, {1}});
    cache.Put("empty", {1, {}});
    EXPECT_FALSE(cache.Changed());
    for (std::size_t i = 0; i < ProgramCache::MaxPrograms + 3; ++i)
        cache.Put("p" + std::to_string(i), {1, {1}});
    ASSERT_TRUE(cache.Save(file));
    const ProgramCache back = ProgramCache::Load(file, "driver 1", nullptr);
    // Finding "p0" shows that a full cache turns newcomers away rather than dropping older
    // entries; the name checked next is the first one past the limit.
    EXPECT_NE(back.Find("p0"), nullptr);
    EXPECT_EQ(back.Find("p" + std::to_string(ProgramCache::MaxPrograms)), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new")) << "no temporary file is left behind";
}
