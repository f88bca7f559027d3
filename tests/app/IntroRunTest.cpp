// A fresh install's first levels through the real binary: the opening and the tutorials as the
// state lines report them, and the debug panel's hidden buttons and field by their names.
#include <gtest/gtest.h>

#include <string>

#include "BinaryFixture.h"

namespace
{
using namespace binary_test;
class IntroRun : public BinaryTest
{
};

// Gives the full path of a shipped level, as "--level" takes a file and not a scene name.
std::string LevelFile(const char* file)
{
    return (Content / "levels" / file).string();
}

// The first state is taken at 1 second, inside the opening, and the second at 3.6 seconds, when
// the tutorial has the board. The tap on PlateTopRight comes first on purpose: it must be refused,
// and only the one on PlateTopLeft may count.
TEST_F(IntroRun, TheFirstLevelOpensThenTeachesTheTapOnItsMarkedBolt)
{
    const std::string script = R"({"do":"set","key":"#audio","int":1}
{"do":"wait","seconds":1}
{"do":"state"}
{"do":"wait","seconds":2.6}
{"do":"state"}
{"do":"tap","bolt":"PlateTopRight"}
{"do":"tap","bolt":"PlateTopLeft"}
{"do":"wait","seconds":1}
{"do":"state"}
)";
    const RunResult run = Boltworks({"--level", LevelFile("level-01.json"), "--seed", "2"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u) << run.out;

    const Json& opening = run.states[0]["level"];
    EXPECT_EQ(opening["intro"], true);
    EXPECT_EQ(opening["tutorial"], nullptr);
    EXPECT_EQ(opening["isBlock"], true);
    EXPECT_EQ(run.states[0]["ui"]["labels"]["intro.counterText"], "0");
    EXPECT_EQ(run.states[0]["sounds"], Json::array({"Counter"}));

    const Json& live = run.states[1]["level"];
    EXPECT_EQ(live["intro"], false);
    EXPECT_EQ(live["tutorial"], "TutorialMovement");
    EXPECT_EQ(live["isBlock"], true) << "the tutorial holds the board for its bolt";
    // The counter ran from 0 up to 9, the number of screws in the level.
    EXPECT_EQ(run.states[1]["ui"]["labels"]["intro.counterText"], "9");
    EXPECT_EQ(run.states[1]["ui"]["objects"]["tutorial.Info1"], true);
    // Already stored while the tutorial is still showing, so it is marked as seen when it starts
    // and not when it is finished.
    EXPECT_EQ(run.states[1]["prefs"]["#tutorial_1"], 1);

    const Json& tapped = run.states[2]["level"];
    // Two taps were sent and one screw left the board: 9 - 1 = 8.
    EXPECT_EQ(tapped["screws"]["current"], 8) << "only the marked bolt's tap took a screw, and one";
    EXPECT_EQ(tapped["bolts"][0]["screws"].size(), 2u);
    EXPECT_EQ(tapped["isBlock"], false);
    EXPECT_EQ(run.states[2]["ui"]["objects"]["tutorial.Info2"], true);
}

// Level 3 is loaded by scene name within the same run and plays its own opening, so the script
// waits 3.6 seconds a second time before it reads the tutorial.
TEST_F(IntroRun, TheSecondLevelGivesTheFirstBoosterAndTheThirdGrantsTheRecolouring)
{
    const std::string script = R"({"do":"set","key":"#ability_AddSlot","int":1}
{"do":"wait","seconds":3.6}
{"do":"state"}
{"do":"tap","button":"tutorial.buttonBuy"}
{"do":"wait","seconds":1.6}
{"do":"tap","button":"tutorial.button"}
{"do":"wait","seconds":2.2}
{"do":"state"}
{"do":"load","scene":"Level 3"}
{"do":"wait","seconds":3.6}
{"do":"state"}
{"do":"tap","button":"tutorial.button"}
{"do":"wait","seconds":1.5}
{"do":"state"}
)";
    const RunResult run = Boltworks({"--level", LevelFile("level-02.json"), "--seed", "2"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 4u) << run.out;
    EXPECT_EQ(run.states[0]["level"]["tutorial"], "TutorialBooster");
    EXPECT_EQ(run.states[0]["ui"]["groups"]["tutorial.buyScreen"]["alpha"], 1.0);
    const Json& used = run.states[1];
    EXPECT_EQ(used["level"]["tutorial"], nullptr);
    EXPECT_EQ(used["level"]["openWaitSlots"], 6);
    EXPECT_EQ(used["level"]["isBlock"], false);
    // The script stored one extra slot and also pressed the tutorial's buy button, yet using it
    // must leave none: the tutorial may not end with a spare.
    EXPECT_EQ(used["prefs"]["#ability_AddSlot"], 0);
    EXPECT_EQ(run.states[2]["level"]["tutorial"], "TutorialNextBooster");
    EXPECT_EQ(run.states[2]["level"]["isBlock"], true);
    // Unlike the extra slot, the recolouring is granted and still unused at this point, so its
    // count stays at 1.
    EXPECT_EQ(run.states[3]["prefs"]["#ability_Recolor"], 1);
    EXPECT_EQ(run.states[3]["prefs"]["#tutorial_3"], 1);
    EXPECT_EQ(run.states[3]["level"]["isBlock"], false);
}

// Five taps on the left and four on the right leave the password panel closed, and the fifth on
// the right opens it. Typing comes straight after that tap, since the field is not shown before
// it.
TEST_F(IntroRun, TheDebugPanelOpensItsPasswordPanelOnlyAfterBothCornersAndAGuessOpensNothing)
{
    std::string script = R"({"do":"wait","seconds":3.6}
{"do":"state"}
)";
    // The line break is added as an ordinary string, because "\n" inside a raw string would be two
    // plain characters, and the script needs one command a line.
    for (int i = 0; i < 5; ++i)
        script += R"({"do":"tap","button":"debug.leftCheatUnlock"})"
                  "\n";
    for (int i = 0; i < 4; ++i)
        script += R"({"do":"tap","button":"debug.rightCheatUnlock"})"
                  "\n";
    script += R"({"do":"state"}
{"do":"tap","button":"debug.rightCheatUnlock"}
{"do":"type","field":"debug.passwordText","text":"1234567"}
{"do":"state"}
)";
    const RunResult run = Boltworks({"--level", LevelFile("level-05.json"), "--seed", "2"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 3u) << run.out;
    const Json& ui = run.states[0]["ui"];
    // The two corner buttons take input from the start, while the buttons they lead to are
    // reported but not shown.
    for (const char* button : {"debug.leftCheatUnlock", "debug.rightCheatUnlock"})
        EXPECT_EQ(ui["buttons"][button]["enabled"], true) << button;
    for (const char* button :
         {"debug.moneyButton", "debug.skipButton", "debug.clearButton", "debug.backButton"})
        EXPECT_EQ(ui["buttons"][button]["shown"], false) << button;
    EXPECT_EQ(ui["objects"]["debug.passwordPanel"], false);
    EXPECT_EQ(ui["fields"]["debug.passwordText"]["shown"], false);
    EXPECT_EQ(run.states[1]["ui"]["objects"]["debug.passwordPanel"], false) << "one tap short on the right";
    const Json& typed = run.states[2]["ui"];
    EXPECT_EQ(typed["objects"]["debug.passwordPanel"], true);
    EXPECT_EQ(typed["fields"]["debug.passwordText"]["text"], "1234567");
    // A wrong text stays in the field and the panel behind it remains closed.
    EXPECT_EQ(typed["objects"]["debug.cheatPanel"], false);
}

} // namespace
