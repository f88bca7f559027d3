#pragma once
// The colour-blind setting's icon: three of the symbols the mode puts on screws and boxes, in the
// ink of the other settings' icons.

#include "platform/render/Image.h"

namespace boltworks::sprites
{

/// The icon beside the colour-blind toggle, painted at the first call.
const platform::ImagePtr& ColorBlindIcon();

} // namespace boltworks::sprites
