#pragma once
// The colour-blind marks of a level's screws and boxes, each on a node of its own at the screw's head
// or the box's front, kept in line by `ColorMarks`.

#include "board/ColorMarks.h"
#include <vector>

#include "core/LevelManager.h"
#include "data/ColorTable.h"
#include "model/ModelManager.h"
#include "platform/scene/Scene.h"

namespace boltworks
{

/// Gives every screw of `model` and every box of `level` its mark; the level's scene must be built up
/// to its boxes. A screw's symbol sits on a badge in a deep shade of its colour from `palette`.
ColorMarks& BuildColorMarks(platform::Scene& scene, LevelManager& level, const ModelManager& model,
                            const std::vector<ColorRow>& palette);

} // namespace boltworks
