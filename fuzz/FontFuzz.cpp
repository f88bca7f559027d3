// The font reader: any bytes as the font file ($BOLTWORKS_FONT), opened the way the game opens
// it and, when it opens, drawn with: plain and accented text, a character it lacks, malformed
// UTF-8, several lines in each alignment, regular and bold, at a small and a large size.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/ui/Fonts.h"

namespace
{
// Every line the font reader logs is one clean line of its own that starts with "boltworks: ".
void CheckLog(const std::string& log, std::string_view source)
{
    fuzz::Check(log.empty() || log.back() == '\n', "a log line without its end", log);
    for (std::size_t begin = 0; begin < log.size();)
    {
        const std::size_t end = log.find('\n', begin);
        const std::string_view line = std::string_view(log).substr(begin, end - begin);
        fuzz::Check(line.starts_with("boltworks: "), "a log line that is not the game's", log);
        fuzz::CheckMessage(line.substr(11), source);
        begin = end + 1;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = (fuzz::ScratchFolder() / "fuzz.ttf").string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::ostringstream log;
    {
        platform::Fonts fonts(path, &log);
        if (fonts.Available())
        {
            static const std::string texts[] = {
                "Level 12: 3 bolts",
                "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65, na\xC3\xAFve \xC3\x85ngstr\xC3\xB6m",
                "Gear \xF4\x8F\xBF\xBD missing \xEE\x80\x80",
                "bad \xC0\xAF \xED\xA0\x80 \xFF cut \xE2\x82",
                "Move\nthe bolts\r\n\nagain",
            };
            for (const int pixelSize : {12, 40})
                for (const std::string& text : texts)
                    for (const platform::TextAlign align :
                         {platform::TextAlign::Left, platform::TextAlign::Center, platform::TextAlign::Right})
                        for (const bool bold : {false, true})
                        {
                            // The wide strings once each: every alignment of one line is the same.
                            if (align != platform::TextAlign::Left && text.find('\n') == std::string::npos)
                                continue;
                            const platform::ImagePtr image = fonts.Render(text, pixelSize, align, bold);
                            if (!image) continue;
                            fuzz::Check(image->width > 0 && image->height > 0 && image->width <= 16384 &&
                                            image->height <= 16384,
                                        "a text image of no size or beyond its limit");
                            fuzz::Check(image->rgba.size() == std::size_t(image->width) * image->height * 4,
                                        "a text image whose pixels are not its size");
                        }
        }
    }
    CheckLog(log.str(), path);
    return 0;
}
