// The win screen's roulette and the coin flight through the real scene and the
// real emitter: the sweep, the sector under the cursor and its edges, the press
// that pays and freezes it, and the coins released one every third step.

#include <algorithm>
#include <cmath>

#include "tests/play/EndFixture.h"

namespace play
{
namespace
{

using boltworks::KeyConstants;
using boltworks::RouletteView;

class Roulettes : public EndFixture
{
protected:
    Roulettes() { Store(KeyConstants::FakeLevel, 3); }

    /// The sectors whose highlight shows.
    std::vector<int> Lit()
    {
        std::vector<int> lit;
        for (std::size_t i = 0; i < Roulette().nums.size(); ++i)
            if (Shown("roulette.nums[" + std::to_string(i) + "].Num")) lit.push_back(int(i));
        return lit;
    }
    platform::ParticleSystem& Coins() { return *Canvas().moneyParticles; }
};

TEST_F(Roulettes, TheCursorSweepsToTheFarEndAndBackOncePerSecond)
{
    LoadWith(OneRed());
    const int start = frame;
    const float from = Roulette().CursorX();
    EXPECT_EQ(from, 0.0f);
    StepTo(start, 0.5f);
    EXPECT_NEAR(Roulette().CursorX(), -RouletteView::MaxCursor * 0.5f, 30.0f)
        << "in-out: half way at half time";
    StepTo(start, 1.0f);
    EXPECT_NEAR(Roulette().CursorX(), -RouletteView::MaxCursor, 1.0f);
    StepTo(start, 2.0f);
    EXPECT_NEAR(Roulette().CursorX(), from, 1.0f);
    // The sweep covers the whole bar: the multiplier always comes from a sector.
    for (int i = 0; i < 60; ++i)
    {
        Step();
        ASSERT_FALSE(Lit().empty()) << Roulette().CursorX();
    }
}

TEST_F(Roulettes, TheSectorUnderTheCursorLightsUpAndNamesItsMultiplier)
{
    struct Case
    {
        const char* name;
        float x;
        std::vector<int> lit;
        int multiplier;
    };
    // Sectors from the left: x2 x3 x4 x5 x4 x3 x2, 150 wide each, from -1050 to 0.
    const Case cases[] = {
        {"the far end is the first sector's Min", -1050.0f, {0}, 2},
        {"inside x3", -825.0f, {1}, 3},
        {"the middle", -525.0f, {3}, 5},
        {"on a shared edge both light, the later one counts", -900.0f, {0, 1}, 3},
        {"on the next edge", -600.0f, {2, 3}, 5},
        {"the near end is the last sector's Max", 0.0f, {6}, 2},
    };
    LoadWith(OneRed());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HoldCursorAt(c.x);
        EXPECT_EQ(Lit(), c.lit);
        EXPECT_EQ(Roulette().tempMultiplier, c.multiplier);
        EXPECT_EQ(Text("roulette.multiplierText"), "X" + std::to_string(c.multiplier));
    }
}

TEST_F(Roulettes, ThePressPaysTheRewardTimesTheMultiplierInAllAndLeavesWithTheCoins)
{
    Store(KeyConstants::Money, 350);
    LoadWith(OneRed());
    PlayToWin();
    ASSERT_EQ(Money(), 550);
    HoldCursorAt(-825.0f);
    ASSERT_EQ(Roulette().tempMultiplier, 3);
    TapButton("roulette.adButton");
    const int pressed = frame;
    EXPECT_EQ(Money(), 950);
    EXPECT_EQ(Text("rewardText"), "+600");
    EXPECT_EQ(Canvas().endReward, 600);
    EXPECT_FALSE(Shown("roulette.adButton"));
    EXPECT_FALSE(Works("continueButton"));
    EXPECT_EQ(Coins().MaxParticles(), boltworks::CanvasManager::AdExitParticles);

    StepTo(pressed, 1.7f);
    EXPECT_EQ(Text("endMoneyText"), "950") << "counted up from 350";
    EXPECT_LE(Coins().ParticleCount(), 20);
    EXPECT_GT(Coins().ParticleCount(), 0);
    StepTo(pressed, 2.7f);
    EXPECT_EQ(SceneName(), NextLevel);
    EXPECT_EQ(Stored(KeyConstants::FakeLevel), 4);
    EXPECT_EQ(Stored(KeyConstants::Level), 1);
    EXPECT_EQ(Money(), 950);
}

TEST_F(Roulettes, AfterThePressItStaysFrozen)
{
    LoadWith(OneRed());
    PlayToWin();
    HoldCursorAt(-525.0f);
    TapButton("roulette.adButton");
    const float at = Roulette().CursorX();
    Step(30);
    EXPECT_EQ(Roulette().CursorX(), at) << "the sweep was stopped";
    // Moved by other means, it changes neither the highlight nor the multiplier.
    Roulette().SetCursorX(-975.0f);
    Step(2);
    EXPECT_EQ(Lit(), std::vector<int>{3});
    EXPECT_EQ(Roulette().tempMultiplier, 5);
    EXPECT_EQ(Text("roulette.multiplierText"), "X5");
    const int money = Money();
    Roulette().ShowAd();
    EXPECT_EQ(Money(), money) << "one press pays";
}

TEST_F(Roulettes, APressBeforeTheCursorReachesASectorPaysThePlainReward)
{
    // Mended: the multiplier started at 0, so such a press took the plain reward back.
    struct Case
    {
        const char* name;
        float cursor;
    };
    for (const Case c : {Case{"beyond every sector", 400.0f}, Case{"on a x1 sector", 0.0f}})
    {
        SCOPED_TRACE(c.name);
        Store(KeyConstants::Money, 350);
        LoadWith(OneRed());
        PlayToWin();
        // A roulette of its own on the win screen, with one x1 sector around x 0.
        platform::Scene& scene = *runtime.ActiveScene();
        platform::Node& node = scene.CreateNode("Other Roulette", &Canvas().winScreen->GetNode());
        platform::Node& cursor = scene.CreateNode("Other Cursor", &node);
        platform::Node& light = scene.CreateNode("Other Light", &node);
        auto& other = node.AddComponent<RouletteView>();
        other.canvasManager = &Canvas();
        other.rewardText = Canvas().rewardText;
        other.cursor = &cursor;
        other.nums = {{1, &light, -50.0f, 50.0f}};
        other.SetCursorX(c.cursor);
        other.Frame();
        other.ShowAd();
        EXPECT_EQ(Money(), 550) << "unchanged";
        EXPECT_EQ(Text("rewardText"), "+200");
        EXPECT_EQ(Canvas().endReward, 200);
    }
}

TEST_F(Roulettes, TheCoinFlightReleasesOneCoinAtOnceAndOneMoreEveryThirdStep)
{
    // The plain exit: 30 coins under a cap of 40, so the snapshot has dead entries behind the live
    // ones (mended: shuffling them in wrote dead entries back and left live coins behind).
    LoadWith(OneRed());
    PlayToWin();
    Step(Frames(2.5f));
    TapButton("continueButton");

    // Before the snapshot every coin moves by itself; from the first step on only the pulled ones do.
    std::vector<platform::Vec3> before;
    const auto positions = [this]
    {
        std::vector<platform::Vec3> now;
        for (const platform::Particle& p : Coins().Particles())
            now.push_back(p.position);
        return now;
    };
    const auto movedSince =
        [](const std::vector<platform::Vec3>& now, const std::vector<platform::Vec3>& then)
    {
        int moved = 0;
        for (const platform::Vec3& p : now)
            moved += std::none_of(then.begin(), then.end(),
                                  [&](const platform::Vec3& q) { return glm::distance(p, q) < 1e-4f; });
        return moved;
    };
    int coins = 0;
    int steps = 0;
    for (int i = 0; i < Frames(2.0f) && steps == 0; ++i)
    {
        before = positions();
        Step();
        coins = Coins().ParticleCount();
        if (coins > 0 && movedSince(positions(), before) < coins) steps = 1;
    }
    ASSERT_EQ(steps, 1) << "the pull began";
    ASSERT_EQ(coins, 30);
    EXPECT_EQ(movedSince(positions(), before), 1) << "the first coin leaves at once";
    const platform::Vec3 target =
        Coins().PixelToSimulation(platform::LaidOutRect(*Canvas().moneyPoint)->Center());
    const float firstAway = glm::distance(Coins().Particles().front().position, target);
    for (steps = 2; steps <= 24; ++steps)
    {
        before = positions();
        Step();
        EXPECT_EQ(Coins().ParticleCount(), coins) << "step " << steps << ": no coin lost, none added";
        EXPECT_EQ(movedSince(positions(), before), std::min(1 + (steps - 1) / 3, coins)) << "step " << steps;
    }
    for (const platform::Particle& p : Coins().Particles())
        EXPECT_GT(p.remainingLifetime, 0.0f);
    // The first coin is well on its way to the balance.
    EXPECT_LT(glm::distance(Coins().Particles().front().position, target), firstAway * 0.5f);
}

} // namespace
} // namespace play
