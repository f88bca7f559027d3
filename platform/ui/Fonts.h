#pragma once
// The TrueType font text labels are drawn with (anti-aliased, kerned, placed at
// fractions of a pixel). The app may register one as a scene service so the
// font is opened (and a missing one reported) once; a canvas without one makes its own.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/render/Image.h"

namespace platform
{

/// How the lines of a text sit across its rectangle.
enum class TextAlign
{
    Left,
    Center,
    Right
};

class Fonts
{
public:
    /// $BOLTWORKS_FONT when set, else DejaVu Sans where Debian installs it.
    static std::filesystem::path DefaultPath();

    /// Opens `path` at the first text drawn; problems go to `log` (stderr when null), once.
    explicit Fonts(std::filesystem::path path = DefaultPath(), std::ostream* log = nullptr);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// True when the font file opened (tries to open it).
    bool Available();

    /// `text` (UTF-8, lines split at '\n', malformed bytes drawn as U+FFFD) in white on
    /// transparent, `pixelSize` pixels to the em, as wide as its widest line and one line
    /// height per line, its strokes thickened when `bold` (as wide as the regular text).
    /// nullptr for empty text or when there is no font.
    ImagePtr Render(const std::string& text, int pixelSize, TextAlign align = TextAlign::Center,
                    bool bold = false);

private:
    struct Handle;
    std::filesystem::path path_;
    std::ostream* log_;
    std::unique_ptr<Handle> handle_;
    bool tried_ = false;
    bool renderFailureReported_ = false;
};

} // namespace platform
