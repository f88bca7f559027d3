#include "platform/ui/TextLabel.h"

namespace platform
{

const ImagePtr& TextLabel::Render(Fonts& fonts, int pixelSize)
{
    if (renderedWith_ == &fonts && renderedText_ == text && renderedSize_ == pixelSize &&
        renderedAlign_ == align && renderedBold_ == bold)
        return image_;
    image_ = fonts.Render(text, pixelSize, align, bold);
    renderedWith_ = &fonts;
    renderedText_ = text;
    renderedSize_ = pixelSize;
    renderedAlign_ = align;
    renderedBold_ = bold;
    return image_;
}

} // namespace platform
