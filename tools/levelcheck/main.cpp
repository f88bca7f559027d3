// levelcheck: tells a level designer whether each level can be won, writes the headless script
// that wins it, and measures how hard it is.
//   levelcheck solve LEVEL.json [--script OUT.jsonl] [--bound N]
//   levelcheck table CONTENT-FOLDER [--bound N] [--playouts N]
//   levelcheck [--order] [--bound N] LEVEL.json|CONTENT-FOLDER...

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ContentIndex.h"
#include "data/LevelFile.h"
#include "platform/base/FileRead.h"
#include "scenes/GameContent.h"
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/Proof.h"
#include "tools/levelcheck/ProofCache.h"

namespace
{
namespace fs = std::filesystem;
using boltworks::check::Difficulty;
using boltworks::check::Proof;
using boltworks::check::Verdict;

// Where several outcomes meet in one run, Check ranks them bad input, then not winnable, then
// unknown, so the size of a number says nothing of its weight.
constexpr int ExitWinnable = 0;
constexpr int ExitNotWinnable = 1;
constexpr int ExitBadInput = 2;
constexpr int ExitUnknown = 3;

constexpr std::string_view Usage =
    "usage: levelcheck solve LEVEL.json [--script OUT.jsonl] [--bound N] [--explain]\n"
    "       levelcheck table CONTENT-FOLDER [--bound N] [--playouts N]\n"
    "       levelcheck [--order] [--bound N] LEVEL.json|CONTENT-FOLDER...\n"
    "  solve: plays the level by the game's own rules and physics and answers winnable (with a\n"
    "    winning order), not winnable (with the deepest line of play) or unknown (the bound ran\n"
    "    out first); --script writes a headless script that wins when replayed with\n"
    "    boltworks --headless --level LEVEL.json --seed 1 --script OUT.jsonl\n"
    "    --explain also says of every bolt what stands in its way and which poses show it\n"
    "  table: the difficulty table of every level of a content folder (Markdown)\n"
    "  without either: checks each level (a folder: every level of its levels/) fits together\n"
    "    and can be won, then prints a folder's difficulty table; --order prints winning orders\n"
    "  --bound N       explore at most N board states per search (default 2000000)\n"
    "  --playouts N    random playouts per level for the difficulty figures (default 1000)\n"
    "  --content DIR   the content folder the game's colours and sounds come from\n"
    "  --cache FILE    keep proofs in FILE, by the level's and this program's hash\n"
    "  Exit codes: 0 winnable (all of them), 1 not winnable (some), 3 unknown (some, none not\n"
    "  winnable), 2 a bad file or command line.\n";

// Check holds when the first argument is neither "solve" nor "table". The mode also decides which
// flags main accepts.
enum class Mode
{
    Check,
    Solve,
    Table,
};

// Filled by main before the Prover is built. The Prover keeps a reference to it, so it has to
// outlive the Prover.
struct Options
{
    Mode mode = Mode::Check;
    bool order = false;
    bool explain = false;
    std::size_t bound = boltworks::check::DefaultBound;
    // The command line sets only the number of playouts here; the other settings keep their
    // defaults.
    boltworks::check::DifficultyOptions measure;
    std::optional<fs::path> script;
    std::optional<fs::path> content;
    std::optional<fs::path> cache;
    std::vector<fs::path> paths;
};

// Returns the exit code so that a caller can print and leave in one statement. Check drops the
// result and sets its own flag instead, because it goes on to the next path.
int BadInput(const std::string& message)
{
    std::cerr << "boltworks: " << message << '\n';
    return ExitBadInput;
}

std::string Fixed(double v, int digits)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << v;
    return out.str();
}

std::string Seconds(double s)
{
    if (s < 0.1) return Fixed(s * 1000.0, 2) + " ms";
    return Fixed(s, s < 10 ? 2 : 1) + " s";
}

// A search with no measured time gives 0 rather than a division by zero; 1234 states in 0.01 s
// give 123400.
long long PerSecond(const Proof& proof)
{
    return proof.searchSeconds > 0
               ? static_cast<long long>(static_cast<double>(proof.states) / proof.searchSeconds)
               : 0;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

// "winnable in 60 taps and 3 turns (1234 states searched in 0.01 s, 123456 states/s; 2.10 s in all)".
std::string Describe(const Proof& proof, bool cached)
{
    std::string searched =
        std::to_string(proof.states) + " states searched in " + Seconds(proof.searchSeconds);
    if (proof.searchSeconds > 0) searched += ", " + std::to_string(PerSecond(proof)) + " states/s";
    // The measuring time appears only when the proof carries difficulty figures. For a cached
    // proof the times are those held in the kept proof, not what this run took.
    searched += "; " + Seconds(proof.seconds) + " in all: the board read from the game in " +
                Seconds(proof.boardSeconds) + ", the order played in " + Seconds(proof.playWallSeconds) +
                (proof.difficulty ? ", measured in " + Seconds(proof.measureSeconds) : "") +
                (cached ? "; kept from an earlier run" : "");
    std::string out;
    switch (proof.verdict)
    {
    case Verdict::Winnable:
        out = "winnable in " + std::to_string(proof.order.size()) + " taps and " +
              std::to_string(proof.turns) + (proof.turns == 1 ? " turn (" : " turns (") + searched + ")";
        break;
    case Verdict::NotWinnable:
        out = "not winnable: " + proof.reason + " (" + searched + ", every reachable state)";
        break;
    case Verdict::Unknown:
        out = "unknown: " + proof.reason + " (" + searched + ")";
        break;
    }
    if (proof.concealed) out += "; concealed screws are counted by their authored colours";
    return out;
}

// The switch has no default, so a compiler can point out a verdict added later; Unknown leaves it
// for the return at the end.
int ExitFor(Verdict verdict)
{
    switch (verdict)
    {
    case Verdict::Winnable:
        return ExitWinnable;
    case Verdict::NotWinnable:
        return ExitNotWinnable;
    case Verdict::Unknown:
        break;
    }
    return ExitUnknown;
}

// Proves a level, or takes the proof an earlier run kept.
class Prover
{
public:
    // Keeps references only: the options and the content must live as long as the Prover, which
    // main ensures by declaring them first.
    Prover(const Options& options, const boltworks::GameContent& content)
        : options_(options), content_(content)
    {
        if (options.cache) cache_.emplace(*options.cache);
    }

    // Looks in the cache first and searches only on a miss. `measure` asks for the difficulty
    // figures as well, and `cached` is set on both ways out, so the caller need not rely on its
    // earlier value.
    Proof Prove(const boltworks::LevelFile& level, const fs::path& file, bool measure, bool& cached)
    {
        const auto* wanted = measure ? &options_.measure : nullptr;
        std::string key;
        if (cache_)
            if (const auto text = platform::ReadFile(file); text)
            {
                // The key is made from the file's text, the bound and the wanted measurements, so
                // a change to one of these is looked up anew. If the file cannot be read the key
                // stays empty, which turns off both the lookup and the store below.
                key = boltworks::check::ProofCache::Key(text.Value(), options_.bound, wanted);
                // With --explain the kept proof is passed over and the level is searched afresh,
                // though the result is still stored under the key.
                if (const auto kept = key.empty() || options_.explain ? std::nullopt : cache_->Find(key))
                {
                    cached = true;
                    return *kept;
                }
            }
        cached = false;
        Proof proof = boltworks::check::Prove(level, content_, options_.bound, wanted, options_.explain);
        std::string error;
        // A key is only ever made when there is a cache, so the test for an empty key also guards
        // the use of cache_. A failed store costs a warning and no more: the proof itself is still
        // returned.
        if (!key.empty() && !cache_->Store(key, proof, error))
            std::cerr << "boltworks: warning: " << error << '\n';
        return proof;
    }

private:
    const Options& options_;
    const boltworks::GameContent& content_;
    std::optional<boltworks::check::ProofCache> cache_;
};

// Reports one level in full and returns the exit code. It asks for no difficulty figures, since
// only the table shows them.
int Solve(const Options& options, Prover& prover)
{
    if (options.paths.size() != 1)
    {
        std::cerr << Usage;
        return BadInput("solve takes one level file");
    }
    const fs::path& path = options.paths.front();
    const auto level = boltworks::LoadLevelFile(path);
    if (!level) return BadInput(level.Error());
    bool cached = false;
    const Proof proof = prover.Prove(level.Value(), path, false, cached);
    const std::string source = path.generic_string();
    std::cout << source << ": " << level.Value().Name << ": " << Describe(proof, cached) << '\n';
    for (const std::string& refused : proof.refused)
        std::cout << source << ": the game refused " << refused << "; searched again without it\n";
    // These lines inform only: the exit code here follows the proof's verdict, whereas Report
    // counts a level with such problems as not winnable.
    for (const std::string& problem : boltworks::check::GeometryProblems(level.Value()))
        std::cout << source << ": problem: " << problem << '\n';
    for (const std::string& bolt : proof.boltNotes)
        std::cout << source << ": " << bolt << '\n';
    std::cout << source << ": " << (proof.verdict == Verdict::Winnable ? "order: " : "deepest line: ")
              << Joined(proof.order) << '\n';
    // Without a win there is no script to write, and a file already at that path is left as it
    // was, because it is opened, and so emptied, only in here.
    if (options.script && proof.verdict == Verdict::Winnable)
    {
        std::ofstream out(*options.script, std::ios::trunc);
        for (const std::string& line : proof.script)
            out << line << '\n';
        // Closing flushes the buffer, so a write that fails only at that point still shows in the
        // stream's state. The test after it also catches a file that could not be opened.
        out.close();
        if (!out) return BadInput(options.script->generic_string() + ": cannot be written");
        std::cout << source << ": script: " << options.script->generic_string() << " (" << proof.script.size()
                  << " commands, " << Seconds(proof.playSeconds) << " of play)\n";
    }
    return ExitFor(proof.verdict);
}

// The IsHard flags of the authored level list (content/levels.json), by scene name, when it is there.
std::map<std::string, bool> AuthoredHard(const fs::path& folder)
{
    // A list that is absent or unreadable as JSON gives an empty map, which PrintTable takes as
    // the sign to leave out its "list" column.
    std::map<std::string, bool> hard;
    const auto text = platform::ReadFile(folder / "levels.json");
    if (!text) return hard;
    // The last argument turns exceptions off: broken text gives a discarded value, which is
    // neither object nor array and so ends at the is_array test.
    const nlohmann::json list = nlohmann::json::parse(text.Value(), nullptr, false);
    // Takes both shapes of list: an object with the entries under "levels", or the bare array
    // itself.
    const nlohmann::json* levels = list.is_object() && list.contains("levels") ? &list["levels"] : &list;
    if (!levels->is_array()) return hard;
    for (const nlohmann::json& entry : *levels)
    {
        if (!entry.is_object()) continue;
        // Entries may use either pair of names, "scene" and "hard" or "SceneName" and "IsHard";
        // the short name wins when both are there. An entry without a name in text form is
        // skipped.
        const auto name =
            entry.contains("scene") ? entry["scene"] : entry.value("SceneName", nlohmann::json());
        if (!name.is_string()) continue;
        const auto flag =
            entry.contains("hard") ? entry["hard"] : entry.value("IsHard", nlohmann::json(false));
        // A flag that is not a boolean counts as not hard, and when a name comes twice the later
        // entry stands.
        hard[name.get<std::string>()] = flag.is_boolean() && flag.get<bool>();
    }
    return hard;
}

// The name is the level's own Name, and PrintTable looks up the authored flag by it.
struct Row
{
    std::string name;
    Proof proof;
};

// Prints a Markdown table, its legend, and then the levels whose authored flag disagrees with the
// measured one. The "list" column depends on `authored` in the header, in the line beneath it and
// in both kinds of row; a column added or removed has to change in all of them.
void PrintTable(const std::vector<Row>& rows, const std::map<std::string, bool>& authored)
{
    std::cout
        << "| level | screws | bolts | colours | boxes | wait slots | verdict | states | search | states/s "
           "| proof | turns | random wins | risk per tap | least wait slots | dead ends near start | hard? |"
        << (authored.empty() ? "" : " list |") << '\n';
    std::cout << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
              << (authored.empty() ? "" : "---|") << '\n';
    // Gathered while the rows print and shown after the legend, as a line of text between rows
    // would break the Markdown table.
    std::vector<std::string> mismatches;
    for (const Row& row : rows)
    {
        const Proof& p = row.proof;
        std::cout << "| " << row.name << " | " << p.screws << " | " << p.bolts << " | " << p.colors << " | "
                  << p.openBoxes << " | " << p.openWaitSlots << " | "
                  << boltworks::check::VerdictName(p.verdict) << " | " << p.states << " | "
                  << Seconds(p.searchSeconds) << " | " << PerSecond(p) << " | " << Seconds(p.seconds) << " | "
                  << p.turns << " | ";
        // A row without figures takes the else branch, which fills the five difficulty columns
        // with dashes to keep the row's width.
        if (const auto& d = p.difficulty)
        {
            // Wins and risk are shares from 0 to 1, printed as percentages: a risk of 0.0125 reads
            // "1.25 %". A least number of wait slots of 0 prints as a dash, and one not known to
            // be exact is shown as an upper limit, so 3 reads "≤3".
            std::cout << Fixed(100.0 * d->playoutWins, 1) << " % | " << Fixed(100.0 * d->tapRisk, 2)
                      << " % | "
                      << (d->minWaitSlots == 0
                              ? std::string("-")
                              : (d->minWaitSlotsExact ? "" : "≤") + std::to_string(d->minWaitSlots))
                      << " | " << d->deadEnds << " of " << d->nearStates
                      << (d->undecided ? " (" + std::to_string(d->undecided) + " undecided)" : "") << " | "
                      << (d->hard ? "hard" : "-") << " |";
            if (!authored.empty())
            {
                // A level missing from the list reads "not listed" and raises no mismatch, since
                // there is no flag to compare with.
                const auto it = authored.find(row.name);
                std::cout << ' ' << (it == authored.end() ? "not listed" : it->second ? "hard" : "-") << " |";
                if (it != authored.end() && it->second != d->hard)
                    mismatches.push_back(row.name + " is " + (it->second ? "" : "not ") +
                                         "marked hard in levels.json, the figures say " +
                                         (d->hard ? "hard" : "not hard"));
            }
        }
        else
            std::cout << "- | - | - | - | - |" << (authored.empty() ? "" : " - |");
        std::cout << '\n';
    }
    // Read from the first row, as one playouts setting serves the whole run. The empty test must
    // come first, because front() on an empty vector is undefined.
    const int playouts =
        rows.empty() || !rows.front().proof.difficulty ? 0 : rows.front().proof.difficulty->playouts;
    // The limits for "hard" are printed from the constants, so this legend follows when they
    // change.
    std::cout
        << "\nrandom wins: share of " << playouts
        << " random playouts (any tappable bolt at random) that win; risk per tap: share of their taps that "
           "lose; least wait slots: the fewest open wait slots some order still wins with; dead ends: "
           "states within 3 taps of the start from which no win is left; hard: risk per tap of at least "
        << Fixed(100.0 * boltworks::check::HardTapRisk, 0) << " %, or a win needs all but "
        << boltworks::check::HardSpareWaitSlots << " of the open wait slots\n";
    for (const std::string& m : mismatches)
        std::cout << "mismatch: " << m << '\n';
}

// One level's report for the check; its verdict, or not winnable when it does not fit together.
Verdict Report(const boltworks::LevelFile& level, const fs::path& file, bool measure, const Options& options,
               Prover& prover, std::vector<Row>& rows)
{
    // Problems of geometry do not stop the proof: the level is still searched, and only the
    // verdict returned is overruled.
    const std::string source = file.generic_string();
    const std::vector<std::string> problems = boltworks::check::GeometryProblems(level);
    bool cached = false;
    Proof proof = prover.Prove(level, file, measure, cached);
    // Taken before the proof is moved into `rows`, since both returns below still need it.
    const Verdict verdict = problems.empty() ? proof.verdict : Verdict::NotWinnable;
    // Table mode keeps the row and prints nothing for the level here; its figures come out
    // together in PrintTable.
    if (options.mode == Mode::Table)
    {
        rows.push_back({level.Name, std::move(proof)});
        return verdict;
    }
    for (const std::string& warning : boltworks::LevelWarnings(level))
        std::cout << source << ": warning: " << warning << '\n';
    std::cout << source << ": " << level.Name << ": " << Describe(proof, cached) << '\n';
    for (const std::string& refused : proof.refused)
        std::cout << source << ": the game refused " << refused << "; searched again without it\n";
    for (const std::string& problem : problems)
        std::cout << source << ": problem: " << problem << '\n';
    if (options.order && proof.verdict == Verdict::Winnable)
        std::cout << source << ": order: " << Joined(proof.order) << '\n';
    // The move has to stay behind the last line that reads `proof`.
    rows.push_back({level.Name, std::move(proof)});
    return verdict;
}

// Works through every path even after a bad one, so that one run reports all the trouble, and
// settles the exit code only at the end. Levels found through a folder are measured for the table;
// single files are not.
int Check(const Options& options, Prover& prover)
{
    if (options.paths.empty() || (options.mode == Mode::Table && options.paths.size() != 1))
    {
        std::cerr << Usage;
        return BadInput(options.mode == Mode::Table ? "table takes one content folder"
                                                    : "give a level file or a content folder");
    }
    bool badInput = false, notWinnable = false, unknown = false;
    std::vector<Row> rows;
    std::map<std::string, bool> authored;
    // The flags only ever go from false to true, so a later winnable level cannot hide an earlier
    // failure.
    const auto count = [&](Verdict v)
    {
        notWinnable = notWinnable || v == Verdict::NotWinnable;
        unknown = unknown || v == Verdict::Unknown;
    };
    bool anyFolder = false;
    for (const fs::path& path : options.paths)
    {
        std::error_code ec;
        // With an error code this call does not throw: a path that does not exist counts as no
        // folder and, outside table mode, goes on to LoadLevelFile, whose error is reported.
        if (!fs::is_directory(path, ec))
        {
            if (options.mode == Mode::Table)
            {
                badInput = true;
                BadInput(path.generic_string() + ": not a content folder");
                continue;
            }
            const auto level = boltworks::LoadLevelFile(path);
            if (!level)
            {
                badInput = true;
                BadInput(level.Error());
                continue;
            }
            count(Report(level.Value(), path, false, options, prover, rows));
            continue;
        }
        if (!fs::is_directory(path / "levels", ec))
        {
            badInput = true;
            BadInput(path.generic_string() + ": not a content folder (expected a levels/ folder in it)");
            continue;
        }
        const auto index = boltworks::ContentIndex::Scan(path);
        if (!index)
        {
            badInput = true;
            BadInput(index.Error());
            continue;
        }
        anyFolder = true;
        // With several folders the flags share one map, so a later folder replaces the flag of a
        // level with the same name.
        for (const auto& [name, hard] : AuthoredHard(path))
            authored[name] = hard;
        // A problem of the index makes the run end as bad input, but the levels that do load are
        // still checked.
        for (const std::string& problem : index.Value().Problems())
        {
            badInput = true;
            BadInput(problem);
        }
        for (const std::string& name : index.Value().SceneNames())
        {
            const auto level = index.Value().LoadLevel(name);
            if (!level)
            {
                badInput = true;
                BadInput(level.Error());
                continue;
            }
            // LevelPath is used without a test because LoadLevel has just succeeded for the same
            // name.
            count(Report(level.Value(), index.Value().LevelPath(name).Value(), true, options, prover, rows));
        }
    }
    if (anyFolder)
    {
        if (options.mode != Mode::Table) std::cout << '\n';
        std::vector<Row> measured;
        // Leaves out the rows of single files given beside a folder, which carry no figures.
        for (Row& row : rows)
            if (row.proof.difficulty) measured.push_back(row);
        PrintTable(measured, authored);
    }
    // The order of these tests is the ranking: one unreadable file and one lost level give 2, a
    // lost and an undecided level give 1.
    if (badInput) return ExitBadInput;
    if (notWinnable) return ExitNotWinnable;
    return unknown ? ExitUnknown : ExitWinnable;
}

// Accepts a whole number above 0 and nothing around it. "12x" fails because parsing stops before
// the end, "-1" because an unsigned number takes no sign, and one too large by the error code.
// `out` may already be changed when the answer is false, so callers must stop then.
bool ReadCount(std::string_view value, std::size_t& out)
{
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    return !value.empty() && ec == std::errc() && end == value.data() + value.size() && out > 0;
}
} // namespace

// Reads the whole command line before anything is loaded, so a mistyped flag fails at once. The
// game content is then loaded a single time for all levels.
int main(int argc, char** argv)
{
    Options options;
    int first = 1;
    // The command word counts only as the first argument; anywhere later "solve" or "table" is
    // taken as a path.
    if (argc > 1 && std::string_view(argv[1]) == "solve")
        options.mode = Mode::Solve, first = 2;
    else if (argc > 1 && std::string_view(argv[1]) == "table")
        options.mode = Mode::Table, first = 2;
    for (int i = first; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves `i` past it, so the loop does not read it again as a
        // flag or path. A missing or empty value gives nullopt and leaves `i` alone.
        const auto value = [&]() -> std::optional<std::string_view>
        {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        // Prints the usage first so that the message, the part that matters, ends up last on the
        // screen.
        const auto fail = [&](const std::string& message)
        {
            std::cerr << Usage;
            return BadInput(message);
        };
        if (arg == "--help" || arg == "-h")
        {
            std::cout << Usage;
            return ExitWinnable;
        }
        // A flag that does not fit the mode fails its test here and falls through to the unknown
        // argument error, as "table" with --order does.
        if (arg == "--order" && options.mode == Mode::Check)
            options.order = true;
        else if (arg == "--explain" && options.mode == Mode::Solve)
            options.explain = true;
        else if (arg == "--bound" || arg == "--max-states")
        {
            const auto v = value();
            if (!v || !ReadCount(*v, options.bound))
                return fail(std::string(arg) + " needs a whole number above 0");
        }
        else if (arg == "--playouts" && options.mode != Mode::Solve)
        {
            std::size_t n = 0;
            const auto v = value();
            // The upper limit also keeps the value within an int for the cast below.
            if (!v || !ReadCount(*v, n) || n > 1000000)
                return fail("--playouts needs a whole number from 1 to 1000000");
            options.measure.playouts = static_cast<int>(n);
        }
        else if (arg == "--script" && options.mode == Mode::Solve)
        {
            const auto v = value();
            if (!v) return fail("--script needs a file name");
            options.script = fs::path(*v);
        }
        else if (arg == "--content" || arg == "--cache")
        {
            const auto v = value();
            if (!v)
                return fail(std::string(arg) + " needs a " + (arg == "--content" ? "folder" : "file name"));
            (arg == "--content" ? options.content : options.cache) = fs::path(*v);
        }
        else if (arg.starts_with("--"))
            return fail("unknown argument \"" + std::string(arg) + "\"");
        else
            options.paths.emplace_back(arg);
    }

    // Without --content an empty path goes in, which leaves the choice of folder to
    // FindContentDirectory.
    const fs::path contentDirectory = boltworks::FindContentDirectory(options.content.value_or(fs::path()));
    auto content = boltworks::LoadGameContent(contentDirectory);
    if (!content) return BadInput(content.Error());
    Prover prover(options, content.Value());
    return options.mode == Mode::Solve ? Solve(options, prover) : Check(options, prover);
}
