// palettecheck: are the screw and box colours far enough apart, for every player?
//   palettecheck [--pairs] [COLORS.json]
// Without a file it checks the content folder's colors.json. Exit codes: 0 the palette passes;
// 1 some pair, or some colour and a neutral, are too close; 2 a bad file or command line.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "data/ColorTable.h"
#include "data/ContentIndex.h"
#include "tools/palettecheck/PaletteCheck.h"

namespace
{
constexpr int ExitPasses = 0;
constexpr int ExitTooClose = 1;
constexpr int ExitBadInput = 2;

constexpr std::string_view Usage =
    "usage: palettecheck [--pairs] [COLORS.json]\n"
    "  Checks that the screw and box colours are far enough apart, from each other and from the\n"
    "  game's greys, with normal colour vision and under protanopia, deuteranopia and tritanopia.\n"
    "  Without a file: the content folder's colors.json.\n"
    "  --pairs  also print every pair of screw colours under each vision\n"
    "  Exit codes: 0 passes, 1 some colours too close, 2 a bad file or command line.\n";

int BadInput(const std::string& message)
{
    // Handing back the exit code lets main report an error and leave in one statement.
    std::cerr << "boltworks: " << message << '\n';
    return ExitBadInput;
}
} // namespace

int main(int argc, char** argv)
{
    bool allPairs = false;
    std::filesystem::path file;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        // Arguments are read left to right, so help wins over whatever follows it, but a bad
        // argument before it has already ended the run with code 2.
        if (arg == "--help" || arg == "-h")
        {
            std::cout << Usage;
            return ExitPasses;
        }
        if (arg == "--pairs")
            allPairs = true;
        else if (arg.starts_with("-") || !file.empty())
        {
            // Reached by an unknown option or a second file. Anything starting with a dash counts
            // as an option, so a file named that way has to be given with a path, such as
            // ./-colors.json.
            std::cerr << Usage;
            return BadInput(arg.starts_with("-") ? "unknown argument \"" + std::string(arg) + "\""
                                                 : "give at most one colour table");
        }
        else
            file = arg;
    }
    // The content folder is looked up only when no file was named, so a named file does not depend
    // on finding it.
    if (file.empty()) file = boltworks::FindContentDirectory() / "colors.json";

    const auto table = boltworks::LoadColorTable(file);
    // Value() may be read only once the load is known to have succeeded.
    if (!table) return BadInput(table.Error());
    // The generic form uses forward slashes on Windows too, so the output reads the same on each
    // platform.
    const std::string source = file.generic_string();
    const boltworks::palette::PaletteReport report =
        boltworks::palette::CheckPalette(table.Value(), boltworks::palette::GameNeutrals());
    std::cout << boltworks::palette::FormatReport(report, source, allPairs) << '\n';
    // Each problem line carries the file's path, so it can be understood apart from the report.
    for (const std::string& problem : report.Problems)
        std::cout << source << ": " << problem << '\n';
    if (report.Problems.empty())
    {
        std::cout << source << ": the palette passes\n";
        return ExitPasses;
    }
    // Reads "1 colour difference is too small" or "3 colour differences are too small".
    std::cout << source << ": " << report.Problems.size() << " colour difference"
              << (report.Problems.size() == 1 ? " is" : "s are") << " too small\n";
    return ExitTooClose;
}
