#pragma once
// The colour-blind marks of a level's screws and boxes, each on a node of its own at the screw's head
// or the box's front, kept in line by `ColorMarks`.

#include <array>

#include <vector>

#include "board/ColorMarks.h"
#include "core/LevelManager.h"
#include "data/ColorTable.h"
#include "model/ModelManager.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

/// The symbol meshes of the marks, for screws and for boxes, the same for every level.
struct MarkMeshes
{
    std::array<platform::MeshPtr, ColorSymbolNames.size()> screw;
    std::array<platform::MeshPtr, ColorSymbolNames.size()> box;
};
/// A screw's symbol sits on a badge in a deep shade of its colour from `palette`.
MarkMeshes MakeMarkMeshes(const std::vector<ColorRow>& palette);

/// Gives every screw of `model` and every box of `level` its mark, with `meshes` (made here from
/// `palette` when none are given); the level's scene must be built up to its boxes.
ColorMarks& BuildColorMarks(platform::Scene& scene, LevelManager& level, const ModelManager& model,
                            const std::vector<ColorRow>& palette, const MarkMeshes* meshes = nullptr);

} // namespace boltworks
