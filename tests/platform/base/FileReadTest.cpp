// The bounded file read every loader goes through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/FileRead.h"

namespace
{
namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Named after the running test, so tests don't share a folder. The name is the same on
        // every run, which is why leftovers of an interrupted run are removed first.
        dir_ = fs::temp_directory_path() /
               ("boltworks_read_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(FileReadTest, ReadsUpToTheLimitAndRefusesEachOtherCaseWithOneLineNamingTheFile)
{
    const fs::path ten = Write("ten.txt", std::string("0123456789"));
    // Ten bytes against a limit of ten: the limit itself is still allowed, and the first case
    // below shows that 9 is not enough.
    const platform::Result<std::string> whole = platform::ReadFile(ten, 10);
    ASSERT_TRUE(whole) << whole.Error();
    EXPECT_EQ(whole.Value(), "0123456789");
    // An empty file is a result with empty text, not an error.
    EXPECT_EQ(platform::ReadFile(Write("empty.txt", "")).Value(), "");
    // A file whose size on disk says less than it holds is read to its end.
    const platform::Result<std::string> status = platform::ReadFile("/proc/self/status");
    ASSERT_TRUE(status) << status.Error();
    // Files under /proc report a size of 0, so a reader trusting that number would return nothing.
    // The first label and the last line end show that both ends arrived.
    EXPECT_TRUE(status.Value().starts_with("Name:") && status.Value().ends_with("\n"));
    // A pipe is refused without waiting for a writer.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);

    struct Case
    {
        fs::path file;
        std::size_t limit;
        std::string why;
    };
    const Case cases[] = {
        {ten, 9, "larger than 9 bytes"},
        {dir_ / "missing.txt", 100, "no such file"},
        {dir_, 100, "it is a folder; expected a file"},
        {dir_ / "pipe", 100, "not a regular file"},
    };
    for (const Case& c : cases)
    {
        // The limit matters to the first case; the others are refused for what the path is, well
        // below 100 bytes.
        const platform::Result<std::string> r = platform::ReadFile(c.file, c.limit);
        ASSERT_FALSE(r) << c.why;
        EXPECT_EQ(r.Error(), c.file.generic_string() + ": cannot be read (" + c.why + ")");
    }
}

TEST_F(FileReadTest, AStreamIsCountedAsItArrives)
{
    std::istringstream small("abc");
    EXPECT_EQ(platform::ReadStream(small, "<stdin>", 3).Value(), "abc");
    std::istringstream large(std::string(40000, 'x'));
    // The stream is one byte over the limit, so the refusal has to come from counting what was
    // read. The message gives the limit, not the length.
    const platform::Result<std::string> r = platform::ReadStream(large, "<stdin>", 39999);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.Error(), "<stdin>: cannot be read (larger than 39999 bytes)");
}

} // namespace
