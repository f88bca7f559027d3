#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace platform
{

const ImagePtr& TextLabel::Render(Fonts& fonts, int pixelSize, int fitWidth)
{
    if (renderedWith_ == &fonts && renderedText_ == text && renderedSize_ == pixelSize &&
        renderedFit_ == fitWidth && renderedAlign_ == align && renderedBold_ == bold)
        return image_;
    image_ = fonts.Render(text, pixelSize, align, bold);
    // Text widens about in step with its size, so one smaller drawing mostly fits; a second takes up
    // what rounding left over.
    int size = pixelSize;
    for (int pass = 0; pass < 2 && image_ && fitWidth > 0 && image_->width > fitWidth && size > 1; ++pass)
    {
        size = std::clamp(static_cast<int>(static_cast<long long>(size) * fitWidth / image_->width), 1,
                          size - 1);
        image_ = fonts.Render(text, size, align, bold);
    }
    renderedWith_ = &fonts;
    renderedText_ = text;
    renderedSize_ = pixelSize;
    renderedFit_ = fitWidth;
    renderedAlign_ = align;
    renderedBold_ = bold;
    return image_;
}

} // namespace platform
