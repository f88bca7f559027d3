#pragma once
// Draws a mesh with a list of materials (one per sub-mesh; the first is the main one).

#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform
{

class MeshRenderer : public ComponentOf<MeshRenderer>
{
public:
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    /// Whether it casts the key light's shadow when opaque. Small, busy pieces may be left out:
    /// their shadows would only streak what lies under them, and they move the most.
    bool castsShadows = true;
    /// Multiplies the mesh's vertex colours (white where it has none) when the material shows
    /// them: one mesh drawn in many colours, each renderer in its own.
    Vec4 tint{1.0f};

    /// The first material, or nullptr.
    Material* MainMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
    /// Replaces the first material (adds one when there is none).
    void SetMainMaterial(MaterialPtr material)
    {
        if (materials.empty())
            materials.push_back(std::move(material));
        else
            materials.front() = std::move(material);
    }
};

} // namespace platform
