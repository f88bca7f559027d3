#pragma once
// A text label widget: shows a string.

#include <string>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform
{

class TextLabel : public ComponentOf<TextLabel>
{
public:
    std::string text;
    float fontSize = 32.0f;
    Vec4 color{1.0f};
};

} // namespace platform
