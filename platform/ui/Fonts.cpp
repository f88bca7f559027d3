#include "platform/ui/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "platform/ui/FontFile.h"

namespace platform
{

struct Fonts::Handle
{
    std::unique_ptr<FontFile> font;
};

namespace
{
// Larger glyphs than this are a bug upstream (a runaway scale), not a request.
constexpr int MaxPixelSize = 1024;
// A text image wider or taller than this is refused rather than allocated.
constexpr int MaxImageSide = 16384;
// Nor one of more pixels than this in all (16 MiB of RGBA; a screenful of text is under 3 million).
constexpr long long MaxImagePixels = 4LL << 20;
constexpr char32_t Replacement = 0xFFFD;

/// The next code point of `text` from `at`, moving `at` past it. Malformed sequences (stray
/// continuation bytes, overlong forms, surrogates, values past U+10FFFF, a sequence cut short)
/// give U+FFFD, one for each maximal invalid prefix; nothing past the end is read.
char32_t NextCodePoint(const std::string& text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t value = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    else
        return Replacement;
    for (int k = 1; k < length; ++k)
    {
        if (at >= text.size()) return Replacement;
        const unsigned char next = byte(at);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return Replacement;
        value = value << 6 | (next & 0x3F);
        ++at;
    }
    return value;
}

struct PlacedGlyph
{
    int glyph = 0;
    float x = 0; // the pen's position, from the line's origin
};

struct Line
{
    std::vector<PlacedGlyph> glyphs;
    int left = 0;  // the leftmost pixel it covers (ink or pen), from its origin
    int right = 0; // one past the rightmost
};

/// How the font draws at one size: scale, line metrics in whole pixels, and the bold's thickening.
struct Metrics
{
    int pixelSize = 0;
    float scale = 0;
    int ascent = 0;      // the baseline of the first line, from the image's top
    int lineHeight = 0;  // ascent to descent
    int lineStep = 0;    // baseline to baseline
    float thicken = 0;   // pixels each glyph's strokes grow by to the right when bold
    int thickenRoom = 0; // whole pixels kept for it right of the outline
};

Metrics MeasureFace(const stbtt_fontinfo& info, int pixelSize, bool bold)
{
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    Metrics m;
    m.pixelSize = pixelSize;
    m.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    m.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * m.scale));
    m.lineHeight = std::max(1, static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * m.scale)));
    m.lineStep =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * m.scale)));
    // A tenth of the em: as heavy as a bold face's stems, and the advances stay the regular's,
    // so a bold label is as wide as a regular one (layouts are sized for that).
    m.thicken = bold ? std::max(1.0f, static_cast<float>(pixelSize) / 10.0f) : 0.0f;
    m.thickenRoom = static_cast<int>(std::ceil(m.thicken));
    return m;
}

struct GlyphBox
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // from the pen's whole pixel and the baseline
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

GlyphBox BoxOf(const FontFile& font, const Metrics& m, const PlacedGlyph& g)
{
    if (!font.Drawable(g.glyph)) return {};
    const stbtt_fontinfo& info = font.Info();
    GlyphBox box;
    const float shift = g.x - std::floor(g.x);
    stbtt_GetGlyphBitmapBoxSubpixel(&info, g.glyph, m.scale, m.scale, shift, 0, &box.x0, &box.y0, &box.x1,
                                    &box.y1);
    if (box.Empty()) return {};
    box.x1 += m.thickenRoom;
    // A glyph far larger than its em square comes from a damaged outline (or glyph box): drawn
    // as nothing, rather than rasterised and thickened at thousands of pixels a side.
    const int limit = 8 * std::max(m.pixelSize, 8);
    if (box.x1 - box.x0 > limit || box.y1 - box.y0 > limit) return {};
    return box;
}

/// Lays one line out: glyphs (the face's .notdef where it has none) with kerning, pen at
/// fractions of a pixel, and the line's extent over ink and pen alike.
Line LayOut(const FontFile& font, const Metrics& m, const std::string& text, std::size_t begin,
            std::size_t end)
{
    const stbtt_fontinfo& info = font.Info();
    Line line;
    float pen = 0;
    int previous = -1;
    for (std::size_t at = begin; at < end;)
    {
        const char32_t code = NextCodePoint(text, at);
        if (code == '\r' && at == end) break; // a line ended by "\r\n"
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        // A character map may name glyphs the font does not have: drawn as its .notdef.
        if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;
        if (previous >= 0)
            pen += m.scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, glyph));
        line.glyphs.push_back({glyph, pen});
        const GlyphBox box = BoxOf(font, m, line.glyphs.back());
        if (!box.Empty())
        {
            const int whole = static_cast<int>(std::floor(pen));
            line.left = std::min(line.left, whole + box.x0);
            line.right = std::max(line.right, whole + box.x1);
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += m.scale * static_cast<float>(advance);
        previous = glyph;
    }
    line.right = std::max(line.right, static_cast<int>(std::ceil(pen - 0.01f)));
    return line;
}

/// Bold: widens every stroke of the coverage `pixels` (w × h, the outline drawn in its left
/// part) to the right by `by` pixels, the last fraction of a pixel blended, in place.
void Thicken(std::vector<std::uint8_t>& pixels, int w, int h, float by)
{
    const int whole = static_cast<int>(by);
    const float part = by - static_cast<float>(whole);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y)
    {
        std::uint8_t* p = pixels.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
        {
            std::uint8_t most = 0;
            for (int k = 0; k <= whole && k <= x; ++k)
                most = std::max(most, p[x - k]);
            if (part > 0 && x > whole)
                most = std::max(most, static_cast<std::uint8_t>(std::lround(part * p[x - whole - 1])));
            row[static_cast<std::size_t>(x)] = most;
        }
        std::copy(row.begin(), row.end(), p);
    }
}
} // namespace

std::filesystem::path Fonts::DefaultPath()
{
    if (const char* env = std::getenv("BOLTWORKS_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Fonts::Fonts(std::filesystem::path path, std::ostream* log)
    : path_(std::move(path)), log_(log ? log : &std::cerr)
{
}

Fonts::~Fonts() = default;

bool Fonts::Available()
{
    if (tried_) return handle_ != nullptr;
    tried_ = true;
    std::string error;
    auto font = FontFile::Open(path_, error);
    if (!font)
    {
        *log_ << "boltworks: " << path_.string() << ": " << error
              << "; text labels draw nothing (install fonts-dejavu-core or set BOLTWORKS_FONT to a .ttf "
                 "file)\n";
        return false;
    }
    handle_ = std::make_unique<Handle>();
    handle_->font = std::move(font);
    return true;
}

ImagePtr Fonts::Render(const std::string& text, int pixelSize, TextAlign align, bool bold)
{
    if (text.empty() || pixelSize <= 0 || !Available()) return nullptr;
    pixelSize = std::min(pixelSize, MaxPixelSize);
    const FontFile& font = *handle_->font;
    const stbtt_fontinfo& info = font.Info();
    const Metrics m = MeasureFace(info, pixelSize, bold);

    std::vector<Line> lines;
    for (std::size_t begin = 0;;)
    {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(LayOut(font, m, text, begin, end));
        if (end == text.size()) break;
        begin = end + 1;
    }
    int width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.right - line.left);
    const long long height =
        static_cast<long long>(lines.size() - 1) * m.lineStep + static_cast<long long>(m.lineHeight);
    if (width == 0) return nullptr; // empty lines only: nothing to draw
    if (width > MaxImageSide || height > MaxImageSide || width * height > MaxImagePixels)
    {
        // The text as the message shows it: on one line, whatever it holds.
        std::string shown = text.substr(0, 40);
        std::replace_if(
            shown.begin(), shown.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
        if (!renderFailureReported_)
            *log_ << "boltworks: " << path_.string() << ": text \"" << shown << "\" at " << pixelSize
                  << " px would be larger than " << MaxImageSide << " pixels a side or "
                  << (MaxImagePixels >> 20) << " million in all; it is not drawn\n";
        renderFailureReported_ = true;
        return nullptr;
    }

    const int h = static_cast<int>(height);
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * h);
    std::vector<std::uint8_t> glyphPixels;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const Line& line = lines[i];
        const int lineWidth = line.right - line.left;
        const int originX = (align == TextAlign::Left    ? 0
                             : align == TextAlign::Right ? width - lineWidth
                                                         : (width - lineWidth) / 2) -
                            line.left;
        const int baseline = static_cast<int>(i) * m.lineStep + m.ascent;
        for (const PlacedGlyph& g : line.glyphs)
        {
            const GlyphBox box = BoxOf(font, m, g);
            if (box.Empty()) continue;
            const int gw = box.x1 - box.x0, gh = box.y1 - box.y0;
            glyphPixels.assign(static_cast<std::size_t>(gw) * gh, 0);
            // The outline goes in left of the room kept for thickening.
            stbtt_MakeGlyphBitmapSubpixel(&info, glyphPixels.data(), gw - m.thickenRoom, gh, gw, m.scale,
                                          m.scale, g.x - std::floor(g.x), 0, g.glyph);
            if (m.thicken > 0) Thicken(glyphPixels, gw, gh, m.thicken);
            const int left = originX + static_cast<int>(std::floor(g.x)) + box.x0, top = baseline + box.y0;
            for (int y = std::max(0, -top); y < gh && top + y < h; ++y)
                for (int x = std::max(0, -left); x < gw && left + x < width; ++x)
                {
                    std::uint8_t& to = coverage[static_cast<std::size_t>(top + y) * width + (left + x)];
                    to = std::max(to, glyphPixels[static_cast<std::size_t>(y) * gw + x]);
                }
        }
    }

    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = h;
    Pixels::Bytes rgba(coverage.size() * 4, 255);
    for (std::size_t k = 0; k < coverage.size(); ++k)
        rgba[k * 4 + 3] = coverage[k];
    image->rgba = Pixels(std::move(rgba));
    return image;
}

} // namespace platform
