#pragma once
// A level's pieces as oriented boxes laid out the way the level scene lays out
// their colliders: parts and rails, each bolt's tap box and shaft, and the
// probe of the blocking test (all from board/BoardRules.h).

#include <array>

#include "data/LevelFile.h"
#include "platform/math/Math.h"

namespace boltworks::check
{

/// An oriented box in the model root's space.
struct Obb
{
    platform::Vec3 centre{0.0f};
    std::array<platform::Vec3, 3> axes{platform::Vec3(1, 0, 0), platform::Vec3(0, 1, 0),
                                       platform::Vec3(0, 0, 1)};
    platform::Vec3 half{0.0f};
};

/// A box at `centre` turned by the Euler angles `rotation`, with half extents `half`.
Obb MakeObb(const platform::Vec3& centre, const platform::Vec3& rotation, const platform::Vec3& half);
/// Whether two boxes overlap (separating-axis test); touching faces do not count.
bool Overlap(const Obb& a, const Obb& b);

/// The box of a part or rail (a cylinder by its bounding box), each half extent less `shrink`.
Obb PieceObb(const PartData& part, float shrink = 0.0f);
Obb PieceObb(const RailData& rail, float shrink = 0.0f);
/// Whether `point` lies inside the part's shape (box or cylinder).
bool Inside(const PartData& part, const platform::Vec3& point);

/// The way the screws of a bolt leave it: +z of its rotation.
platform::Vec3 ForwardOf(const BoltData& bolt);
/// The probe of the blocking test standing on the bolt.
Obb ProbeObb(const BoltData& bolt);
/// The bolt's tap box: from its base to just past its outermost screw.
Obb TapObb(const BoltData& bolt);
/// The bolt's shaft, back from its base through its part.
Obb ShaftObb(const BoltData& bolt);

} // namespace boltworks::check
