#pragma once
// The geometry checks of a level for its designer: pieces that overlap, bolts
// not seated on their part, screws running into pieces, parts that would come
// to rest in a bolt's way. Whether the level can be won is Proof.h's question.

#include <string>
#include <vector>

#include "data/LevelFile.h"

namespace boltworks::check
{

/// One message per geometry problem; empty when the level's pieces fit together.
std::vector<std::string> GeometryProblems(const LevelFile& level);

} // namespace boltworks::check
