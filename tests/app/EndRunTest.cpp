// The whole loop through the real binary on the shipped levels, from a first start: the menu goes
// into level 1, which is won and left through the roulette; level 2 is lost, revived and won; the
// coins add up as the screens show them.
#include <gtest/gtest.h>

#include <string>

#include "BinaryFixture.h"

namespace
{
using namespace binary_test;
class EndRun : public BinaryTest
{
};

// Level 1 takes its three colours in box order; the blue box comes when the yellow one has gone.
constexpr const char* WinLevel1 = R"({"do":"tap","bolt":"PlateTopLeft"}
{"do":"tap","bolt":"PlateTopLeft"}
{"do":"tap","bolt":"PlateTopLeft"}
{"do":"tap","bolt":"PlateTopRight"}
{"do":"tap","bolt":"PlateTopRight"}
{"do":"tap","bolt":"PlateTopRight"}
{"do":"wait","seconds":2.6}
{"do":"tap","bolt":"PlateBottom"}
{"do":"tap","bolt":"PlateBottom"}
{"do":"tap","bolt":"PlateBottom"}
)";

// Level 2's red and yellow boxes fill while green, yellow and red screws crowd the five wait slots.
constexpr const char* LoseLevel2 = R"({"do":"tap","bolt":"RibbonLeft"}
{"do":"tap","bolt":"RibbonLeft"}
{"do":"tap","bolt":"RibbonBottom"}
{"do":"tap","bolt":"RibbonRight"}
{"do":"tap","bolt":"BowLeft"}
{"do":"tap","bolt":"RibbonRight"}
{"do":"tap","bolt":"RibbonTop"}
{"do":"tap","bolt":"RibbonTop"}
{"do":"tap","bolt":"BowRight"}
{"do":"tap","bolt":"BoxCorner"}
{"do":"tap","bolt":"RibbonBottom"}
)";

// After the revive's yellow box: the ribbons have fallen off the box's bolts.
constexpr const char* FinishLevel2 = R"({"do":"tap","bolt":"BoxMiddle"}
{"do":"tap","bolt":"BoxMiddle"}
{"do":"tap","bolt":"BoxLeft"}
{"do":"tap","bolt":"BoxRight"}
)";

TEST_F(EndRun, MenuWinRouletteLossReviveWin)
{
    // The levels start without their opening and the tutorials count as seen, so the taps act at once.
    const std::string script = std::string(R"({"do":"set","key":"#tutorial_1","int":1}
{"do":"set","key":"#tutorial_2","int":1}
{"do":"set","key":"#tutorial_3","int":1}
{"do":"set","key":"#tutorial_4","int":1}
{"do":"wait","seconds":3}
{"do":"state"}
)") + WinLevel1 + R"({"do":"wait","seconds":4.5}
{"do":"state"}
{"do":"tap","button":"roulette.adButton"}
{"do":"state"}
{"do":"wait","seconds":3}
{"do":"state"}
)" + LoseLevel2 + R"({"do":"wait","seconds":1}
{"do":"state"}
{"do":"tap","button":"reviveButton"}
{"do":"state"}
{"do":"wait","seconds":3}
{"do":"state"}
)" + FinishLevel2 + R"({"do":"wait","seconds":5}
{"do":"state"}
{"do":"tap","button":"continueButton"}
{"do":"wait","seconds":3}
{"do":"state"}
)";
    const RunResult run = Boltworks({"--seed", "7", "--no-intro"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 9u) << run.out;

    const Json& start = run.states[0];
    EXPECT_EQ(start["scene"], "Level 1") << "a first start goes straight into the first level";
    EXPECT_EQ(start["prefs"]["#money"], 1000);

    const Json& won = run.states[1];
    EXPECT_EQ(won["level"]["endScreen"], "win");
    EXPECT_EQ(won["level"]["reward"], 200);
    EXPECT_EQ(won["prefs"]["#money"], 1200);
    EXPECT_EQ(won["ui"]["labels"]["endMoneyText"], "1000");
    EXPECT_EQ(won["ui"]["labels"]["rewardText"], "+200");
    EXPECT_EQ(won["ui"]["groups"]["winScreen"]["alpha"], 1.0);
    EXPECT_EQ(won["ui"]["buttons"]["roulette.adButton"]["enabled"], true);

    const Json& pressed = run.states[2];
    const int m = pressed["level"]["multiplier"];
    EXPECT_GE(m, 2);
    EXPECT_LE(m, 5);
    EXPECT_EQ(pressed["ui"]["labels"]["roulette.multiplierText"], "X" + std::to_string(m));
    EXPECT_EQ(pressed["level"]["reward"], 200 * m);
    EXPECT_EQ(pressed["prefs"]["#money"], 1000 + 200 * m);
    EXPECT_EQ(pressed["ui"]["labels"]["rewardText"], "+" + std::to_string(200 * m));
    EXPECT_EQ(pressed["ui"]["buttons"]["roulette.adButton"]["shown"], false);
    EXPECT_EQ(pressed["ui"]["buttons"]["continueButton"]["enabled"], false);

    const int afterLevel1 = 1000 + 200 * m;
    const Json& level2 = run.states[3];
    EXPECT_EQ(level2["scene"], "Level 2");
    EXPECT_EQ(level2["prefs"]["#fake_level"], 2);
    EXPECT_EQ(level2["prefs"]["#level"], 1);
    EXPECT_EQ(level2["ui"]["labels"]["moneyText"], std::to_string(afterLevel1));
    EXPECT_EQ(level2["level"]["reward"], 0);

    const Json& lost = run.states[4];
    EXPECT_EQ(lost["level"]["endScreen"], "loss");
    EXPECT_EQ(lost["ui"]["objects"]["withRevive"], true);
    EXPECT_EQ(lost["ui"]["objects"]["blockRevive"], false);
    EXPECT_EQ(lost["ui"]["buttons"]["reviveButton"]["enabled"], true);
    EXPECT_EQ(lost["ui"]["labels"]["loseInfoText"], lost["ui"]["labels"]["screwText"]);
    EXPECT_EQ(lost["prefs"]["#money"], afterLevel1);

    const Json& revived = run.states[5];
    EXPECT_EQ(revived["prefs"]["#money"], afterLevel1 - 800);
    EXPECT_EQ(revived["ui"]["labels"]["moneyText"], std::to_string(afterLevel1 - 800));
    EXPECT_EQ(revived["level"]["endScreen"], nullptr);
    EXPECT_EQ(revived["level"]["isBlock"], true) << "while the box comes in";
    EXPECT_EQ(revived["level"]["boxes"][2]["block"], false);
    EXPECT_EQ(revived["ui"]["groups"]["loseScreen"]["blocksInput"], false);
    EXPECT_EQ(run.states[6]["level"]["isBlock"], false);

    const Json& wonAgain = run.states[7];
    EXPECT_EQ(wonAgain["level"]["endScreen"], "win");
    EXPECT_EQ(wonAgain["level"]["isWin"], true);
    EXPECT_EQ(wonAgain["prefs"]["#money"], afterLevel1 - 800 + 200);
    EXPECT_EQ(wonAgain["ui"]["labels"]["endMoneyText"], std::to_string(afterLevel1 - 800));

    const Json& level3 = run.states[8];
    EXPECT_EQ(level3["scene"], "Level 3");
    EXPECT_EQ(level3["prefs"]["#fake_level"], 3);
    EXPECT_EQ(level3["prefs"]["#money"], afterLevel1 - 600);
    EXPECT_EQ(level3["ui"]["labels"]["moneyText"], std::to_string(afterLevel1 - 600));
}

} // namespace
