#include "app/Options.h"

#include <charconv>

namespace app
{

namespace
{
template <class T> bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

std::string UsageText()
{
    return "usage: boltworks [--headless] [--data-dir DIR] [--seed N] [--frames N]\n"
           "  --headless      run without a window\n"
           "  --data-dir DIR  keep stored settings in DIR (default: the user's data folder)\n"
           "  --seed N        seed the random generator (default: from the clock)\n"
           "  --frames N      frames to run headless (default 60)\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--data-dir")
        {
            if (!value(text))
                return std::nullopt;
            if (text.empty())
            {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            options.dataDirectory = text;
        }
        else if (arg == "--seed")
        {
            std::uint64_t seed = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, seed))
            {
                error = "--seed expects a whole number, got \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = seed;
        }
        else if (arg == "--frames")
        {
            int frames = 0;
            if (!value(text))
                return std::nullopt;
            if (!ParseNumber(text, frames) || frames < 0)
            {
                error = "--frames expects a whole number of at least 0, got \"" + text + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        }
        else
        {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace app
