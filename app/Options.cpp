/*
 * Turns the argument list into an Options value in one pass from left to right, then checks the
 * combinations that can only be judged once every flag has been read. A flag that takes a value
 * pulls it in through a helper that also advances the loop's index, so the loop itself sees flags
 * only. The first problem ends the parse: the error gets its message and the caller gets nothing,
 * not a half-filled Options. File and folder names are taken as text here, without looking at the
 * disk.
 */
#include "app/Options.h"

#include <cctype>
#include <cstdlib>

#include <charconv>
#include <filesystem>

namespace app
{

namespace
{
// Succeeds only when the whole text is one number. from_chars stops at the first character it
// cannot use, so "12px" leaves ptr short of end and is refused, although out already holds 12 by
// then. Leading spaces and a plus sign are refused too, and a number too large for T comes back as
// an error in ec.
template <class T> bool ParseNumber(const std::string& text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
bool HasPngName(const std::string& file)
{
    // A name that is nothing but ".png" has an empty extension by the filesystem library's rules,
    // so it is refused like a name without one.
    std::string extension = std::filesystem::path(file).extension().string();
    // Lower case lets "Shot.PNG" pass. The inner cast is needed because tolower is undefined for
    // negative values, which a plain char can hold for bytes beyond ASCII.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png";
}
} // namespace

// The defaults quoted in this text (540x960, 4 samples, 1 second, 60 frames) are written by hand
// and match the initial values in Options, so a change to one needs the same change in the other.
std::string UsageText()
{
    return "usage: boltworks [--headless] [--free-camera] [--no-intro] [--size WxH] [--insets T,R,B,L]\n"
           "                 [--msaa N] [--screenshot FILE.png [--after S]] [--analytics]\n"
           "                 [--data-dir DIR] [--seed N] [--frames N] [--content DIR]\n"
           "                 [--scene NAME | --level FILE] [--script FILE|- | --stream]\n"
           "  --headless      run without a window\n"
           "  --free-camera   fly the camera with the arrow keys or WASD, turn it with the right button\n"
           "  --no-intro      start levels live, without their 3.5 s opening\n"
           "  --size WxH      window size in pixels (default 540x960)\n"
           "  --insets T,R,B,L  pixels kept clear at the top, right, bottom and left edges (a notch,\n"
           "                  a home bar) to try a phone's shape (default: what the display keeps)\n"
           "  --msaa N        samples per pixel for smooth edges: 0 (off), 2, 4, 8 or 16 (default 4)\n"
           "  --screenshot F  draw offscreen and write the frame to the PNG file F, then exit\n"
           "  --after S       take the screenshot after S seconds of game time (default 1)\n"
           "  --analytics     print the game events stored in the data folder and exit\n"
           "  --data-dir DIR  keep stored settings in DIR (default: the user's data folder)\n"
           "  --seed N        seed the random generator (default: from the clock)\n"
           "  --frames N      frames to run when no script is given (default 60)\n"
           "  --content DIR   read the game's content from DIR (default: found automatically)\n"
           "  --scene NAME    start in the scene called NAME\n"
           "  --level FILE    start in the level of FILE\n"
           "  --script FILE   run the JSON Lines commands of FILE ('-' reads standard input)\n"
           "  --stream        run JSON Lines commands from standard input one at a time, as they arrive\n";
}

// The list must not hold the program's name, since the first entry is already read as a flag. An
// empty list gives the defaults. The error is written only on failure and is not cleared on entry,
// so the returned optional is what tells success.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // The value after `arg`; `what` names it in messages. A flag in its place means it was left out.
        const auto value = [&](const char* what, std::string& out)
        {
            // Only two leading dashes mark a flag here, so "-" for standard input and "-5" pass as
            // values and are left to the flag's own check. An empty argument counts as left out.
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
            {
                error = arg + " needs " + what;
                return false;
            }
            // Moves the loop's own index onto the value, so the loop's increment then lands on the
            // next flag. With "--seed 7 --stream", i goes from 0 to 1 here and the loop goes on at
            // 2.
            out = args[++i];
            return true;
        };
        // Works for options whose stored value shows that the flag came before. Flags such as
        // --size, --after and --frames do not go through it: when they are repeated, the last one
        // counts.
        const auto once = [&](bool alreadySet)
        {
            if (alreadySet) error = arg + " is given more than once";
            return !alreadySet;
        };
        std::string text;
        if (arg == "--headless")
            options.headless = true;
        else if (arg == "--free-camera")
            options.freeCamera = true;
        else if (arg == "--no-intro")
            options.noIntro = true;
        else if (arg == "--analytics")
            options.analytics = true;
        else if (arg == "--screenshot")
        {
            // The repeat is tested first, so a second --screenshot is reported as a repeat even
            // when its file name is missing as well.
            if (!once(options.screenshot.has_value()) || !value("a PNG file", text)) return std::nullopt;
            if (!HasPngName(text))
            {
                error =
                    "--screenshot writes PNG images: give a file name ending in .png, got \"" + text + "\"";
                return std::nullopt;
            }
            options.screenshot = text;
        }
        else if (arg == "--after")
        {
            if (!value("a number of seconds", text)) return std::nullopt;
            char* end = nullptr;
            const float seconds = std::strtof(text.c_str(), &end);
            // The end pointer must reach the end of the text, which refuses "1.5s". The lower
            // bound is written as a negated comparison because strtof accepts "nan", and every
            // comparison with NaN is false; "inf" is stopped by the upper bound.
            if (end != text.c_str() + text.size() || !(seconds >= 0.0f) || seconds > 3600.0f)
            {
                error = "--after expects seconds from 0 to 3600, got \"" + text + "\"";
                return std::nullopt;
            }
            options.after = seconds;
        }
        else if (arg == "--size")
        {
            if (!value("a size like 540x960", text)) return std::nullopt;
            // In "540x960" x is 3, so the width is the text before index 3 and the height starts
            // at 4. Only the first x splits: "540x960x2" leaves "960x2" as the height, which
            // ParseNumber refuses.
            const auto x = text.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) ||
                !ParseNumber(text.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192)
            {
                error = "--size expects WIDTHxHEIGHT from 64 to 8192 pixels, got \"" + text + "\"";
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        }
        else if (arg == "--insets")
        {
            if (!value("four pixel counts like 80,0,40,0", text)) return std::nullopt;
            std::array<int, 4> edges{};
            std::size_t start = 0;
            bool ok = true;
            for (std::size_t k = 0; k < edges.size() && ok; ++k)
            {
                const std::size_t comma = text.find(',', start);
                const bool last = k + 1 == edges.size();
                // Each edge but the last must be followed by a comma, and the last must not be. So
                // "80,0,40" fails at the third edge, which has no comma, and "1,2,3,4,5" fails at
                // the fourth, which has one.
                if (last != (comma == std::string::npos))
                    ok = false;
                else
                    ok =
                        ParseNumber(text.substr(start, last ? std::string::npos : comma - start), edges[k]) &&
                        edges[k] >= 0 && edges[k] <= 4096;
                // On the last edge comma is npos and this wraps round to 0, but the loop ends
                // there and start is not read again.
                start = comma + 1;
            }
            if (!ok)
            {
                error =
                    "--insets expects TOP,RIGHT,BOTTOM,LEFT in pixels from 0 to 4096, got \"" + text + "\"";
                return std::nullopt;
            }
            options.insets = edges;
        }
        else if (arg == "--msaa")
        {
            int samples = 0;
            if (!value("a number of samples", text)) return std::nullopt;
            // A count of 1 is refused like any other number outside the list; switching
            // multisampling off is spelled 0.
            if (!ParseNumber(text, samples) ||
                (samples != 0 && samples != 2 && samples != 4 && samples != 8 && samples != 16))
            {
                error = "--msaa expects 0, 2, 4, 8 or 16 samples, got \"" + text + "\"";
                return std::nullopt;
            }
            options.msaa = samples;
        }
        else if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--data-dir")
        {
            if (!once(options.dataDirectory.has_value()) || !value("a folder", text)) return std::nullopt;
            options.dataDirectory = text;
        }
        else if (arg == "--seed")
        {
            std::uint64_t seed = 0;
            if (!once(options.seed.has_value()) || !value("a whole number", text)) return std::nullopt;
            // The type is unsigned and 64 bits wide, so "-1" is refused and the largest seed is
            // 18446744073709551615.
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
            if (!value("a whole number", text)) return std::nullopt;
            if (!ParseNumber(text, frames) || frames < 0)
            {
                error = "--frames expects a whole number of at least 0, got \"" + text + "\"";
                return std::nullopt;
            }
            options.frames = frames;
        }
        else if (arg == "--content")
        {
            if (!once(options.contentDirectory.has_value()) || !value("a folder", text)) return std::nullopt;
            options.contentDirectory = text;
        }
        else if (arg == "--scene" || arg == "--level")
        {
            // One test covers both flags, as each picks where the game starts: it refuses the two
            // together and either of them twice.
            if (options.scene || options.levelFile)
            {
                error = "give one of --scene and --level, once";
                return std::nullopt;
            }
            if (!value(arg == "--scene" ? "a scene name" : "a level file", text)) return std::nullopt;
            if (arg == "--scene")
                options.scene = text;
            else
                options.levelFile = text;
        }
        else if (arg == "--script")
        {
            if (!once(options.script.has_value()) || !value("a file (or '-' for standard input)", text))
                return std::nullopt;
            options.script = text;
        }
        else if (arg == "--stream")
            options.stream = true;
        else
        {
            // A bare word without a flag ends up here too, since no argument is taken by its
            // position.
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // These combinations are checked after the loop because flags may come in any order: "--stream
    // --headless" has to be accepted just as "--headless --stream" is.
    if (options.stream && (options.script || options.screenshot || !options.headless))
    {
        error = "--stream runs headless without --script or --screenshot: give --headless --stream";
        return std::nullopt;
    }
    // The window is played by hand and never reads a script: say so instead of ignoring it.
    if (options.script && !options.headless && !options.screenshot)
    {
        error = "--script drives a run without a window: give --headless, or --screenshot for a picture";
        return std::nullopt;
    }
    return options;
}

} // namespace app
