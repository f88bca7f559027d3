// The content checks must themselves catch faults, or every level would pass them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/levelcheck/LevelCheck.h"

using namespace boltworks;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
// A front plate whose bolt holds six screws, and a back plate whose bolt sits behind it
// (unwinnable.json is the case with three wait slots).
std::string TwoPlates(int openWaitSlots, const char* frontBoltZ = "-0.14")
{
    return R"({"name": "Level 9",
      "settings": {"OpenSlots": 1, "OpenWaitSlots": )" +
           std::to_string(openWaitSlots) + R"(, "MinZoom": 0, "MaxZoom": 1},
      "parts": [
        {"name": "Front", "shape": "box", "size": [0.4, 0.4, 0.06], "position": [0, 0, -0.1],
         "rotation": [0, 0, 0], "color": "#FFFFFF", "bolts": ["FrontBolt"]},
        {"name": "Back", "shape": "box", "size": [0.6, 0.6, 0.06], "position": [0, 0, 0.2],
         "rotation": [0, 0, 0], "color": "#FFFFFF", "bolts": ["BackBolt"]}],
      "bolts": [
        {"name": "FrontBolt", "position": [0, 0, )" +
           frontBoltZ + R"(], "rotation": [0, 180, 0],
         "screws": ["Red", "Red", "Red", "Blue", "Blue", "Blue"]},
        {"name": "BackBolt", "position": [0.05, 0.05, 0.16], "rotation": [0, 180, 0],
         "screws": ["Green", "Green", "Green"]}]})";
}

LevelFile Parse(const std::string& text)
{
    platform::Result<LevelFile> r = ParseLevel(text, "test.json");
    EXPECT_TRUE(r) << r.Error();
    return r ? std::move(r).Value() : LevelFile{};
}
} // namespace

TEST(LevelCheck, FollowsBlockingAndTheWaitRow)
{
    // The back bolt is held back by the front plate until it falls.
    EXPECT_THAT(check::FreeBoltsAtStart(Parse(TwoPlates(4))), ElementsAre(0));

    // Boxes come Red, then Blue, then Green; the three Blue screws on top must wait. The third to wait
    // fills a row of three and loses; a row of four holds them until a Blue box comes.
    const check::Solution fits = check::Solve(Parse(TwoPlates(4)));
    EXPECT_TRUE(fits.Solved) << fits.Reason;
    EXPECT_EQ(fits.Taps.size(), 9u);
    const check::Solution full = check::Solve(Parse(TwoPlates(3)));
    EXPECT_FALSE(full.Solved);
    EXPECT_FALSE(full.GaveUp);
    // The deepest line fills the Red box and parks two Blue screws; the third would lose.
    EXPECT_EQ(full.Reason,
              "no sequence of taps wins; the deepest line of play takes 2 of 9 screws, then each "
              "free screw would take the last open wait slot: FrontBolt (Blue); boxes Red 0/3, "
              "locked, locked, locked; waiting Blue, Blue (2 of 3 open slots)");

    // A part that nothing holds, in front of the front plate, keeps every screw in.
    LevelFile covered = Parse(TwoPlates(4));
    PartData cover = covered.Parts[0];
    cover.Name = "Cover";
    cover.Position.z = -0.4f;
    cover.Bolts.clear();
    covered.Parts.push_back(cover);
    EXPECT_THAT(
        check::Solve(covered).Reason,
        HasSubstr("then no screw is free: FrontBolt (behind part Cover), BackBolt (behind part Front)"));
}

TEST(LevelCheck, ReportsBoltsOffTheirPartAndOverlappingParts)
{
    EXPECT_THAT(check::GeometryProblems(Parse(TwoPlates(4))), ::testing::IsEmpty());
    // 0.1 in front of the plate is not seated on it.
    EXPECT_THAT(check::GeometryProblems(Parse(TwoPlates(4, "-0.23"))),
                ElementsAre(HasSubstr("bolt FrontBolt is not seated")));

    LevelFile level = Parse(TwoPlates(4));
    level.Parts[1].Position.z = -0.05; // the back plate cuts through the front one
    EXPECT_THAT(check::GeometryProblems(level),
                ::testing::Contains(HasSubstr("parts Front and Back overlap")));

    level = Parse(TwoPlates(4));
    level.Bolts[1].Position.z = 0.0; // the back bolt's screws reach into the front plate
    EXPECT_THAT(check::GeometryProblems(level),
                ::testing::Contains(HasSubstr("the screws of bolt BackBolt run into part Front")));
}
