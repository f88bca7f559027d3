// The level's interface through the real binary: a scripted run presses the HUD's buttons by
// their names and reads the boosters, the buy screen and the pause back from the state lines.
#include <gtest/gtest.h>

#include <string>

#include "BinaryFixture.h"

namespace
{
using namespace binary_test;
class HudRun : public BinaryTest
{
};

// The script asks for eight state lines and the checks read them by index, so a state command
// added in the middle shifts the later ones. "#tutorial_3" is stored as seen, because the tutorial
// would otherwise hold the board on Level 3.
TEST_F(HudRun, BoostersBuyScreenAndPausePressedByName)
{
    // Level 3 of the shipped list offers the extra wait slot and the recolouring.
    const std::string script = R"({"do":"set","key":"#tutorial_3","int":1}
{"do":"set","key":"#money","int":1000}
{"do":"set","key":"#ability_AddSlot","int":1}
{"do":"set","key":"#fake_level","int":3}
{"do":"load","scene":"Level 3"}
{"do":"frames","count":1}
{"do":"state"}
{"do":"tap","button":"abilities.AddSlot"}
{"do":"state"}
{"do":"wait","seconds":2.2}
{"do":"state"}
{"do":"tap","button":"abilities.Recolor"}
{"do":"wait","seconds":0.4}
{"do":"state"}
{"do":"tap","button":"buyButton"}
{"do":"wait","seconds":1.3}
{"do":"state"}
{"do":"tap","button":"abilities.Recolor"}
{"do":"state"}
{"do":"wait","seconds":1}
{"do":"tap","button":"pauseButton"}
{"do":"wait","seconds":0.4}
{"do":"state"}
{"do":"tap","button":"pauseMenuButton"}
{"do":"state"}
)";
    const RunResult run = Boltworks({"--seed", "3", "--no-intro"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 8u) << run.out;

    const Json& start = run.states[0];
    EXPECT_EQ(start["scene"], "Level 3");
    EXPECT_EQ(start["ui"]["labels"]["levelTexts[0]"], "LEVEL 3");
    EXPECT_EQ(start["ui"]["labels"]["moneyText"], "1000");
    EXPECT_EQ(start["ui"]["labels"]["abilities.AddSlot.counter"], "1");
    EXPECT_EQ(start["ui"]["buttons"]["abilities.Magnet"]["enabled"], false) << "level 3 offers no magnet";
    EXPECT_EQ(start["ui"]["objects"]["abilities.Magnet.blocker"], true);
    EXPECT_EQ(start["level"]["openWaitSlots"], 5);
    EXPECT_EQ(start["level"]["boxes"][0]["screen"].size(), 2u);
    // Buttons on a closed screen are still reported under their names, with "shown" false, so a
    // lookup here finds an entry instead of a missing key.
    for (const char* closed :
         {"buyButton", "adButton", "pauseContinueButton", "continueButton", "reviveButton"})
        EXPECT_EQ(start["ui"]["buttons"][closed]["shown"], false) << closed << " sits on a closed screen";
    EXPECT_EQ(start["ui"]["buttons"]["pauseButton"]["shown"], true);

    const Json& used = run.states[1];
    // This state follows the tap with no wait between them: the stored count drops from 1 to 0 at
    // the press, while the slot itself, 5 going to 6, is read only after 2.2 seconds.
    EXPECT_EQ(used["prefs"]["#ability_AddSlot"], 0);
    EXPECT_EQ(used["level"]["isBlock"], true);
    EXPECT_EQ(used["ui"]["buttons"]["abilities.AddSlot"]["shown"], false) << "the row hides while it works";
    EXPECT_EQ(run.states[2]["ui"]["objects"]["abilities.AddSlot.buyButton"], true) << "none left";
    EXPECT_EQ(run.states[2]["level"]["openWaitSlots"], 6);
    EXPECT_EQ(run.states[2]["level"]["isBlock"], false);

    const Json& shop = run.states[3];
    // The script stored no recolouring, so the same kind of tap that used the extra slot opens the
    // buy screen here.
    EXPECT_EQ(shop["level"]["buyAbility"], "Recolor");
    EXPECT_EQ(shop["ui"]["groups"]["buyScreen"]["blocksInput"], true);
    EXPECT_EQ(shop["ui"]["labels"]["titleText"], "RECOLOUR");
    EXPECT_EQ(shop["ui"]["buttons"]["buyButton"]["enabled"], true);

    const Json& bought = run.states[4];
    // The recolouring costs 450: 1000 - 450 = 550. The purchase adds one to the count and closes
    // the screen, and the next tap on the booster then uses it up.
    EXPECT_EQ(bought["prefs"]["#money"], 550);
    EXPECT_EQ(bought["prefs"]["#ability_Recolor"], 1);
    EXPECT_EQ(bought["ui"]["labels"]["abilities.Recolor.counter"], "1");
    EXPECT_EQ(bought["ui"]["groups"]["buyScreen"]["blocksInput"], false);

    const Json& recolouring = run.states[5];
    EXPECT_EQ(recolouring["prefs"]["#ability_Recolor"], 0);
    EXPECT_EQ(recolouring["level"]["isBlock"], true);

    const Json& paused = run.states[6];
    // Compares the whole group, so both the alpha and the input blocking must have settled after
    // the 0.4 second wait.
    EXPECT_EQ(paused["ui"]["groups"]["pauseScreen"], (Json{{"alpha", 1.0}, {"blocksInput", true}}));
    EXPECT_EQ(paused["level"]["isBlock"], true);
    EXPECT_EQ(paused["ui"]["buttons"]["pauseContinueButton"]["shown"], true);
    EXPECT_EQ(paused["ui"]["buttons"]["buyButton"]["shown"], false);
    EXPECT_EQ(run.states[7]["scene"], "Main Menu");
}

TEST_F(HudRun, ALevelChosenOnTheCommandLineShowsItsOwnNumber)
{
    // Fresh data: nothing stored says how far the player has come.
    const RunResult run =
        Boltworks({"--level", (Content / "levels" / "level-07.json").string(), "--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.states.size(), 1u) << run.out;
    EXPECT_EQ(run.states[0]["ui"]["labels"]["levelTexts[0]"], "LEVEL 7");
    EXPECT_EQ(run.states[0]["ui"]["objects"]["backIcon"], true);
    // Uses count because run is const: the const operator[] of nlohmann::json must not be given a
    // key that is absent.
    EXPECT_EQ(run.states[0]["prefs"].count("#fake_level"), 0u) << "the title takes nothing from the store";
}

} // namespace
