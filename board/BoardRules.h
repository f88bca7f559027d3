#pragma once
// The board's fixed numbers and the rules that more than one place applies:
// the level controller plays by them, the scene builder lays the board out
// with them, level files are checked against them and the level check
// searches with them. Change a rule here and every one of them follows.

#include <vector>

#include "board/ColorType.h"
#include "platform/math/Math.h"

namespace boltworks
{

/// Boxes in the row below the model.
inline constexpr int BoxCount = 4;
/// Slots of a box: it takes that many screws of its colour, and a level gets one box for
/// every that many screws of a colour.
inline constexpr int SlotsPerBox = 3;
/// Wait slots in the row: the most a level and its boosters can ever open.
inline constexpr int WaitSlotCount = 8;

/// Spacing of screws along a bolt when a level does not say otherwise.
inline constexpr float DefaultScrewSpacing = 0.0321f;

/// The probe of the blocking test, in the space of the bolt it stands on: a thin box from just in
/// front of the bolt's base out along its forward axis (+z), past anything that could stand in
/// the screw's way.
inline constexpr platform::Vec3 ProbeSize{0.04f, 0.04f, 1.0f};
inline constexpr float ProbeStart = 0.004f;
/// The centre of the probe box in the bolt's space.
inline constexpr platform::Vec3 ProbeCenter{0.0f, 0.0f, ProbeStart + ProbeSize.z * 0.5f};

/// Width of the box a tap on a bolt must hit; it runs from the bolt's base to BoltTapBeyond past
/// its outermost screw.
inline constexpr float BoltTapWidth = 0.0484f;
inline constexpr float BoltTapBeyond = 0.01f;
/// The bolt's shaft behind its base, through its part, as thin as a screw's hole: what rails
/// rest on.
inline constexpr float BoltShaftDepth = 0.1f;
inline constexpr float BoltShaftWidth = 0.02f;

/// Length of a bolt's tap box, from its base, for `screws` screws `spacing` apart.
constexpr float BoltTapLength(int screws, float spacing)
{
    return static_cast<float>(screws) * spacing + BoltTapBeyond;
}

/// The box colours of a level from its screw colours: for each colour in the order of its first
/// screw, one box per SlotsPerBox screws; a remainder gets none.
std::vector<ColorType> BoxColors(const std::vector<ColorType>& screwColors);

/// The box colours reordered so that a colour does not follow itself while another is left:
/// each step takes the colour with the most boxes left other than the last one taken (the first
/// such in order of first appearance among equals), and the last one only when nothing else is
/// left. Deterministic; the counts are unchanged.
std::vector<ColorType> SpreadColors(const std::vector<ColorType>& boxColors);

/// Which of `boxCount` boxes a freed screw goes to, or -1: of the boxes that take its colour
/// (`takes(i)`: open, not being replaced, of that colour), the first, unless a later one already
/// holds screws (`holdsScrews(i)`): then the last such one.
template <class Takes, class HoldsScrews> int ChooseBox(int boxCount, Takes takes, HoldsScrews holdsScrews)
{
    int chosen = -1;
    for (int i = 0; i < boxCount; ++i)
        if (takes(i) && (chosen < 0 || holdsScrews(i))) chosen = i;
    return chosen;
}

} // namespace boltworks
