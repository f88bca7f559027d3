#pragma once
// A TrueType font file opened for drawing: mapped read-only, checked before
// the rasteriser sees it, and followed by zero pages so a damaged glyph or
// table that runs on past the file's end reads zeros, never other memory.
// Internal to platform/ui (Fonts.cpp draws with it).

#include <stb_truetype.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

class FontFile
{
public:
    /// Files larger than this are refused (a font is a few MiB at most).
    static constexpr std::size_t MaxBytes = std::size_t(32) << 20;

    /// The first font of `path` (a .ttf, or the first face of a .ttc) with TrueType outlines;
    /// nullptr with `error` saying why (without the file's name) when it cannot be drawn from.
    static std::unique_ptr<FontFile> Open(const std::filesystem::path& path, std::string& error);

    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const stbtt_fontinfo& Info() const { return info_; }
    /// False for a glyph the rasteriser cannot draw (it still advances the pen).
    bool Drawable(int glyph) const
    {
        return glyph >= 0 && static_cast<std::size_t>(glyph) < drawable_.size() && drawable_[glyph];
    }

private:
    FontFile() = default;
    void* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    stbtt_fontinfo info_{};
    std::vector<bool> drawable_;
};

} // namespace platform
