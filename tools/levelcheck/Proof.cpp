/*
 * Builds one board and one set of rules from the level, then alternates between searching those
 * rules for a winning order of taps and playing that order in the live game. Each tap the game
 * refuses becomes an entry in a set of bans that outlives the single game, so later searches steer
 * round it. Explored states, search time and play wall time add up over the rounds, while the
 * order, turns and game time are those of the latest game. A separate pass puts the same board
 * into words, one line per bolt.
 */
#include "tools/levelcheck/Proof.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "tools/levelcheck/GameBoard.h"
#include "tools/levelcheck/LivePlay.h"
#include "tools/levelcheck/Turns.h"

namespace boltworks::check
{

namespace
{
// Taps the game may refuse, and fresh games, before the answer is unknown.
constexpr int MaxRefusals = 32;
// Counts the fresh games after the first one, so a level is played in at most five games, restart
// 0 to 4.
constexpr int MaxRestarts = 4;

// Keeps the order, and repeats a name as often as its bolt was tapped, since one tap takes one
// screw. The indices are not checked, so they must come from the same model.
std::vector<std::string> Names(const BoardModel& model, const std::vector<int>& taps)
{
    std::vector<std::string> names;
    for (int bolt : taps)
        names.push_back(model.boltNames[static_cast<std::size_t>(bolt)]);
    return names;
}
} // namespace

// Describes the full board before any tap, so a blocker named here may well go during play. Only
// the "never comes free" note looks further, and it comes from the rules.
std::vector<std::string> ExplainBolts(const BoardModel& model, const Rules& rules)
{
    const auto names = [&](const std::vector<int>& pieces)
    {
        std::string out;
        for (int piece : pieces)
            out += (out.empty() ? "" : ", ") + model.PieceName(piece);
        return out;
    };
    const auto pose = [&](int view)
    {
        const View& v = model.views[static_cast<std::size_t>(view)];
        // The casts cut the fraction off towards zero, so a yaw of -37.9 reads as -37.
        return "turned " + std::to_string(static_cast<int>(v.yaw)) + "° across and " +
               std::to_string(static_cast<int>(v.pitch)) + "° up or down";
    };
    std::vector<std::string> lines;
    for (int b = 0; b < model.BoltCount(); ++b)
    {
        const auto u = static_cast<std::size_t>(b);
        std::string line =
            "bolt " + model.boltNames[u] + " (" + std::to_string(model.screws[u].size()) + " screws): " +
            (model.blockers[u].empty() ? "nothing in its way" : "behind " + names(model.blockers[u]));
        const auto& sights = model.sights[u];
        if (sights.empty())
            line += "; no pose shows it";
        else
        {
            // The nearest pose that shows it with the least gone but its blockers (which must go
            // first anyway); poses come nearest first.
            const auto& blockers = model.blockers[u];
            const auto hiding = [&](const BoardModel::Sight& s)
            {
                std::vector<int> o;
                // set_difference needs both lists in ascending order. With blockers {2} and
                // occluders {2, 5} only {5} remains, the piece that has to go for the sake of the
                // view alone.
                std::set_difference(s.occluders.begin(), s.occluders.end(), blockers.begin(), blockers.end(),
                                    std::back_inserter(o));
                return o;
            };
            // min_element returns the first of equal candidates, so among poses hidden by equally
            // few pieces the nearest one wins. The list is not empty in this branch, so the result
            // can be dereferenced.
            const auto first = std::min_element(sights.begin(), sights.end(),
                                                [&](const auto& a, const auto& b)
                                                { return hiding(a).size() < hiding(b).size(); });
            const auto clear =
                std::count_if(sights.begin(), sights.end(), [&](const auto& s) { return hiding(s).empty(); });
            const std::vector<int> gone = hiding(*first);
            line +=
                "; " + std::to_string(clear) + " of " + std::to_string(model.views.size()) +
                " poses show it" + (clear == 0 ? " before something is gone" : "") + ", " +
                (first->view == 0 ? std::string("the start pose") : "nearest " + pose(first->view)) +
                (gone.empty() ? "" : " once " + names(gone) + (gone.size() == 1 ? " is gone" : " are gone"));
        }
        if (const int covered = model.coveredPoses[u]; covered > 0)
            line += "; the interface covers its tap point in " + std::to_string(covered) +
                    (covered == 1 ? " pose that would show it" : " poses that would show it");
        if (!rules.NeverFree()[u].empty()) line += "; never comes free (" + rules.NeverFree()[u] + ")";
        lines.push_back(std::move(line));
    }
    return lines;
}

Proof Prove(const LevelFile& level, const GameContent& content, std::size_t bound,
            const DifficultyOptions* measure, bool explain)
{
    const auto began = std::chrono::steady_clock::now();
    Proof proof;
    GameBoard board(level, content, TurnViews());
    proof.boardSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const Rules rules(board.Model());
    proof.screws = rules.ScrewCount();
    proof.bolts = board.Model().BoltCount();
    proof.concealed = board.Model().concealed;
    proof.openWaitSlots = board.Model().openWaitSlots;
    std::vector<ColorType> colors;
    for (const auto& screws : board.Model().screws)
        for (ColorType c : screws)
            if (std::find(colors.begin(), colors.end(), c) == colors.end()) colors.push_back(c);
    proof.colors = static_cast<int>(colors.size());
    for (const BoxStart& box : board.Model().boxes)
        proof.openBoxes += box.active ? 1 : 0;
    if (explain) proof.boltNotes = ExplainBolts(board.Model(), rules);
    if (measure)
    {
        const auto measureBegan = std::chrono::steady_clock::now();
        proof.difficulty = Measure(rules, *measure);
        proof.measureSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - measureBegan).count();
    }

    // A refused tap is left out in the state where the game refused it, and the search goes on
    // from there while the game waits; when no order goes on from there, a fresh game starts.
    Bans bans;
    std::string refused;
    for (int restart = 0;; ++restart)
    {
        SolveResult found = Solve(rules, bound, &bans);
        proof.states += found.states;
        proof.searchSeconds += found.seconds;
        // Provisional: when the search fails this stays as the line it reached, and when a game is
        // played the taps really made replace it.
        proof.order = Names(board.Model(), found.taps);
        if (found.verdict != Verdict::Winnable)
        {
            proof.verdict = found.verdict;
            proof.reason = found.reason;
            // Left-out taps were refused in one line of play; another might have had them.
            if (found.verdict == Verdict::NotWinnable && !bans.empty())
            {
                proof.verdict = Verdict::Unknown;
                proof.reason =
                    "no order wins without the taps the game refused (" + refused + "); " + found.reason;
            }
            break;
        }
        const auto playBegan = std::chrono::steady_clock::now();
        // The player lives for one round of the outer loop, so each round starts a new game, while
        // within a round the game keeps its state between calls of Play.
        LivePlayer player(level, content, board, rules);
        LivePlayResult played = player.Play(found.taps);
        // Resumes the same game only after a plain refusal; a divergence leaves this loop and is
        // handled below. The count of refusals is kept over all games, so the limit of 32 holds
        // for the whole proof.
        while (!played.won && played.refused && !played.diverged && proof.refusals < MaxRefusals)
        {
            ++proof.refusals;
            const std::vector<int>& tried = found.taps;
            proof.refused.push_back("tap " + std::to_string(played.played.size() + 1) + ": " +
                                    played.problem);
            refused += (refused.empty() ? "" : "; ") + played.problem;
            // failedTap indexes the order last handed to Play, whereas played.played covers the
            // game from its start. The ban has to be built before the next search overwrites
            // found, because tried refers to its taps.
            bans.insert(BanKey(rules, player.Now(), tried[static_cast<std::size_t>(played.failedTap)]));
            found = SolveFrom(rules, player.Now(), bound, &bans);
            proof.states += found.states;
            proof.searchSeconds += found.seconds;
            // played still describes the refused tap here, so the code below goes on to a fresh
            // game unless one of the limits is reached.
            if (found.verdict != Verdict::Winnable) break;
            played = player.Play(found.taps);
        }
        proof.playWallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - playBegan).count();
        proof.turns = played.turns;
        proof.playSeconds = played.seconds;
        proof.order = Names(board.Model(), played.played);
        if (played.won)
        {
            proof.verdict = Verdict::Winnable;
            proof.script = std::move(played.script);
            break;
        }
        // A game that fails without a refusal gives no state and tap to ban, so another round
        // would search with the same bans; the proof ends as unknown instead.
        if (!played.refused || proof.refusals >= MaxRefusals || restart >= MaxRestarts)
        {
            proof.verdict = Verdict::Unknown;
            proof.reason = played.refused
                               ? "the game refused too many taps the rules allowed (" + refused + ")"
                               : "the winning order found did not win in the game: at tap " +
                                     std::to_string(played.played.size() + 1) + ", " + played.problem;
            break;
        }
        // A fresh game, with what was learnt: a tap that went astray is left out where it was
        // made; a state from which no order the game follows goes on is left out altogether.
        if (played.diverged)
        {
            ++proof.refusals;
            proof.refused.push_back("tap " + std::to_string(played.played.size() + 1) + ": " +
                                    played.problem);
            refused += (refused.empty() ? "" : "; ") + played.problem;
            bans.insert(BanKey(rules, player.Now(), found.taps[static_cast<std::size_t>(played.failedTap)]));
        }
        else
            bans.insert(BanKey(rules, player.Now(), AnyTap));
    }
    proof.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return proof;
}

} // namespace boltworks::check
