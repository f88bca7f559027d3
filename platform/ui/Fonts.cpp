#include "platform/ui/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace platform
{

struct Fonts::Handle
{
    TTF_Font* font = nullptr;
};

namespace
{
// Larger glyphs than this are a bug upstream (a runaway scale), not a request.
constexpr int MaxPixelSize = 1024;

int WrapAlign(TextAlign align)
{
    switch (align)
    {
    case TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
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

Fonts::~Fonts()
{
    if (!handle_) return;
    TTF_CloseFont(handle_->font);
    TTF_Quit();
}

bool Fonts::Available()
{
    if (tried_) return handle_ != nullptr;
    tried_ = true;
    if (TTF_Init() != 0)
    {
        *log_ << "ui: text disabled, the font library did not start: " << TTF_GetError() << "\n";
        return false;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), 32);
    if (!font)
    {
        *log_ << "ui: text labels draw nothing: cannot open font " << path_ << " (" << TTF_GetError()
              << "); install fonts-dejavu-core or set BOLTWORKS_FONT to a .ttf file\n";
        TTF_Quit();
        return false;
    }
    handle_ = std::make_unique<Handle>(Handle{font});
    return true;
}

ImagePtr Fonts::Render(const std::string& text, int pixelSize, TextAlign align, bool bold)
{
    if (text.empty() || pixelSize <= 0 || !Available()) return nullptr;
    TTF_Font* font = handle_->font;
    TTF_SetFontSize(font, std::min(pixelSize, MaxPixelSize));
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (!rgba)
    {
        if (!renderFailureReported_)
            *log_ << "ui: cannot draw text \"" << text << "\": " << TTF_GetError() << "\n";
        renderFailureReported_ = true;
        return nullptr;
    }

    auto image = std::make_shared<Image>();
    image->width = rgba->w;
    image->height = rgba->h;
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    image->rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image->rgba.data() + rowBytes * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(rgba->pitch) * y,
                    rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace platform
