// levelcheck: tells a level designer whether each level can be won.
//   levelcheck [--order] [--max-states N] LEVEL.json|CONTENT-FOLDER...
// A folder is read as a content folder: every level its index lists. Exit
// codes: 0 every level winnable and fitting together; 1 some level is not
// winnable or its model does not fit together; 2 a bad file or command line.

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/ContentIndex.h"
#include "data/LevelFile.h"
#include "tools/levelcheck/LevelCheck.h"

namespace
{
namespace fs = std::filesystem;

constexpr int ExitWinnable = 0;
constexpr int ExitNotWinnable = 1;
constexpr int ExitBadInput = 2;

constexpr std::string_view Usage =
    "usage: levelcheck [--order] [--max-states N] LEVEL.json|CONTENT-FOLDER...\n"
    "  Checks that each level's model fits together and that a sequence of taps wins it.\n"
    "  A folder is a content folder: every level of its levels/ is checked.\n"
    "  --order         also print a winning order of taps (bolt names)\n"
    "  --max-states N  give up on a level after N board states (default 400000)\n"
    "  Exit codes: 0 all winnable, 1 some level not winnable or not fitting together,\n"
    "  2 a bad file or command line.\n";

struct Options
{
    bool order = false;
    std::size_t maxStates = 400000;
    std::vector<fs::path> paths;
};

int BadInput(const std::string& message)
{
    std::cerr << "boltworks: " << message << '\n';
    return ExitBadInput;
}

// One level's report on stdout; true when it is winnable and fits together.
bool Report(const boltworks::LevelFile& level, const std::string& source, const Options& options)
{
    for (const std::string& warning : boltworks::LevelWarnings(level))
        std::cout << source << ": warning: " << warning << '\n';
    const std::vector<std::string> problems = boltworks::check::GeometryProblems(level);
    const boltworks::check::Solution solution = boltworks::check::Solve(level, options.maxStates);
    std::cout << source << ": " << level.Name << ": ";
    if (solution.Solved)
        std::cout << "winnable in " << solution.Taps.size() << " taps (" << solution.StatesVisited
                  << " states searched)\n";
    else
        std::cout << "not winnable: " << solution.Reason << '\n';
    for (const std::string& problem : problems)
        std::cout << source << ": problem: " << problem << '\n';
    if (options.order && solution.Solved)
    {
        std::cout << source << ": order:";
        for (int bolt : solution.Taps)
            std::cout << ' ' << level.Bolts[static_cast<std::size_t>(bolt)].Name;
        std::cout << '\n';
    }
    return solution.Solved && problems.empty();
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
        {
            std::cout << Usage;
            return ExitWinnable;
        }
        if (arg == "--order")
            options.order = true;
        else if (arg == "--max-states")
        {
            const std::string_view value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), options.maxStates);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
                options.maxStates == 0)
            {
                std::cerr << Usage;
                return BadInput("--max-states needs a whole number above 0");
            }
        }
        else if (arg.starts_with("--"))
        {
            std::cerr << Usage;
            return BadInput("unknown argument \"" + std::string(arg) + "\"");
        }
        else
            options.paths.emplace_back(arg);
    }
    if (options.paths.empty())
    {
        std::cerr << Usage;
        return BadInput("give a level file or a content folder");
    }

    bool badInput = false;
    bool allWinnable = true;
    for (const fs::path& path : options.paths)
    {
        std::error_code ec;
        if (!fs::is_directory(path, ec))
        {
            const auto level = boltworks::LoadLevelFile(path);
            if (!level)
            {
                badInput = true;
                BadInput(level.Error());
                continue;
            }
            allWinnable = Report(level.Value(), path.generic_string(), options) && allWinnable;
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
            const std::string source = index.Value().LevelPath(name).Value().generic_string();
            allWinnable = Report(level.Value(), source, options) && allWinnable;
        }
    }
    if (badInput) return ExitBadInput;
    return allWinnable ? ExitWinnable : ExitNotWinnable;
}
