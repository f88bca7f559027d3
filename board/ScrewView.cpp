/*
 * Repaints a screw in its level's shared material and records where it rests; outside a level it
 * repaints nothing.
 */
#include "board/ScrewView.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace boltworks
{

void ScrewView::ResetColor()
{
    if (!level) return;
    if (auto* renderer = GetNode().GetComponent<platform::MeshRenderer>())
        renderer->SetMainMaterial(level->Color);
}

void ScrewView::FirstFrame()
{
    LocalPos = GetNode().LocalPosition();
}

} // namespace boltworks
