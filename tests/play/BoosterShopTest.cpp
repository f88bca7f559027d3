// The boosters from the interface, pressed through their real buttons: which
// the level offers, using one from stock, the buy screen with its purchase,
// its free grant and its fade, the extra box bought by a tap on a locked box,
// and the icon flight that credits a bought booster.

#include <algorithm>

#include "tests/play/HudFixture.h"

namespace play
{
namespace
{

using boltworks::AbilityType;
using boltworks::KeyConstants;
using boltworks::LockHolder;
using boltworks::SoundType;

// Twelve screws of four colours, mixed on four bolts; two boxes open.
boltworks::LevelFile Mixed(int openWaitSlots = 5)
{
    // Three screws of each colour, enough to fill one box per colour. The last two arguments are
    // the number of open boxes and of open wait slots.
    return PlateLevel({FrontBolt("A", -0.3f, 0.0f, {ColorType::Red, ColorType::Blue, ColorType::Green}),
                       FrontBolt("B", -0.1f, 0.0f, {ColorType::Yellow, ColorType::Red, ColorType::Blue}),
                       FrontBolt("C", 0.1f, 0.0f, {ColorType::Green, ColorType::Yellow, ColorType::Red}),
                       FrontBolt("D", 0.3f, 0.0f, {ColorType::Blue, ColorType::Green, ColorType::Yellow})},
                      2, openWaitSlots);
}

// The flags stand for the extra wait slot, the recolouring and the magnet, in that order.
const Offered All{true, true, true};

// Adds two helpers for this group of tests: a snapshot of the screws on the model and a way to
// open the buy screen ready for use.
class BoosterShop : public HudFixture
{
protected:
    /// The colours of the screws still on the model, bolt by bolt.
    std::vector<ColorType> ModelColors()
    {
        // Hidden screws are skipped, so a taken screw shortens the list and a recolouring changes
        // its entries. Comparing two snapshots catches both. The bolt names are those of Mixed(),
        // so it suits that level.
        std::vector<ColorType> colors;
        for (const char* bolt : {"A", "B", "C", "D"})
            for (const boltworks::ScrewView* screw : Bolt(bolt).Screws)
                if (!screw->IsHide) colors.push_back(screw->Color);
        return colors;
    }
    /// Opens the buy screen from `button` and waits out its fade.
    void OpenShop(const std::string& button)
    {
        TapButton(button);
        // The screen's buttons do not react until the fade is over, so a tap sent earlier would be
        // lost.
        Step(Frames(boltworks::CanvasManager::PopTime));
    }
    // Reads the input flag and not the alpha, so it is already true during the fade in and false
    // as soon as the screen is closed.
    bool ShopOpen() { return Canvas().buyScreen->blocksInput; }
};

// A booster works when the level's entry offers it or when the stored "#all_open" value is exactly
// 1. The table runs each source on its own.
TEST_F(BoosterShop, ButtonsAreOfferedByTheLevelsEntryOrOnceEverythingIsOpen)
{
    struct Case
    {
        const char* name;
        Offered offered;
        int allOpen;
        bool addSlot, recolor, magnet;
    };
    const Case cases[] = {
        {"nothing offered", {}, 0, false, false, false},
        {"the entry's flags", {true, false, true}, 0, true, false, true},
        {"\"#all_open\" 1 opens all three", {}, 1, true, true, true},
        {"\"#all_open\" of another value opens none", {}, 2, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both values are stored before the level loads and again for each case, because the tap
        // at the end of a case may spend one from stock.
        Store(KeyConstants::AllOpen, c.allOpen);
        Store(boltworks::AbilityKey(AbilityType::Recolor), 3);
        LoadWith(Mixed(), c.offered);
        EXPECT_EQ(Works("abilities.AddSlot"), c.addSlot);
        EXPECT_EQ(Works("abilities.Recolor"), c.recolor);
        EXPECT_EQ(Works("abilities.Magnet"), c.magnet);
        EXPECT_EQ(Shown("abilities.Recolor.blocker"), !c.recolor);
        EXPECT_EQ(Shown("abilities.Recolor.activeItems"), c.recolor);
        // Recolor has three in stock and AddSlot has none, so one row shows both looks of a
        // button: a counter, or the + badge.
        if (c.recolor)
        {
            EXPECT_EQ(Text("abilities.Recolor.counter"), "3");
            EXPECT_FALSE(Shown("abilities.Recolor.buyButton"));
            EXPECT_TRUE(Shown("abilities.AddSlot.buyButton")) << "an empty stock shows the + badge";
        }
        // A press on a booster the level does not offer does nothing.
        TapButton("abilities.Recolor");
        // Longer than the 0.3 s fade of the buy screen, so a screen opened by mistake would be
        // fully there.
        Step(Frames(0.4f));
        // A booster that reacts either opens the shop or spends from stock, and both count as a
        // reaction. It must happen exactly when the booster is offered.
        EXPECT_EQ(ShopOpen() || Stock(AbilityType::Recolor) != 3, c.recolor);
    }
}

TEST_F(BoosterShop, RecolorFromStockRecoloursFourTimesWhileTheBoardIsHeld)
{
    Store(boltworks::AbilityKey(AbilityType::Recolor), 2);
    LoadWith(Mixed(), All);
    // Drops the sounds of loading, so the frame list below holds just those of the booster.
    heard.clear();
    // Taken before the tap, so the first recolouring, which comes with the tap itself, counts as a
    // change.
    std::vector<ColorType> colors = ModelColors();
    TapButton("abilities.Recolor");
    // The frame on which the tap took effect; the times below are measured from it.
    const int first = frame;
    EXPECT_EQ(Text("abilities.Recolor.counter"), "1");
    EXPECT_EQ(Stock(AbilityType::Recolor), 1);
    EXPECT_FALSE(Canvas().AbilitiesState());
    EXPECT_FALSE(platform::IsShown(Canvas().zoomSlider->GetNode()));
    // Asks who holds the lock as well as whether it is held, since the buy screen locks the board
    // under a name of its own.
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::Booster));
    EXPECT_EQ(FramesOf(SoundType::Recolor), std::vector<int>{first});

    std::vector<int> changes;
    // Looks at the state before stepping, so offset 0 is covered. The lock and the booster row
    // must switch on exactly the frame at 0.8 s, neither earlier nor later.
    while (frame < first + Frames(1.0f))
    {
        if (ModelColors() != colors) changes.push_back(frame - first);
        colors = ModelColors();
        EXPECT_EQ(Level().IsBlock.IsLocked(), frame - first < Frames(0.8f)) << frame - first;
        EXPECT_EQ(Canvas().AbilitiesState(), frame - first >= Frames(0.8f)) << frame - first;
        Step();
    }
    // Four recolourings 0.2 s apart. The board is let go one interval after the last, at 0.8 s.
    EXPECT_EQ(changes, (std::vector<int>{0, Frames(0.2f), Frames(0.4f), Frames(0.6f)}));
    Tap("A");
    // A tap takes the screw at the end of the bolt's list, so that is the one to look at.
    EXPECT_TRUE(Bolt("A").Screws.back()->IsHide) << "the board takes taps again";
}

TEST_F(BoosterShop, EmptyStockOpensTheShopAndShortCoinsBuyNothingButTheFreeGrantWorks)
{
    // Below the magnet's price of 600 but not zero, so the refusal comes from comparing with the
    // price.
    Store(KeyConstants::Money, 500);
    LoadWith(Mixed(), All);
    heard.clear();
    OpenShop("abilities.Magnet");
    EXPECT_TRUE(ShopOpen());
    // The lock is held under the buy screen's name here, not the booster's, as nothing has been
    // used yet.
    EXPECT_TRUE(Level().IsBlock.IsHeldBy(LockHolder::BuyScreen));
    EXPECT_EQ(Text("titleText"), "MAGNET");
    EXPECT_EQ(Text("priceText"), "600");
    EXPECT_EQ(Text("priceBlockText"), "600");
    // The cover over the buy button, with its own copy of the price, appears when the coins are
    // too few.
    EXPECT_TRUE(Shown("blockBuy"));
    EXPECT_TRUE(Shown("previews.Magnet"));
    EXPECT_FALSE(Shown("previews.AddSlot"));
    EXPECT_EQ(Canvas().buyAbility, AbilityType::Magnet);
    EXPECT_EQ(FramesOf(SoundType::Tap).size(), 2u) << "the button's click and the screen's";

    // Calls the purchase directly instead of through the button, so the method itself has to
    // refuse and not just the cover in front of it.
    Canvas().BuyAbility();
    Step();
    EXPECT_TRUE(ShopOpen()) << "too few coins";
    EXPECT_EQ(Stored(KeyConstants::Money), 500);
    EXPECT_EQ(Stock(AbilityType::Magnet), 0);

    TapButton("adButton");
    const int granted = frame;
    EXPECT_FALSE(ShopOpen());
    // The grant is free: the coins are the same as before.
    EXPECT_EQ(Stored(KeyConstants::Money), 500);
    EXPECT_TRUE(Shown("abilityAnim"));
    EXPECT_TRUE(Shown("abilities.Magnet.buyButton")) << "the count rises when the icon lands";
    // Steps to the last frame before the icon lands. The single step after it must then change the
    // counter, which fixes the landing to exactly 1.2 s.
    Step(granted + Frames(1.2f) - 1 - frame);
    EXPECT_TRUE(Shown("abilities.Magnet.buyButton"));
    Step();
    // With one in stock the counter takes the place of the + badge.
    EXPECT_FALSE(Shown("abilities.Magnet.buyButton"));
    EXPECT_EQ(Text("abilities.Magnet.counter"), "1");
    EXPECT_EQ(Stock(AbilityType::Magnet), 1);
    EXPECT_FALSE(Shown("abilityAnim"));
}

TEST_F(BoosterShop, BuyingTakesThePriceAtOnceAndTheCountRisesWhenTheIconLands)
{
    // More than the price of 300, which leaves 1000 - 300 = 700.
    Store(KeyConstants::Money, 1000);
    LoadWith(Mixed(), All);
    OpenShop("abilities.AddSlot");
    EXPECT_FALSE(Shown("blockBuy"));
    EXPECT_EQ(Text("priceText"), "300");
    TapButton("buyButton");
    const int bought = frame;
    EXPECT_EQ(Stored(KeyConstants::Money), 700);
    // The coin display changes with the stored amount and does not wait for the flight.
    EXPECT_EQ(Text("moneyText"), "700");
    EXPECT_FALSE(ShopOpen());
    // Recolor stands for the whole row, which is switched off until the icon has landed.
    EXPECT_FALSE(Works("abilities.Recolor")) << "no booster during the flight";
    EXPECT_TRUE(Shown("abilities.AddSlot.buyButton"));

    // The icon grows in the middle, then lands on its button.
    Step(bought + Frames(0.5f) - frame);
    // Half a second in, the icon is at twice its size, before it sets off for the button.
    EXPECT_NEAR(Canvas().abilityAnim->GetNode().LocalScale().x, 2.0f, 1e-3f);
    Step(bought + Frames(1.1f) - frame);
    // Read at this moment from the button's own image, so the test does not depend on where the
    // layout puts the row.
    const platform::Vec2 landing = CentreOf("abilities.AddSlot.Image");
    EXPECT_LT(glm::length(CentreOf("abilityAnim") - landing), 3.0f);
    Step(bought + Frames(1.2f) - frame);
    EXPECT_EQ(Text("abilities.AddSlot.counter"), "1");
    // Checked along with the counter: the number shown has caught up with the stock.
    EXPECT_EQ(Stock(AbilityType::AddSlot), 1);
    EXPECT_TRUE(Works("abilities.Recolor"));
    // The board's lock outlasts the flight for a moment, so it is looked at 0.1 s later.
    Step(Frames(0.1f));
    EXPECT_FALSE(Level().IsBlock);
}

TEST_F(BoosterShop, APurchaseStoresItsCoinsAndItsBoosterAsOne)
{
    // Mended: the price and the booster were two stores, and a kill between them (found by the kill
    // test) kept the payment without the booster.
    Store(KeyConstants::Money, 1000);
    LoadWith(Mixed(), All);
    OpenShop("abilities.AddSlot");
    // Counts the writes of the settings; the difference across the tap shows how many the purchase
    // made.
    const std::uint64_t before = runtime.GetSettings().Commits();
    TapButton("buyButton");
    // Exactly one commit for both the price and the booster. Two would leave a gap in which the
    // program could stop with the coins gone and no booster stored.
    EXPECT_EQ(runtime.GetSettings().Commits(), before + 1);
    EXPECT_EQ(Stored(KeyConstants::Money), 700);
    EXPECT_EQ(Stock(AbilityType::AddSlot), 1);
}

TEST_F(BoosterShop, LeavingDuringTheFlightKeepsWhatWasPaidFor)
{
    // Mended: the stock was credited only when the icon landed, so coins paid for a flight that a
    // scene change cut short were lost.
    Store(KeyConstants::Money, 1000);
    LoadWith(Mixed(), All);
    OpenShop("abilities.AddSlot");
    TapButton("buyButton");
    // Half way through the 1.2 s flight, well before the icon lands.
    Step(Frames(0.6f));
    ASSERT_TRUE(runtime.Scenes().LoadScene("Main Menu"));
    // Lets the scene change go through; the check on the scene name confirms that the old scene is
    // gone before the stock is read.
    Step(3);
    EXPECT_EQ(SceneName(), "Main Menu");
    EXPECT_EQ(Stored(KeyConstants::Money), 700);
    // No landing took place, so the booster must have been stored at the moment of payment.
    EXPECT_EQ(Stock(AbilityType::AddSlot), 1);
}

TEST_F(BoosterShop, ShopButtonsDoNothingDuringTheFadeIn)
{
    Store(KeyConstants::Money, 1000);
    LoadWith(Mixed(), All);
    // Uses TapButton and not OpenShop, which would wait out the fade this test is about.
    TapButton("abilities.Recolor");
    const int opened = frame;
    // Closing, buying and the free grant are tapped in turn. With 1000 coins the purchase would be
    // affordable, so the fade is what stops it.
    for (const char* name : {"buyBackButton", "buyButton", "adButton"})
    {
        EXPECT_FALSE(Works(name)) << name;
        TapButton(name);
    }
    // The taps take frames themselves. If they ran past the fade, the buttons would be live and
    // the checks below would mean nothing.
    ASSERT_LT(frame, opened + Frames(0.3f));
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(Stored(KeyConstants::Money), 1000);
    EXPECT_EQ(Stock(AbilityType::Recolor), 0);
    // Goes to the very frame at which the fade ends; the buttons must work from there on.
    Step(opened + Frames(0.3f) - frame);
    for (const char* name : {"buyBackButton", "buyButton", "adButton"})
        EXPECT_TRUE(Works(name)) << name;
    TapButton("buyBackButton");
    EXPECT_FALSE(ShopOpen());
    // Closing has no fade out, so the alpha drops to zero at once.
    EXPECT_EQ(Canvas().buyScreen->alpha, 0.0f);
    EXPECT_TRUE(Level().IsBlock) << "the board is free 0.1 s after the screen went";
    // The short hold keeps the tap that closed the screen from reaching the board behind it.
    Step(Frames(0.1f));
    EXPECT_FALSE(Level().IsBlock);
}

// Buying a box goes through the same screen as the boosters but acts on the level at once, with no
// flight and no change of stock.
TEST_F(BoosterShop, ATapOnALockedBoxSellsItForSixHundredAndItOpensInTheNextColour)
{
    Store(KeyConstants::Money, 1000);
    LoadWith(Mixed(), All);
    // Position in levelColors of the next box to open. It is read before the purchase, because
    // opening a box moves it on.
    const int index = Level().boxIndex;
    const ColorType next = Level().levelColors.at(static_cast<std::size_t>(index));
    // The stock of the three boosters beforehand, to show that a box is not credited as one of
    // them.
    const int stocks[] = {Stock(AbilityType::AddSlot), Stock(AbilityType::Recolor),
                          Stock(AbilityType::Magnet)};
    // Boxes count from 0 and the level opens two, so this is the first locked one. It stands in
    // the scene and not in the interface, hence the pixel from its world position.
    const platform::Vec2 box = PixelOf(Box(2).GetNode().Position());
    Press(box);
    Release(box);
    Step(Frames(0.3f));
    EXPECT_TRUE(ShopOpen());
    EXPECT_EQ(Text("titleText"), "CONTAINER");
    EXPECT_EQ(Text("infoText"), "Adds an extra box");
    EXPECT_EQ(Text("priceText"), "600");
    EXPECT_TRUE(Shown("previews.Container"));

    TapButton("buyButton");
    EXPECT_EQ(Stored(KeyConstants::Money), 400);
    EXPECT_EQ(Text("moneyText"), "400");
    // On a box IsBlock means locked; on the level, further down, it means that the board takes no
    // taps.
    EXPECT_FALSE(Box(2).IsBlock);
    EXPECT_EQ(Box(2).ColorType, next);
    // Moves on by one, so the following box gets the colour after this one.
    EXPECT_EQ(Level().boxIndex, index + 1);
    EXPECT_FALSE(Shown("abilityAnim")) << "no icon flies for a box";
    const int after[] = {Stock(AbilityType::AddSlot), Stock(AbilityType::Recolor),
                         Stock(AbilityType::Magnet)};
    EXPECT_TRUE(std::equal(std::begin(stocks), std::end(stocks), std::begin(after)));
    // Waits for the motion to finish before the board's lock and the box's visibility are checked.
    Settle();
    EXPECT_FALSE(Level().IsBlock);
    EXPECT_FALSE(Box(2).IsHide);
}

// The row has eight wait slots. Starting at 6, one use leads to 7 and another is still possible;
// starting at 7 it leads to 8 and the booster goes off; at 8 it is off from the start.
TEST_F(BoosterShop, ExtraWaitSlotGoesUnavailableOnceEveryWaitSlotIsOpen)
{
    struct Case
    {
        int open;
        bool offeredAtStart;
        bool offeredAfterUse;
    };
    // Mended: a level that opens all eight offered a ninth, past the row's last slot.
    const Case cases[] = {{6, true, true}, {7, true, false}, {8, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.open);
        // Two in stock, so one is left after a use. The booster then goes off because the row is
        // full and not because the stock ran out.
        Store(boltworks::AbilityKey(AbilityType::AddSlot), 2);
        LoadWith(Mixed(c.open), All);
        EXPECT_EQ(Works("abilities.AddSlot"), c.offeredAtStart);
        // With all eight open there is no use to test.
        if (!c.offeredAtStart) continue;
        TapButton("abilities.AddSlot");
        EXPECT_EQ(Level().settings.OpenWaitSlots, c.open + 1);
        EXPECT_EQ(Stock(AbilityType::AddSlot), 1);
        // Asked on the frame of the tap, before the motion settles, so a quick second tap cannot
        // slip in.
        EXPECT_EQ(Canvas().GetAbility(AbilityType::AddSlot)->IsActive(), c.offeredAfterUse) << "at once";
        Settle();
        // Asked again once things have settled, when the row as a whole is back; that must not
        // switch a used-up booster on.
        EXPECT_EQ(Works("abilities.AddSlot"), c.offeredAfterUse);
        EXPECT_FALSE(Level().IsBlock);
    }
}

TEST_F(BoosterShop, ABoosterWithNothingToDoCostsNothing)
{
    // The only open boxes' colours are on no screw: the magnet pulls nothing.
    Store(boltworks::AbilityKey(AbilityType::Magnet), 1);
    LoadWith(Mixed(), All);
    // Pink is not among the four colours of Mixed(), so no screw fits an open box. Locked boxes
    // are left as they are.
    for (boltworks::SlotBoxView* box : Level().slotBoxes)
        if (!box->IsBlock) box->ColorType = ColorType::Pink;
    TapButton("abilities.Magnet");
    // The booster has to find work before it is paid for. The row stays up and the board stays
    // free, as if the tap had not happened.
    EXPECT_EQ(Stock(AbilityType::Magnet), 1);
    EXPECT_EQ(Text("abilities.Magnet.counter"), "1");
    EXPECT_TRUE(Canvas().AbilitiesState());
    EXPECT_FALSE(Level().IsBlock);
}

// Unlike the recolouring, the magnet does its counting on the frame of the tap and holds neither
// the board nor the row.
TEST_F(BoosterShop, MagnetFromStockFillsTheOpenBoxesAndFreesTheBoardAtOnce)
{
    Store(boltworks::AbilityKey(AbilityType::Magnet), 1);
    LoadWith(Mixed(), All);
    heard.clear();
    TapButton("abilities.Magnet");
    EXPECT_EQ(Stock(AbilityType::Magnet), 0);
    // Counts the screws taken so far: two open boxes with three places each, out of twelve screws.
    EXPECT_EQ(Level().screwsAmount, 6) << "three for each of the two open boxes";
    EXPECT_EQ(Text("screwText"), "6/12");
    EXPECT_EQ(FramesOf(SoundType::Magnet), std::vector<int>{frame});
    EXPECT_FALSE(Level().IsBlock);
    EXPECT_TRUE(Canvas().AbilitiesState());
    // The one magnet in stock is used up, so the + badge is back.
    EXPECT_TRUE(Shown("abilities.Magnet.buyButton"));
}

TEST_F(BoosterShop, ReviveLetsGoAndBringsTheRowBackAfterOneAndAHalfSeconds)
{
    // A Purple screw has no box: it fills the only wait slot and the level is lost.
    LoadWith(
        PlateLevel({FrontBolt("A", -0.2f, 0.0f, {ColorType::Red, ColorType::Red, ColorType::Red}),
                    FrontBolt("P", 0.2f, 0.0f, {ColorType::Purple, ColorType::Purple, ColorType::Purple})},
                   0, 1),
        All);
    // Sets the box colours by hand with the index back at the start, so the next box is known to
    // be red.
    Level().levelColors = {ColorType::Red, ColorType::Purple};
    Level().boxIndex = 0;
    Tap("P");
    Settle();
    // The rest needs a lost level, so the test stops here if the tap did not end it.
    ASSERT_TRUE(Level().IsEnded());
    // Hides the row by hand, so that seeing it again later is the work of the revive.
    Canvas().SetAbilitiesState(false);
    ASSERT_TRUE(Canvas().UseAbility(AbilityType::ReviveContainer));
    // The revive is called between frames and not through a tap, so its time runs from the next
    // frame.
    const int first = frame + 1;
    EXPECT_FALSE(Level().IsEnded());
    // Stops one frame short of 1.5 s, with the level no longer ended but the board and the row
    // still held. The single step after it must free both.
    Step(first + Frames(1.5f) - 1 - frame);
    EXPECT_TRUE(Level().IsBlock);
    EXPECT_FALSE(Canvas().AbilitiesState());
    Step();
    EXPECT_FALSE(Level().IsBlock);
    EXPECT_TRUE(Canvas().AbilitiesState());
}

// Ending a level must win over whatever was running. Each action normally lets go of the board
// when it finishes, and here that must not happen.
TEST_F(BoosterShop, NothingTheInterfaceDoesFreesTheBoardOfAnEndedLevel)
{
    // Each starts, the level ends while it runs, and it ends: the board stays held, the row hidden.
    struct Case
    {
        const char* name;
        // Brings the action to the point where it holds the board; `finish` then closes it or
        // waits until it has run out.
        std::function<void()> start;
        std::function<void()> finish;
    };
    const Case cases[] = {
        {"the buy screen", [this] { OpenShop("abilities.Magnet"); }, [this] { TapButton("buyBackButton"); }},
        {"the pause",
         [this]
         {
             TapButton("pauseButton");
             Step(Frames(0.3f));
         },
         [this] { TapButton("pauseContinueButton"); }},
        {"the recolouring", [this] { TapButton("abilities.Recolor"); }, [this] { Step(Frames(0.8f)); }},
        {"the extra wait slot", [this] { TapButton("abilities.AddSlot"); }, [this] { Step(Frames(2.2f)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The magnet is empty, so that its button leads to the shop, while the other two have one
        // each to be used from stock. Stored anew for each case because the actions spend them.
        Store(boltworks::AbilityKey(AbilityType::Magnet), 0);
        Store(boltworks::AbilityKey(AbilityType::Recolor), 1);
        Store(boltworks::AbilityKey(AbilityType::AddSlot), 1);
        LoadWith(Mixed(), All);
        c.start();
        // Comes after the start and before the finish, so the action's clean-up runs on a level
        // that has already ended.
        Level().SetGameEnd(false);
        c.finish();
        // Extra time for a late release, such as the one 0.1 s after the buy screen closes.
        Step(Frames(0.3f));
        EXPECT_TRUE(Level().IsBlock);
        EXPECT_TRUE(Level().IsEnded());
        const auto colors = ModelColors();
        Tap("A");
        // A taken screw would make the list shorter, so equal lists mean that the tap did nothing.
        EXPECT_EQ(ModelColors(), colors) << "no tap takes a screw";
        // And nothing more is offered or spent on it.
        const int stock = Stock(AbilityType::Recolor);
        // With an empty stock this tap would open the shop, and the one on Recolor would spend or
        // open it. The stock is compared with the value just read, since the recolouring case has
        // already used its one.
        TapButton("abilities.Magnet");
        Step(Frames(0.3f));
        TapButton("abilities.Recolor");
        EXPECT_EQ(Stock(AbilityType::Recolor), stock);
        EXPECT_FALSE(ShopOpen());
    }
}

} // namespace
} // namespace play
