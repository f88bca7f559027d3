/*
 * Checks that events reported to LocalAnalytics can be read back and printed from its store.
 * Report writes to a folder, ReadAnalytics returns the events with a count of unreadable lines,
 * and PrintAnalytics lists them as text. The store is line based, so the tests look at text that
 * needs escaping, at damaged lines and at a store that doesn't exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/feedback/LocalAnalytics.h"

using namespace platform;
namespace fs = std::filesystem;

namespace
{
struct AnalyticsTest : ::testing::Test
{
    fs::path dir;
    std::ostringstream log;
    AnalyticsTest()
    {
        std::string pattern = (fs::temp_directory_path() / "analytics-test-XXXXXX").string();
        // The data folder is named but not created, so a test can start without a store. The
        // destructor removes the parent, which mkdtemp did create.
        dir = fs::path(::mkdtemp(pattern.data())) / "data";
    }
    ~AnalyticsTest() override { fs::remove_all(dir.parent_path()); }
};

const AnalyticsEvent kStart{"level_start", {{"level", 3}, {"retry", false}, {"mode", std::string("normal")}}};
// The quotes, the non-ASCII letter and the line end must survive a format with one event to a
// line.
const AnalyticsEvent kWin{"level_win",
                          {{"level", 3}, {"seconds", -41}, {"note", std::string("\"quoted\" é\n")}}};
const AnalyticsEvent kBare{"menu_open", {}};
} // namespace

TEST_F(AnalyticsTest, EventsAreReadBackInOrderWithTheirFields)
{
    {
        LocalAnalytics analytics(dir, log);
        analytics.Report(kStart);
        analytics.Report(kWin);
    }
    // A second object on the same folder has to append to the events of the first, which is
    // destroyed by now.
    LocalAnalytics again(dir, log);
    again.Report(kBare);

    const StoredEvents stored = ReadAnalytics(dir);
    EXPECT_EQ(stored.error, "");
    EXPECT_EQ(stored.unreadableLines, 0);
    ASSERT_EQ(stored.events.size(), 3u);
    const AnalyticsEvent* expected[] = {&kStart, &kWin, &kBare};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(stored.events[i].event.name, expected[i]->name);
        EXPECT_EQ(stored.events[i].event.fields, expected[i]->fields) << expected[i]->name;
        EXPECT_EQ(stored.events[i].time.size(), 24u) << stored.events[i].time;
    }
    // Times are compared as text here, which relies on the fixed width checked above.
    EXPECT_LE(stored.events[0].time, stored.events[2].time);
    EXPECT_EQ(log.str(), "");

    std::ostringstream printed;
    PrintAnalytics(dir, printed);
    // Fields print sorted by name: mode comes before retry, although kStart lists them the other
    // way round.
    EXPECT_NE(printed.str().find(" level_start {\"level\":3,\"mode\":\"normal\",\"retry\":false}\n"),
              std::string::npos)
        << printed.str();
    EXPECT_NE(printed.str().find("3 event(s)"), std::string::npos) << printed.str();
}

TEST_F(AnalyticsTest, ADamagedStoreIsSkippedAndStillTakesEvents)
{
    fs::create_directories(dir);
    {
        std::ofstream junk(AnalyticsFile(dir), std::ios::binary);
        const char binary[] = "SQLite format 3\0\x01\x02\xff garbage\n";
        // The explicit length writes past the embedded zero byte and leaves out the terminator.
        junk.write(binary, sizeof binary - 1);
        junk << "[1, 2, 3]\n";
        // Well-formed JSON, but a fraction is not accepted as a field value.
        junk << R"({"time": "t", "name": "x", "fields": {"bad": 1.5}})" << '\n';
        junk << R"({"time": "t", "name": "half)"; // a torn last write, with no line end
    }
    LocalAnalytics analytics(dir, log);
    // The torn line has no line end, so this event must start on a new line or it would be lost
    // with it.
    analytics.Report(kStart);

    const StoredEvents stored = ReadAnalytics(dir);
    ASSERT_EQ(stored.events.size(), 1u);
    EXPECT_EQ(stored.events[0].event.name, kStart.name);
    EXPECT_EQ(stored.events[0].event.fields, kStart.fields);
    // The binary line, the array, the fraction and the torn line.
    EXPECT_EQ(stored.unreadableLines, 4);

    std::ostringstream printed;
    PrintAnalytics(dir, printed);
    EXPECT_NE(printed.str().find("4 damaged line(s) skipped"), std::string::npos) << printed.str();
}

TEST_F(AnalyticsTest, NoStoreYetListsNothing)
{
    const StoredEvents stored = ReadAnalytics(dir);
    // A missing store counts as empty, not as an error.
    EXPECT_TRUE(stored.events.empty());
    EXPECT_EQ(stored.error, "");
    std::ostringstream printed;
    PrintAnalytics(dir, printed);
    EXPECT_NE(printed.str().find("0 event(s)"), std::string::npos) << printed.str();
}
