#include "ui/CanvasManager.h"

#include <string>

namespace boltworks
{

void CanvasManager::SetScrewText(int current, int max)
{
    if (screwText)
        screwText->text = std::to_string(current) + "/" + std::to_string(max);
}

} // namespace boltworks
