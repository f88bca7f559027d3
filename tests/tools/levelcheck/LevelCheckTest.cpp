// The level check on small fixture levels whose answers are known by hand, each built by the
// game's own scene builder and asked through the game's own blocking test and tap ray.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "board/BoltManager.h"
#include "board/ScrewView.h"
#include "core/LevelManager.h"
#include "data/LevelFile.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "tools/levelcheck/Difficulty.h"
#include "tools/levelcheck/GameBoard.h"
#include "tools/levelcheck/GameLevel.h"
#include "tools/levelcheck/Geometry.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/Proof.h"
#include "tools/levelcheck/ProofCache.h"
#include "tools/levelcheck/Rules.h"
#include "tools/levelcheck/Solver.h"
#include "tools/levelcheck/Turns.h"

using namespace boltworks;
using namespace boltworks::check;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace
{
namespace fs = std::filesystem;

const fs::path Fixtures = fs::path(LEVELCHECK_FIXTURES);

const GameContent& Content()
{
    static const GameContent content = []
    {
        auto loaded = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
        EXPECT_TRUE(loaded) << loaded.Error();
        return std::move(loaded).Value();
    }();
    return content;
}

LevelFile Fixture(const std::string& name)
{
    auto level = LoadLevelFile(Fixtures / (name + ".json"));
    EXPECT_TRUE(level) << level.Error();
    return level ? std::move(level).Value() : LevelFile{};
}

// A fixture's board, read from its level scene.
struct Board
{
    explicit Board(const std::string& name) : level(Fixture(name)), game(level, Content(), TurnViews()) {}

    int BoltIndex(const std::string& name) const
    {
        const auto& names = game.Model().boltNames;
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }
    std::vector<std::string> Names(const std::vector<int>& taps) const
    {
        std::vector<std::string> out;
        for (int bolt : taps)
            out.push_back(game.Model().boltNames[static_cast<std::size_t>(bolt)]);
        return out;
    }

    LevelFile level;
    GameBoard game;
};

// The index of the first line of a script holding `text` (the script's length when none does).
std::size_t FirstLineWith(const std::vector<std::string>& script, const std::string& text)
{
    const auto it =
        std::find_if(script.begin(), script.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
    return static_cast<std::size_t>(it - script.begin());
}

// Every order of taps that wins, by trying them all (small boards only).
std::vector<std::vector<int>> WinningOrders(const Rules& rules)
{
    std::vector<std::vector<int>> wins;
    std::vector<int> path;
    std::function<void(const State&)> walk = [&](const State& state)
    {
        if (state.won)
        {
            wins.push_back(path);
            return;
        }
        for (int bolt : rules.Moves(state))
        {
            State next = state;
            rules.Tap(next, bolt);
            if (next.lost) continue;
            path.push_back(bolt);
            walk(next);
            path.pop_back();
        }
    };
    walk(rules.Start());
    return wins;
}
} // namespace

TEST(LevelCheckTurns, ThreeDragsReachAnyPoseFromAnyOther)
{
    const platform::Vec3 up(0, 1, 0), right(1, 0, 0);
    const std::vector<std::pair<platform::Vec3, platform::Vec3>> cases = {
        {{0, 0, 0}, {0, 180, 0}},  {{0, 0, 0}, {-70, 0, 0}},      {{10, 45, 0}, {35, -135, 0}},
        {{0, 90, 290}, {0, 0, 0}}, {{80, 10, 5}, {-80, 200, 40}}, {{0, 0, 0}, {0, 0, 0}}};
    for (const auto& [from, to] : cases)
    {
        const platform::Quat a = platform::EulerToQuat(from), b = platform::EulerToQuat(to);
        const TurnPlan plan = PlanTurn(a, b);
        platform::Quat q = platform::RotateAboutWorldAxis(a, plan.firstPitch, right);
        q = platform::RotateAboutWorldAxis(q, plan.yaw, up);
        q = platform::RotateAboutWorldAxis(q, plan.lastPitch, right);
        EXPECT_LT(AngleBetween(q, b), 0.01f) << "from " << from.x << "," << from.y << "," << from.z;
        // The shorter way round: no drag longer than half a turn.
        for (float d : {plan.firstPitch, plan.yaw, plan.lastPitch})
            EXPECT_LE(std::abs(d), 180.0f);
    }
    EXPECT_EQ(TurnViews().front().yaw, 0.0f);
    EXPECT_EQ(TurnViews().front().pitch, 0.0f);
}

TEST(LevelCheckSearch, WinsTheOneOrderThatWins)
{
    // One open box (Green, then Blue, then Red) and three wait slots: two screws may wait, the
    // third loses. Three bolts are free from the start, but only one order of taps wins.
    Board board("one-order");
    const Rules rules(board.game.Model());
    const auto wins = WinningOrders(rules);
    ASSERT_EQ(wins.size(), 1u);
    const SolveResult found = Solve(rules);
    ASSERT_EQ(found.verdict, Verdict::Winnable) << found.reason;
    EXPECT_EQ(found.taps, wins.front());
    EXPECT_THAT(board.Names(found.taps),
                ElementsAre("Left", "Left", "Left", "Left", "Left", "Middle", "Middle", "Middle", "Right"));
    EXPECT_EQ(rules.Moves(rules.Start()).size(), 3u);
}

TEST(LevelCheckSearch, ExploresEverythingBeforeSayingNotWinnable)
{
    // Boxes come Red, Blue, Green; the three Blue screws on top of the front bolt must wait, and
    // the third to wait fills a row of three. A row of four holds them until the Blue box comes.
    Board board("wait-row");
    const SolveResult full = Solve(Rules(board.game.Model()));
    EXPECT_EQ(full.verdict, Verdict::NotWinnable);
    EXPECT_EQ(full.reason,
              "no order of taps wins; the deepest line of play takes 2 of 9 screws, then each free "
              "screw would take the last open wait slot: FrontBolt (Blue); held back: BackBolt "
              "(behind part Front); boxes Red 0/3, locked, locked, locked; waiting Blue, Blue (2 of "
              "3 open slots)");
    EXPECT_EQ(Solve(Rules(board.game.Model(), 4)).verdict, Verdict::Winnable);
    // A bound too small to decide gives no answer rather than a wrong one.
    const SolveResult cut = Solve(Rules(board.game.Model()), 2);
    EXPECT_EQ(cut.verdict, Verdict::Unknown);
    EXPECT_THAT(cut.reason, HasSubstr("bound of 2 states"));
}

TEST(LevelCheckSearch, ScrewsThatCanNeverGetOutMakeALevelUnwinnable)
{
    // The Blue bolt sits behind a cover that no bolt holds, so it never falls.
    Board board("never-out");
    const Rules rules(board.game.Model());
    EXPECT_THAT(rules.NeverFree()[static_cast<std::size_t>(board.BoltIndex("Covered"))], "behind part Cover");
    const SolveResult result = Solve(rules);
    EXPECT_EQ(result.verdict, Verdict::NotWinnable);
    EXPECT_THAT(result.reason,
                HasSubstr("a screw can never get out: Blue boxes need 3 more screws but only 0 "
                          "can come out; never free: Covered (behind part Cover)"));
}

TEST(LevelCheckGameBoard, APartMustFallToFreeTheBoltBehindIt)
{
    Board board("part-falls");
    const BoardModel& model = board.game.Model();
    const int back = board.BoltIndex("BackBolt");
    EXPECT_THAT(model.blockers[static_cast<std::size_t>(back)], ElementsAre(0)) << "the front plate, part 0";
    const Rules rules(model);
    EXPECT_THAT(rules.Moves(rules.Start()), ElementsAre(board.BoltIndex("FrontBolt")));
    const SolveResult found = Solve(rules);
    ASSERT_EQ(found.verdict, Verdict::Winnable) << found.reason;
    // The front bolt is emptied (and its plate falls) before the back bolt's first screw.
    const auto first = std::find(found.taps.begin(), found.taps.end(), back);
    EXPECT_EQ(std::count(found.taps.begin(), first, board.BoltIndex("FrontBolt")), 6);
}

TEST(LevelCheckGameBoard, ARailInTheProbeDoesNotBlock)
{
    Board board("rail");
    const BoardModel& model = board.game.Model();
    const int railed = board.BoltIndex("Railed");
    // The rail does stand inside the probe of the blocking test.
    ASSERT_TRUE(Overlap(ProbeObb(board.level.Bolts[static_cast<std::size_t>(railed)]),
                        PieceObb(board.level.Rails[0])));
    EXPECT_THAT(model.blockers[static_cast<std::size_t>(railed)], ::testing::IsEmpty());
    ASSERT_EQ(model.RailCount(), 1);
    const Rules rules(model);
    EXPECT_THAT(rules.Moves(rules.Start()), ::testing::Contains(railed));
    EXPECT_EQ(Solve(rules).verdict, Verdict::Winnable);
}

TEST(LevelCheckGameBoard, ABoltOnTheFarSideNeedsATurn)
{
    Board board("needs-turn");
    const BoardModel& model = board.game.Model();
    const int back = board.BoltIndex("Back");
    const Rules rules(model);
    const State start = rules.Start();
    const std::vector<bool> present = rules.Present(start);
    // From the start pose the plate itself stands in front of the back bolt; some turn shows it.
    EXPECT_FALSE(rules.TappableFrom(start, present, back, 0));
    EXPECT_TRUE(rules.TappableFrom(start, present, board.BoltIndex("Front"), 0));
    bool turned = false;
    for (int view = 1; view < static_cast<int>(model.views.size()); ++view)
        turned = turned || rules.TappableFrom(start, present, back, view);
    EXPECT_TRUE(turned);
    EXPECT_THAT(rules.Moves(start), ElementsAre(board.BoltIndex("Front"), back));

    // The written script turns the model with a drag before the first tap on the back bolt.
    const Proof proof = Prove(board.level, Content());
    ASSERT_EQ(proof.verdict, Verdict::Winnable) << proof.reason;
    EXPECT_GE(proof.turns, 1);
    EXPECT_LT(FirstLineWith(proof.script, "\"press\""), FirstLineWith(proof.script, "\"Back\""));
}

// The framing keeps the model out from under the interface at the start zoom, so these boards are
// the game's own reading with the interface's cover laid over it by hand: the rules must treat a
// covered pose as no pose at all.
BoardModel CoveredIn(BoardModel model, int bolt, bool everyPose)
{
    auto& sights = model.sights[static_cast<std::size_t>(bolt)];
    const auto before = sights.size();
    std::erase_if(sights, [&](const BoardModel::Sight& sight) { return everyPose || sight.view == 0; });
    model.coveredPoses[static_cast<std::size_t>(bolt)] += static_cast<int>(before - sights.size());
    return model;
}

TEST(LevelCheckGameBoard, ABoltUnderTheInterfaceNeedsATurnThatBringsItOut)
{
    // The beam's right end reaches towards the zoom slider; the framing brings it out into the free
    // area, so a tap at the start takes its screw.
    Board board("under-hud");
    const int edge = board.BoltIndex("Edge");
    {
        GameLevel game(board.level, Content());
        for (int frame = 0; frame < 600 && game.Level().IsBlock; ++frame)
            game.Step(); // the level's opening
        const auto point = game.TapPoint(edge);
        ASSERT_TRUE(point && game.OnScreen(*point));
        EXPECT_FALSE(platform::PressWouldStartOnUi(game.Scene(), *point));
    }
    {
        const Rules rules(board.game.Model());
        const State start = rules.Start();
        EXPECT_TRUE(rules.TappableFrom(start, rules.Present(start), edge, 0));
    }

    // Were it under the interface in the start pose, only a turn would bring it out.
    const BoardModel model = CoveredIn(board.game.Model(), edge, false);
    const Rules rules(model);
    const State start = rules.Start();
    const std::vector<bool> present = rules.Present(start);
    EXPECT_FALSE(rules.TappableFrom(start, present, edge, 0));
    EXPECT_TRUE(rules.Tappable(start, present, edge)) << "some turn brings it out";

    // Every press the written script makes reaches the board.
    const Proof proof = Prove(board.level, Content());
    ASSERT_EQ(proof.verdict, Verdict::Winnable) << proof.reason;
    GameLevel game(board.level, Content());
    for (const std::string& line : proof.script)
    {
        const auto command = nlohmann::json::parse(line);
        if (command["do"] != "press" && command["do"] != "tap") continue;
        if (!command.contains("x")) continue;
        const platform::Vec2 at{command["x"].get<float>(), command["y"].get<float>()};
        EXPECT_FALSE(platform::PressWouldStartOnUi(game.Scene(), at)) << line;
    }
}

TEST(LevelCheckSearch, ABoltTheInterfaceCoversInEveryPoseNeverComesFree)
{
    // The bolt sits on the axes of every turn; covered in every pose, it can never be tapped.
    Board board("always-under-hud");
    const auto pivot = static_cast<std::size_t>(board.BoltIndex("Pivot"));
    const BoardModel model = CoveredIn(board.game.Model(), static_cast<int>(pivot), true);
    const Rules rules(model);
    EXPECT_EQ(rules.NeverFree()[pivot], "the interface covers it in every pose that shows it");
    const SolveResult result = Solve(rules);
    EXPECT_EQ(result.verdict, Verdict::NotWinnable);
    EXPECT_THAT(result.reason,
                HasSubstr("never free: Pivot (the interface covers it in every pose that shows it)"));
}

TEST(LevelCheckDifficulty, APlainLevelMeasuresEasierThanATightOne)
{
    Board easy("easy");
    Board tight("one-order");
    const Difficulty e = Measure(Rules(easy.game.Model()));
    const Difficulty t = Measure(Rules(tight.game.Model()));
    EXPECT_EQ(e.playoutWins, 1.0) << "every order wins";
    EXPECT_LT(t.playoutWins, 0.5);
    EXPECT_GT(e.playoutWins, t.playoutWins);
    EXPECT_EQ(e.tapRisk, 0.0);
    EXPECT_GT(t.tapRisk, HardTapRisk);
    EXPECT_EQ(e.minWaitSlots, 1);
    EXPECT_EQ(t.minWaitSlots, 3) << "the winning order parks two screws at once";
    EXPECT_EQ(e.deadEnds, 0);
    EXPECT_GT(t.deadEnds, 0);
    EXPECT_FALSE(e.hard);
    EXPECT_TRUE(t.hard);
}

TEST(LevelCheckProofCache, KeepsAProofForTheSameLevelOnly)
{
    const fs::path file =
        fs::temp_directory_path() / ("levelcheck-cache-" + std::to_string(::getpid()) + ".json");
    fs::remove(file);
    Proof proof;
    proof.verdict = Verdict::Winnable;
    proof.order = {"Left", "Right"};
    proof.script = {R"({"do":"tap","bolt":"Left"})"};
    proof.states = 12;
    Difficulty d;
    d.playoutWins = 0.25;
    proof.difficulty = d;
    const std::string key = ProofCache::Key("level text", 100, nullptr);
    ASSERT_FALSE(key.empty());
    {
        ProofCache cache(file);
        EXPECT_FALSE(cache.Find(key));
        std::string error;
        ASSERT_TRUE(cache.Store(key, proof, error)) << error;
    }
    ProofCache again(file);
    const auto kept = again.Find(key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->order, proof.order);
    EXPECT_EQ(kept->script, proof.script);
    EXPECT_EQ(kept->states, 12u);
    ASSERT_TRUE(kept->difficulty);
    EXPECT_EQ(kept->difficulty->playoutWins, 0.25);
    EXPECT_FALSE(again.Find(ProofCache::Key("other level text", 100, nullptr)));
    EXPECT_FALSE(again.Find(ProofCache::Key("level text", 200, nullptr)));
    DifficultyOptions measure;
    EXPECT_NE(ProofCache::Key("level text", 100, &measure), key);

    // A damaged file is started afresh.
    {
        std::ofstream broken(file, std::ios::trunc);
        broken << "{not json\n"
               << R"({"key": ")" << key << R"(", "proof": {"verdict": "x"}})"
               << "\n";
    }
    EXPECT_FALSE(ProofCache(file).Find(key));
    fs::remove(file);
}

TEST(LevelCheckGeometry, ReportsBoltsOffTheirPartAndOverlappingParts)
{
    LevelFile level = Fixture("part-falls");
    EXPECT_THAT(GeometryProblems(level), ::testing::IsEmpty());
    level.Bolts[0].Position.z = -0.23f; // 0.1 in front of the plate is not seated on it
    EXPECT_THAT(GeometryProblems(level), ElementsAre(HasSubstr("bolt FrontBolt is not seated")));

    level = Fixture("part-falls");
    level.Parts[1].Position.z = -0.05f; // the back plate cuts through the front one
    EXPECT_THAT(GeometryProblems(level), ::testing::Contains(HasSubstr("parts Front and Back overlap")));

    level = Fixture("part-falls");
    level.Bolts[1].Position.z = 0.0f; // the back bolt's screws reach into the front plate
    EXPECT_THAT(GeometryProblems(level),
                ::testing::Contains(HasSubstr("the screws of bolt BackBolt run into part Front")));
}
