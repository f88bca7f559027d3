#include "scenes/SharpPictures.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "scenes/PaintKit.h"
#include "scenes/UiParts.h"

namespace boltworks
{

void SharpPictures::Frame()
{
    if (paintkit::PaintDensity(ui_parts::PictureDensity(GetScene())) != density) Refresh();
}

void SharpPictures::Refresh()
{
    density = paintkit::PaintDensity(ui_parts::PictureDensity(GetScene()));
    // Hidden screens too: they show their pictures at the new size when they open.
    for (platform::UiImage* image : GetScene().FindAll<platform::UiImage>(true))
        image->image = paintkit::AtDensity(image->image, density);
}

} // namespace boltworks
