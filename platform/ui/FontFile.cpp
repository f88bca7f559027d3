#include "platform/ui/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace platform
{

namespace
{
// The rasteriser follows counts and 16-bit offsets inside a table without
// knowing its end; what they can reach past a table's start stays well inside this.
constexpr std::size_t ZeroTail = std::size_t(1) << 20;
// Composite glyphs made of composite glyphs: deeper than this is a damaged or hostile file.
constexpr int MaxCompositeDepth = 8;
// Points of one glyph with its parts' parts: a composite that repeats composites multiplies
// them, and the rasteriser would build every copy. Real glyphs have a few thousand at most.
constexpr std::uint64_t MaxGlyphPoints = std::uint64_t(1) << 18;

std::uint32_t U16(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 8 | p[1];
}
std::uint32_t U32(const unsigned char* p)
{
    return U16(p) << 16 | U16(p + 2);
}

/// A table's tag as a message shows it: bytes that are not printable ASCII as \xNN.
std::string TagName(const unsigned char* tag)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string name;
    for (int i = 0; i < 4; ++i)
    {
        if (tag[i] >= 0x20 && tag[i] < 0x7F && tag[i] != '\\')
            name += static_cast<char>(tag[i]);
        else
            name += std::string("\\x") + hex[tag[i] >> 4] + hex[tag[i] & 0xF];
    }
    return name;
}

struct Table
{
    std::size_t offset = 0;
    std::size_t length = 0;
    bool found = false;
};

/// Checks what the rasteriser trusts: tables inside the file, glyph offsets inside the glyph
/// table, composite glyphs naming real glyphs without cycles, a character map it can read.
class Checker
{
public:
    Checker(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    std::string Check(std::size_t start)
    {
        if (start + 12 > size_) return "its table directory lies past the end of the file";
        const std::size_t count = U16(data_ + start + 4);
        if (start + 12 + 16 * count > size_) return "its table directory lies past the end of the file";
        for (std::size_t i = 0; i < count; ++i)
        {
            const unsigned char* entry = data_ + start + 12 + 16 * i;
            const std::size_t offset = U32(entry + 8), length = U32(entry + 12);
            const std::string tag(reinterpret_cast<const char*>(entry), 4);
            if (offset > size_ || length > size_ - offset)
                return "table '" + TagName(entry) + "' lies past the end of the file";
            // The rasteriser takes the first table of a tag: so is the one checked here.
            for (const auto& [name, table] : Named())
                if (tag == name && !table->found) *table = Table{offset, length, true};
            if (tag == "GPOS" && !gpos_.found) gpos_ = Table{offset, length, true};
        }
        for (const auto& [name, table] : Named())
            if (!table->found && table != &glyf_) return std::string("it has no '") + name + "' table";
        if (!glyf_.found) return "it has no TrueType outlines ('glyf' table)";
        if (head_.length < 54 || hhea_.length < 36 || maxp_.length < 6)
            return "its 'head', 'hhea' or 'maxp' table is too short";

        // Glyphs are scaled by pixels per em unit: a zero em would make that scale infinite.
        if (const std::uint32_t em = U16(data_ + head_.offset + 18); em < 16 || em > 16384)
            return "its 'head' table gives an em of " + std::to_string(em) + " units (16 to 16384 are drawn)";
        glyphs_ = U16(data_ + maxp_.offset + 4);
        const std::uint32_t longMetrics = U16(data_ + hhea_.offset + 34);
        if (glyphs_ == 0 || longMetrics == 0 || longMetrics > glyphs_) return "its glyph counts disagree";
        if (hmtx_.length < 4 * std::size_t(longMetrics) + 2 * std::size_t(glyphs_ - longMetrics))
            return "its 'hmtx' table is too short for its glyphs";
        const std::uint32_t locFormat = U16(data_ + head_.offset + 50);
        if (locFormat > 1) return "its 'head' table names an unknown glyph offset format";
        longLoca_ = locFormat == 1;
        if (loca_.length < (std::size_t(glyphs_) + 1) * (longLoca_ ? 4 : 2))
            return "its 'loca' table is too short for its glyphs";
        for (std::uint32_t g = 0; g < glyphs_; ++g)
            if (GlyphStart(g) > GlyphStart(g + 1) || GlyphStart(g + 1) > glyf_.length)
                return "glyph " + std::to_string(g) + " lies outside the 'glyf' table";
        depth_.assign(glyphs_, Unvisited);
        points_.assign(glyphs_, 0);
        drawable_.assign(glyphs_, true);
        for (std::uint32_t g = 0; g < glyphs_; ++g)
            if (std::string problem = CheckComposite(g, 0); !problem.empty()) return problem;
        return {};
    }

    /// The character map stbtt_InitFont chose, at `offset` from the file's start.
    std::string CheckCharacterMap(std::size_t offset) const
    {
        const std::size_t end = cmap_.offset + cmap_.length;
        if (offset < cmap_.offset || offset + 8 > end)
            return "its character map lies outside the 'cmap' table";
        const unsigned char* map = data_ + offset;
        const std::uint32_t format = U16(map);
        std::size_t need = 0;
        switch (format)
        {
        case 0:
            need = 262;
            break;
        case 4:
            need = 16 + 4 * std::size_t(U16(map + 6));
            break;
        case 6:
            need = 10 + 2 * std::size_t(U16(map + 8));
            break;
        case 12:
        case 13:
            if (offset + 16 > end) return "its character map lies outside the 'cmap' table";
            need = 16 + 12 * std::size_t(U32(map + 12));
            break;
        default:
            return "its character map has format " + std::to_string(format) + ", which is not drawn";
        }
        if (need > end - offset) return "its character map lies outside the 'cmap' table";
        return {};
    }

    /// False when the glyph positioning table's pair kerning, as the rasteriser reads it for
    /// every pair of letters, would reach past the table or take too long (then the 'kern' table is used).
    bool PositioningUsable() const
    {
        if (!gpos_.found || gpos_.length < 10) return true; // the rasteriser reads none of it
        const unsigned char* gpos = data_ + gpos_.offset;
        const std::size_t length = gpos_.length;
        const auto inside = [&](std::size_t at, std::size_t bytes)
        { return at <= length && bytes <= length - at; };
        if (U16(gpos) != 1 || U16(gpos + 2) != 0) return true;
        const std::size_t list = U16(gpos + 8);
        if (!inside(list, 2) || !inside(list + 2, 2 * std::size_t(U16(gpos + list)))) return false;
        std::size_t subtables = 0;
        for (std::size_t i = 0, count = U16(gpos + list); i < count; ++i)
        {
            const std::size_t lookup = list + U16(gpos + list + 2 + 2 * i);
            if (!inside(lookup, 6)) return false;
            if (U16(gpos + lookup) != 2) continue; // only pair adjustments are read
            const std::size_t parts = U16(gpos + lookup + 4);
            subtables += parts;
            if (!inside(lookup + 6, 2 * parts) || subtables > MaxPairSubtables) return false;
            for (std::size_t k = 0; k < parts; ++k)
            {
                const std::size_t table = lookup + U16(gpos + lookup + 6 + 2 * k);
                if (!inside(table, 16)) return false;
                // Class pairs: a value for each pair of classes, counts multiplied.
                if (U16(gpos + table) == 2 && U16(gpos + table + 4) == 4 && U16(gpos + table + 6) == 0 &&
                    !inside(table + 16, 2 * std::size_t(U16(gpos + table + 12)) * U16(gpos + table + 14)))
                    return false;
            }
        }
        return true;
    }

private:
    static constexpr int Unvisited = -1, InProgress = -2;
    // Pair kerning subtables the rasteriser looks through for each pair of letters drawn.
    static constexpr std::size_t MaxPairSubtables = 2048;

    std::array<std::pair<const char*, Table*>, 7> Named()
    {
        return {{{"cmap", &cmap_},
                 {"head", &head_},
                 {"hhea", &hhea_},
                 {"hmtx", &hmtx_},
                 {"maxp", &maxp_},
                 {"loca", &loca_},
                 {"glyf", &glyf_}}};
    }

    std::size_t GlyphStart(std::uint32_t g) const
    {
        const unsigned char* loca = data_ + loca_.offset;
        return longLoca_ ? U32(loca + 4 * g) : std::size_t(U16(loca + 2 * g)) * 2;
    }

    /// Depth-first over composite glyphs; each glyph's depth is kept so every one is read once.
    std::string CheckComposite(std::uint32_t g, int level)
    {
        if (depth_[g] >= 0) return level + depth_[g] > MaxCompositeDepth ? TooDeep(g) : std::string();
        if (depth_[g] == InProgress) return "composite glyph " + std::to_string(g) + " contains itself";
        const std::size_t start = GlyphStart(g), end = GlyphStart(g + 1);
        if (end - start < 10 || std::int16_t(U16(data_ + glyf_.offset + start)) >= 0)
        {
            // Shorter than a glyph's header but not empty: the rasteriser would read the glyph
            // after it as its outline (or its parts) and stop the game on what it finds there.
            if (end > start && end - start < 10) drawable_[g] = false;
            points_[g] = SimplePoints(start, end);
            depth_[g] = 0;
            return {};
        }
        if (level >= MaxCompositeDepth) return TooDeep(g);
        depth_[g] = InProgress;
        int deepest = 0;
        std::size_t at = start + 10;
        for (bool more = true; more;)
        {
            if (at + 4 > end) return "composite glyph " + std::to_string(g) + " runs past its end";
            const unsigned char* part = data_ + glyf_.offset + at;
            const std::uint32_t flags = U16(part), component = U16(part + 2);
            if (component >= glyphs_)
                return "composite glyph " + std::to_string(g) + " names glyph " + std::to_string(component) +
                       ", which does not exist";
            if (std::string problem = CheckComposite(component, level + 1); !problem.empty()) return problem;
            deepest = std::max(deepest, depth_[component] + 1);
            points_[g] = std::min(points_[g] + points_[component], MaxGlyphPoints + 1);
            if (points_[g] > MaxGlyphPoints) drawable_[g] = false;
            // Parts placed by matching points the rasteriser cannot place (it would stop the game).
            if (!(flags & 0x2) || !drawable_[component]) drawable_[g] = false;
            at += 4 + ((flags & 0x1) ? 4 : 2);
            at += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            more = (flags & 0x20) != 0;
        }
        depth_[g] = deepest;
        return {};
    }

    /// The points (and room for the implied ones) the rasteriser allocates for a simple glyph.
    std::uint64_t SimplePoints(std::size_t start, std::size_t end) const
    {
        if (end - start < 10) return 0;
        const std::int16_t contours = std::int16_t(U16(data_ + glyf_.offset + start));
        if (contours <= 0) return 0;
        // Read where the rasteriser reads it, even past a short glyph (inside the zero tail).
        const unsigned char* lastEnd = data_ + glyf_.offset + start + 10 + 2 * std::size_t(contours) - 2;
        return 1 + std::uint64_t(U16(lastEnd)) + 2 * std::uint64_t(contours);
    }

    static std::string TooDeep(std::uint32_t g)
    {
        return "composite glyph " + std::to_string(g) + " nests more than " +
               std::to_string(MaxCompositeDepth) + " deep";
    }

    const unsigned char* data_;
    std::size_t size_;
    Table head_, hhea_, hmtx_, maxp_, cmap_, loca_, glyf_, gpos_;
    std::uint32_t glyphs_ = 0;
    bool longLoca_ = false;
    std::vector<int> depth_;
    std::vector<std::uint64_t> points_;

public:
    std::vector<bool> drawable_;
};
} // namespace

std::unique_ptr<FontFile> FontFile::Open(const std::filesystem::path& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat status
    {
    };
    const bool statted = ::fstat(fd, &status) == 0;
    std::unique_ptr<FontFile> file(new FontFile);
    const auto size = statted ? static_cast<std::size_t>(status.st_size) : 0;
    if (!statted || !S_ISREG(status.st_mode))
        error = "is not a regular file";
    else if (size > MaxBytes)
        error = "is larger than " + std::to_string(MaxBytes >> 20) + " MiB";
    else if (size < 64)
        error = "is too short to be a font";
    else
    {
        // Zero pages for the file and its tail, the file mapped over their start: only what is
        // read comes into memory.
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        file->mappedBytes_ = (size + page - 1) / page * page + ZeroTail;
        void* base = ::mmap(nullptr, file->mappedBytes_, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED)
            error = std::string("cannot be mapped: ") + std::strerror(errno);
        else
        {
            file->mapped_ = base;
            if (::mmap(base, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED)
                error = std::string("cannot be read: ") + std::strerror(errno);
        }
    }
    ::close(fd);
    if (!error.empty()) return nullptr;

    const auto* data = static_cast<const unsigned char*>(file->mapped_);
    const int start = stbtt_GetFontOffsetForIndex(data, 0);
    if (start < 0)
    {
        error = "is not a TrueType font";
        return nullptr;
    }
    Checker checker(data, size);
    error = checker.Check(static_cast<std::size_t>(start));
    if (error.empty() && !stbtt_InitFont(&file->info_, data, start)) error = "its tables cannot be read";
    if (error.empty() && file->info_.index_map == 0) error = "it has no Unicode character map";
    if (error.empty()) error = checker.CheckCharacterMap(static_cast<std::size_t>(file->info_.index_map));
    if (!error.empty()) return nullptr;
    if (!checker.PositioningUsable()) file->info_.gpos = 0;
    file->drawable_ = std::move(checker.drawable_);
    // The check read a little of every glyph, so nearly every page of the file is in memory now:
    // let them go (nothing was written to them), and only what drawing reads comes back.
    ::madvise(file->mapped_, size, MADV_DONTNEED);
    return file;
}

FontFile::~FontFile()
{
    if (mapped_) ::munmap(mapped_, mappedBytes_);
}

} // namespace platform
