// The order of the box colours and the recolouring of the screws on the model.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "board/BoltManager.h"
#include "board/ScrewView.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/GameFixture.h"

namespace boltworks::test
{
namespace
{

constexpr ColorType R = ColorType::Red;
constexpr ColorType B = ColorType::Blue;
constexpr ColorType G = ColorType::Green;
constexpr ColorType Y = ColorType::Yellow;
using Colors = std::vector<ColorType>;

TEST(DistributeColorsTest, SameColourDoesNotFollowItselfWhileAnotherIsLeft)
{
    struct Case
    {
        const char* name;
        Colors before;
        Colors after;
    };
    // The third case can be followed step by step: from R3, B2, G1 take the most plentiful colour
    // other than the last one. R leaves R2, B leaves B1, R leaves R1, B wins its tie with G by
    // appearing first, R wins its tie with G the same way, and G is left: R B R B R G.
    const Case cases[] = {
        {"empty", {}, {}},
        {"a single colour", {B, B}, {B, B}},
        {"most plentiful first, ties in order of first appearance", {R, R, R, B, B, G}, {R, B, R, B, R, G}},
        {"two of one colour around another", {R, R, B}, {R, B, R}},
        {"once the other colour is used up the first repeats", {R, R, R, R, B}, {R, B, R, R, R}},
        {"a later colour that is more plentiful leads", {Y, B, B, B}, {B, Y, B, B}},
    };
    GameRuntime game;
    LevelManager* level = nullptr;
    game.Load([&](platform::Scene& scene)
              { level = &scene.CreateNode("Level").AddComponent<LevelManager>(); });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        level->levelColors = c.before;
        level->DistributeColors();
        EXPECT_EQ(level->levelColors, c.after);
    }
}

TEST(ShuffleTest, DrawsOneNumberPerSwapFromTheShrinkingRange)
{
    constexpr std::uint64_t Seed = 12345;
    for (std::size_t size : {0u, 1u})
    {
        SCOPED_TRACE(::testing::Message() << size << " elements");
        platform::Random random(Seed);
        // The twin starts from the same seed and so yields the same numbers. If Shuffle drew
        // anything, random would be ahead and the next numbers would differ.
        platform::Random twin(Seed);
        std::vector<int> list(size, 7);
        LevelManager::Shuffle(list, random);
        EXPECT_EQ(list, std::vector<int>(size, 7));
        EXPECT_EQ(random.Range(1000000), twin.Range(1000000)) << "no number was drawn";
    }

    // Two elements: one number from {0, 1}; 1 leaves the order, 0 swaps it.
    std::set<std::vector<char>> orders;
    for (std::uint64_t seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        platform::Random random(seed);
        platform::Random twin(seed);
        std::vector<char> list{'a', 'b'};
        LevelManager::Shuffle(list, random);
        // This draw repeats the one Shuffle made, which predicts the result and brings the twin
        // level with random for the check below.
        const std::vector<char> expected =
            twin.Range(2) == 1 ? std::vector<char>{'a', 'b'} : std::vector<char>{'b', 'a'};
        EXPECT_EQ(list, expected);
        EXPECT_EQ(random.Range(1000000), twin.Range(1000000)) << "exactly one number was drawn";
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 2u) << "both orders come out";
}

// A level with screws of three colours on four bolts, some screws already off.
struct RecolourFixture : ::testing::Test
{
    RecolourFixture()
        : run(MakeLevel({{R, G, B}, {B, R, G}, {G, G, R}, {B, B, R}}, 2), Config(),
              [](GameRuntime& game) { game.runtime.GetRandom().Seed(99); })
    {
    }

    // The vector is a copy but its pointers lead to the live bolts, so a reference to *Bolts()[0]
    // stays good after the vector is gone.
    std::vector<BoltManager*> Bolts() const { return run.level.modelManager->Parts[0]->Bolts; }
    // Counts only screws still in view: a hidden bolt is skipped whole, and so is a hidden screw
    // on a shown bolt.
    std::map<ColorType, int> ColoursOnModel() const
    {
        std::map<ColorType, int> count;
        for (const BoltManager* bolt : Bolts())
            if (!bolt->IsHide)
                for (const ScrewView* screw : bolt->Screws)
                    if (!screw->IsHide) ++count[screw->Color];
        return count;
    }
    ColorLook LookOf(const ScrewView& screw) const
    {
        return ColorLook::Of(*screw.GetNode().GetComponent<platform::MeshRenderer>());
    }

    LevelRun run;
};

TEST_F(RecolourFixture, ScrewsOnTheModelSwapColoursAndTheRestKeepTheirs)
{
    // The top screw of bolt 1 is taken; bolt 4 has been emptied and released.
    BoltManager& first = *Bolts()[0];
    // The screws are hidden before TryHideBolt() is called, since the bolt is to be released
    // empty. With one screw off bolt 1 and three off this one, 8 of the 12 remain to be dealt.
    BoltManager& released = *Bolts()[3];
    first.Screws[2]->SetHide();
    for (ScrewView* screw : released.Screws)
        screw->SetHide();
    released.TryHideBolt();
    run.game.Step();

    std::vector<ScrewView*> untouched{first.Screws[2]};
    untouched.insert(untouched.end(), released.Screws.begin(), released.Screws.end());
    std::vector<std::pair<ColorType, ColorLook>> kept;
    for (const ScrewView* screw : untouched)
        kept.emplace_back(screw->Color, LookOf(*screw));
    const auto colours = ColoursOnModel();
    // Kept as a pointer, so the check at the end notices a swap to another material even if it
    // looks the same.
    const platform::Material* material =
        Bolts()[1]->Screws[0]->GetNode().GetComponent<platform::MeshRenderer>()->MainMaterial();

    // Gathered over all rounds, because a single deal can by chance give back the same order.
    bool anyChanged = false;
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(::testing::Message() << "round " << round + 1);
        // Filled in the same bolt and screw order as the walk after the deal, so before[i] is the
        // earlier colour of that screw.
        std::vector<ColorType> before;
        for (const BoltManager* bolt : Bolts())
            for (const ScrewView* screw : bolt->Screws)
                before.push_back(screw->Color);

        run.level.UpdateScrewColors();

        EXPECT_EQ(ColoursOnModel(), colours);
        std::size_t i = 0;
        for (const BoltManager* bolt : Bolts())
            for (const ScrewView* screw : bolt->Screws)
            {
                // Once anyChanged is true the comparison is skipped and i stops moving, which does
                // not matter as the flag stays true.
                anyChanged = anyChanged || screw->Color != before[i++];
                EXPECT_EQ(LookOf(*screw), run.content.colors.GetScrewLook(screw->Color));
            }
        for (std::size_t k = 0; k < untouched.size(); ++k)
        {
            EXPECT_EQ(untouched[k]->Color, kept[k].first);
            EXPECT_EQ(LookOf(*untouched[k]), kept[k].second);
        }
    }
    EXPECT_TRUE(anyChanged) << "the screws on the model are dealt out again";
    EXPECT_EQ(Bolts()[1]->Screws[0]->GetNode().GetComponent<platform::MeshRenderer>()->MainMaterial(),
              material)
        << "a recoloured screw keeps its material";
}

TEST(RecolourTest, BoltHoldingTwoPartsIsDealtOnce)
{
    LevelFile file = MakeLevel({{R, B, G}, {G, B, R}});
    PartData cover = file.Parts[0];
    cover.Name = "Cover";
    // Makes the first bolt belong to both parts; cover is a copy, so the original part keeps its
    // own name and bolts.
    cover.Bolts = {file.Bolts[0].Name};
    file.Parts.push_back(cover);
    LevelRun run(file);
    LevelManager& level = run.level;

    // Looks the bolts up by name, so the shared bolt counts once; a walk through the parts would
    // count its screws twice.
    const auto count = [&]
    {
        std::map<ColorType, int> colours;
        for (const std::string& name : {file.Bolts[0].Name, file.Bolts[1].Name})
            for (const ScrewView* screw :
                 run.game.runtime.ActiveScene()->Find(name)->GetComponent<BoltManager>()->Screws)
                ++colours[screw->Color];
        return colours;
    };
    const auto colours = count();
    // If the shared bolt were dealt twice, 9 entries would go to 6 screws and the totals could
    // shift. One seed might hide that by chance, so ten are tried.
    for (std::uint64_t seed = 1; seed <= 10; ++seed)
    {
        run.game.runtime.GetRandom().Seed(seed);
        level.UpdateScrewColors();
        EXPECT_EQ(count(), colours) << "seed " << seed;
    }
}

} // namespace
} // namespace boltworks::test
