#include "core/ScrewView.h"

#include "core/LevelManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void ScrewView::ResetColor()
{
    LevelManager* level = LevelManager::Instance;
    if (!level)
        return;
    if (auto* renderer = GetNode().GetComponent<platform::MeshRenderer>())
        renderer->SetMainMaterial(level->Color);
}

void ScrewView::FirstFrame() { LocalPos = GetNode().LocalPosition(); }

} // namespace boltworks
