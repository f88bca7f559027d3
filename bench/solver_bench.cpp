// The level check on the largest shipped level (the one with the most screws): reading its board
// from the game, the search for a winning order (states per second, against simply playing the
// found line on the rules), playing that order through the game (against the same number of bare
// game frames) and the difficulty figures.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TurnAbout.h"
#include "data/ContentIndex.h"
#include "platform/input/Input.h"
#include "scenes/GameContent.h"
#include "tools/levelcheck/Difficulty.h"
#include "tools/levelcheck/GameBoard.h"
#include "tools/levelcheck/LivePlay.h"
#include "tools/levelcheck/Rules.h"
#include "tools/levelcheck/Solver.h"
#include "tools/levelcheck/Turns.h"

namespace
{
using namespace boltworks;
using namespace boltworks::check;

// The content, the largest level and its board, read once for every benchmark.
struct Largest
{
    GameContent content;
    LevelFile level;
    std::unique_ptr<GameBoard> board;
    std::unique_ptr<Rules> rules;
    SolveResult found;

    Largest() : content(LoadGameContent(BOLTWORKS_BENCH_CONTENT_DIR).Value())
    {
        std::size_t most = 0;
        for (const std::string& name : content.index.SceneNames())
        {
            auto file = content.index.LoadLevel(name);
            if (!file) continue;
            std::size_t screws = 0;
            for (const BoltData& bolt : file.Value().Bolts)
                screws += bolt.Screws.size();
            if (screws > most)
            {
                most = screws;
                level = std::move(file).Value();
            }
        }
        board = std::make_unique<GameBoard>(level, content, TurnViews());
        rules = std::make_unique<Rules>(board->Model());
        found = Solve(*rules);
    }
};

Largest& Level()
{
    static Largest largest;
    return largest;
}

void ReadBoardOfLargestLevel(benchmark::State& state)
{
    Largest& l = Level();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameBoard(l.level, l.content, TurnViews()).Model().BoltCount());
    state.SetLabel(l.level.Name + ", " + std::to_string(l.board->Model().BoltCount()) + " bolts, " +
                   std::to_string(TurnViews().size()) + " poses");
}

// The search against the floor of playing its own winning line on the rules, tap by tap.
void SearchOfLargestLevel(benchmark::State& state)
{
    Largest& l = Level();
    std::size_t states = 0;
    const auto times = bench::TimeTurnAbout(
        state, [&] { states = Solve(*l.rules).states; },
        [&]
        {
            State s = l.rules->Start();
            for (int bolt : l.found.taps)
            {
                benchmark::DoNotOptimize(l.rules->Moves(s).size());
                l.rules->Tap(s, bolt);
            }
            benchmark::DoNotOptimize(s.won);
        });
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] = static_cast<double>(states) / (times.firstMs / 1000.0);
    state.counters["search ms"] = times.firstMs;
    state.counters["x line"] = times.firstMs / times.secondMs;
    state.SetLabel(l.level.Name + ", " + std::to_string(l.rules->ScrewCount()) + " screws, " +
                   VerdictName(l.found.verdict));
}

// Playing the winning order through the game, against as many bare frames of the level.
void PlayOfLargestLevel(benchmark::State& state)
{
    Largest& l = Level();
    double seconds = 0.0;
    int frames = 0;
    const auto times = bench::TimeTurnAbout(
        state,
        [&]
        {
            LivePlayer player(l.level, l.content, *l.board, *l.rules);
            const LivePlayResult played = player.Play(l.found.taps);
            seconds = played.seconds;
            frames = static_cast<int>(played.seconds / FrameSeconds + 0.5);
            benchmark::DoNotOptimize(played.won);
        },
        [&]
        {
            // A press held on empty screen keeps the model from its idle turn, as play does.
            GameLevel game(l.level, l.content);
            game.Runtime().GetInput().Queue(platform::InputEvent::PointerDown(0, {4.0f, 4.0f}));
            game.Step(frames);
        });
    state.counters["game s"] = seconds;
    state.counters["play ms"] = times.firstMs;
    state.counters["x bare frames"] = times.firstMs / times.secondMs;
    state.SetLabel(l.level.Name + ", " + std::to_string(frames) + " frames");
}

void MeasureOfLargestLevel(benchmark::State& state)
{
    Largest& l = Level();
    Difficulty d;
    for (auto _ : state)
        d = Measure(*l.rules);
    state.counters["random wins"] = d.playoutWins;
    state.counters["near states"] = d.nearStates;
    state.SetLabel(l.level.Name);
}
} // namespace

BENCHMARK(ReadBoardOfLargestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchOfLargestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayOfLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MeasureOfLargestLevel)->Unit(benchmark::kMillisecond);
