#include "scenes/MarkBuilder.h"

#include <set>
#include <string>

#include "board/BoltManager.h"
#include "board/ScrewView.h"
#include "board/SlotBoxView.h"
#include "model/PartManager.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Looks.h"
#include "scenes/Symbols.h"

namespace boltworks
{

using platform::Vec3;

namespace
{
// A screw's mark: a white symbol on a round badge in a deep shade of the screw's colour, over its flat
// cap, so it reads on every colour at the few pixels a screw head is on a phone while the colour still
// shows around it and on the head's sides. The badge stays inside the hex head's flats, so the marks
// of the screws further down a stack stay hidden behind the screw above them.
constexpr float ScrewMarkRadius = 0.0185f;
constexpr float ScrewBadge = 0.021f / ScrewMarkRadius;
constexpr float ScrewBadgeShade = 0.42f;
constexpr float ScrewMarkLift = 0.0006f;
// A box's symbol fills most of its front's height. The front faces down towards the camera, away
// from the light, so its white is painted brighter to read as white there.
constexpr float BoxMarkRadius = 0.019f;
constexpr float BoxMarkLift = 0.0012f;
constexpr float BoxMarkDrop = 0.001f;
constexpr float BoxMarkBrightness = 1.35f;

platform::MeshRenderer& MarkNode(platform::Scene& scene, platform::Node& parent,
                                 const platform::MaterialPtr& material)
{
    platform::Node& node = scene.CreateNode("Mark", &parent);
    auto& renderer = node.AddComponent<platform::MeshRenderer>();
    renderer.materials.push_back(material);
    node.SetActive(false);
    return renderer;
}
} // namespace

MarkMeshes MakeMarkMeshes(const std::vector<ColorRow>& palette)
{
    // Boxes rest at a large scale, so their marks are made that much smaller.
    const float unit = 1.0f / looks::BoxRestScale;
    MarkMeshes meshes;
    for (std::size_t s = 0; s < ColorSymbolNames.size(); ++s)
    {
        const auto symbol = static_cast<ColorSymbol>(s);
        platform::Vec4 badge = looks::MarkRim;
        for (const ColorRow& row : palette)
            if (SymbolOf(row.Type) == symbol)
                badge = platform::Vec4(platform::Vec3(row.Color) * ScrewBadgeShade, 1.0f);
        meshes.screw[s] = looks::SymbolMark(symbol, ScrewMarkRadius, ScrewMarkLift, ScrewBadge, badge);
        meshes.box[s] = looks::SymbolMark(symbol, BoxMarkRadius * unit, BoxMarkLift * unit);
    }
    return meshes;
}

ColorMarks& BuildColorMarks(platform::Scene& scene, LevelManager& level, const ModelManager& model,
                            const std::vector<ColorRow>& palette, const MarkMeshes* meshes)
{
    platform::Node& node = scene.CreateNode("Color Marks");
    auto& marks = node.AddComponent<ColorMarks>();
    marks.colors = level.colorController;
    marks.level = &level;
    const float unit = 1.0f / looks::BoxRestScale;
    const MarkMeshes made = meshes ? *meshes : MakeMarkMeshes(palette);
    marks.screwSymbols = made.screw;
    marks.boxSymbols = made.box;

    // The marks' white and rim are their own vertex colours.
    const auto material = std::make_shared<platform::Material>("Mark");
    const auto boxMaterial = std::make_shared<platform::Material>(
        "BoxMark", platform::Vec4(BoxMarkBrightness, BoxMarkBrightness, BoxMarkBrightness, 1.0f));
    std::set<const BoltManager*> seen;
    for (const PartManager* part : model.Parts)
        for (BoltManager* bolt : part->Bolts)
        {
            if (!seen.insert(bolt).second) continue;
            for (ScrewView* screw : bolt->Screws)
            {
                platform::MeshRenderer& mark = MarkNode(scene, screw->GetNode(), material);
                mark.GetNode().SetLocalPosition(Vec3(0.0f, 0.0f, looks::ScrewHeight * 0.5f));
                marks.AddScrew(*screw, mark);
            }
        }
    for (SlotBoxView* box : level.slotBoxes)
    {
        platform::MeshRenderer& mark = MarkNode(scene, box->GetNode(), boxMaterial);
        // On the front, facing the camera (-z) like the locked box's badge.
        mark.GetNode().SetLocalPosition(Vec3(0.0f, -BoxMarkDrop, -looks::BoxBodySize.z * 0.5f) * unit);
        mark.GetNode().SetLocalEuler(Vec3(0.0f, 180.0f, 0.0f));
        marks.AddBox(*box, mark);
    }
    marks.Refresh();
    return marks;
}

} // namespace boltworks
