#pragma once
// A text label widget: shows a string in the canvas font, drawn into an image
// that is made again only when the text or its size on screen changes.

#include <string>

#include "platform/math/Math.h"
#include "platform/render/Image.h"
#include "platform/scene/Component.h"
#include "platform/ui/Fonts.h"

namespace platform
{

class TextLabel : public ComponentOf<TextLabel>
{
public:
    enum class Vertical
    {
        Top,
        Middle,
        Bottom
    };

    /// UTF-8; '\n' starts a new line.
    std::string text;
    /// Em size in canvas units.
    float fontSize = 32.0f;
    /// Text colour, alpha included (changing it draws nothing again).
    Vec4 color{1.0f};
    /// Placement of the text in its rectangle (it may overflow it).
    TextAlign align = TextAlign::Center;
    Vertical vertical = Vertical::Middle;
    /// Drawn with thicker strokes (titles, numbers, button captions).
    bool bold = false;
    /// A copy drawn first, `shadowOffset` canvas units away, in this colour (alpha 0: none).
    Vec4 shadowColor{0.0f};
    Vec2 shadowOffset{0.0f, -6.0f};
    /// Drawn at a smaller size when the text is wider than its rectangle (a title of any length).
    bool shrinkToFit = false;

    /// The text as last drawn (white, tinted by `color` on screen); empty when
    /// there is nothing to show or no font.
    const ImagePtr& RenderedImage() const { return image_; }

private:
    friend class Canvas;
    /// The image for the current text at `pixelSize` (smaller where it would be wider than
    /// `fitWidth` pixels, when that is above 0), drawn again only when something changed.
    const ImagePtr& Render(Fonts& fonts, int pixelSize, int fitWidth = 0);

    ImagePtr image_;
    std::string renderedText_;
    int renderedSize_ = 0;
    int renderedFit_ = 0;
    TextAlign renderedAlign_ = TextAlign::Center;
    bool renderedBold_ = false;
    const Fonts* renderedWith_ = nullptr;
};

} // namespace platform
