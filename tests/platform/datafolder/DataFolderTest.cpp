// The default data folder: the platform's per-user folder, following $XDG_DATA_HOME on Linux,
// and an earlier version's folder kept while only it holds the player's data.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/datafolder/DataFolder.h"

namespace fs = std::filesystem;
using platform::ChooseDataFolder;

namespace
{
// Gives each test its own folder and puts the two environment variables back afterwards. The
// environment belongs to the whole process, so a changed HOME would otherwise leak into later
// tests.
class DataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "boltworks-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp has written the real name into the pattern by now.
        dir_ = pattern;
        xdg_ = Saved("XDG_DATA_HOME");
        home_ = Saved("HOME");
    }
    void TearDown() override
    {
        Put("XDG_DATA_HOME", xdg_);
        Put("HOME", home_);
        fs::remove_all(dir_);
    }
    // Keeps an unset variable (nullopt) apart from one set to empty text, so that Put can restore
    // either. The value is copied because a later setenv may invalidate the pointer from getenv.
    static std::optional<std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value)
    {
        // The 1 lets setenv replace a value that is already there.
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    // A folder holding a stored settings file.
    fs::path WithData(const std::string& name) const
    {
        fs::create_directories(dir_ / name);
        // The content is a single letter and no real database, so the folder choice can't depend
        // on reading it.
        std::ofstream(dir_ / name / "settings.db") << "x";
        return dir_ / name;
    }

    fs::path dir_;
    std::optional<std::string> xdg_, home_;
};

TEST_F(DataFolder, FollowsTheUsersDataHomeAndIgnoresUnusableValues)
{
    const std::string home = (dir_ / "home").string();
    const std::string xdg = (dir_ / "xdg").string();
    struct Case
    {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // An empty, relative or unset data home falls back to .local/share below HOME; an absolute one
    // is used directly.
    const Case cases[] = {
        {xdg, dir_ / "xdg" / "boltworks"},
        {"", dir_ / "home" / ".local" / "share" / "boltworks"},
        {"relative/path", dir_ / "home" / ".local" / "share" / "boltworks"},
        {std::nullopt, dir_ / "home" / ".local" / "share" / "boltworks"},
    };
    // HOME points into the test's own folder, which makes the fallback paths predictable.
    Put("HOME", home);
    for (const Case& c : cases)
    {
        Put("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(platform::EarlierDataFolder(), c.expected) << c.xdg.value_or("(unset)");
        EXPECT_EQ(platform::DefaultDataFolder(), c.expected) << c.xdg.value_or("(unset)");
    }
}

TEST_F(DataFolder, AnEarlierFolderIsKeptWhileOnlyItHoldsData)
{
    // The folders cover the states that matter: with data, existing but empty, and not there at
    // all.
    const fs::path earlier = WithData("earlier");
    const fs::path emptyEarlier = dir_ / "earlier-empty";
    fs::create_directories(emptyEarlier);
    const fs::path preferred = dir_ / "preferred";
    fs::create_directories(preferred);
    const fs::path preferredWithData = WithData("preferred-data");
    struct Case
    {
        std::optional<fs::path> preferred;
        fs::path earlier;
        fs::path expected;
        const char* why;
    };
    // The earlier folder wins when it has data and the preferred one has none, even if the
    // preferred one doesn't exist yet. With data in both, the preferred one wins. Without a usable
    // preferred path, missing or relative, the earlier folder is taken even when empty, as the
    // last case shows.
    const Case cases[] = {
        {preferred, earlier, earlier, "only the earlier folder holds data"},
        {preferredWithData, earlier, preferredWithData, "the preferred folder holds data already"},
        {preferred, emptyEarlier, preferred, "the earlier folder is empty"},
        {preferred, dir_ / "missing", preferred, "there is no earlier folder"},
        {dir_ / "not-made-yet", earlier, earlier, "the preferred folder does not exist yet"},
        {std::nullopt, earlier, earlier, "the platform has no preference folder"},
        {fs::path("relative"), emptyEarlier, emptyEarlier, "a relative preference folder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseDataFolder(c.preferred, c.earlier), c.expected) << c.why;
}
} // namespace
