#pragma once
// One level as authored in content/levels/*.json: its numbers, its model (parts, bolts with their
// screws, rails) and its tutorial. Poses are in the model root's space; docs/level-format.md has
// every field and convention.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardRules.h"
#include "board/ColorType.h"
#include "platform/base/Result.h"
#include "platform/math/Math.h"

namespace boltworks
{

/// Limits of a level file, beside the limits every JSON file shares (data/JsonFields.h); the list
/// with its reasons is in docs/level-format.md, "Limits".
inline constexpr std::size_t MaxLevelFileBytes = 4u << 20;
inline constexpr std::size_t MaxParts = 1024;
inline constexpr std::size_t MaxRails = 1024;
/// Also the most bolts one part can list (each once).
inline constexpr std::size_t MaxBolts = 4096;
inline constexpr std::size_t MaxScrewsPerBolt = 32;
/// Every coordinate of a position (parts, rails, bolts, the camera) lies within ±MaxCoordinate: a model
/// is about one unit across.
inline constexpr float MaxCoordinate = 10.0f;
inline constexpr float MinPartSize = 0.001f;
inline constexpr float MaxPartSize = 10.0f;
/// Euler angles lie within ±MaxAngle degrees (ten turns).
inline constexpr float MaxAngle = 3600.0f;
inline constexpr float MinScrewSpacing = 0.001f;
inline constexpr float MaxScrewSpacing = 1.0f;
/// MinZoom and MaxZoom lie within [0, MaxZoomDistance], MinZoom not above MaxZoom.
inline constexpr float MaxZoomDistance = 10.0f;

/// The per-level numbers of the board.
struct LevelSettingsData
{
    int OpenSlots = 2;     ///< boxes open at the start (0 to BoxCount); the others are locked
    int OpenWaitSlots = 5; ///< wait slots open at the start (1 to WaitSlotCount)
    float MinZoom = 0.0f;  ///< model distance at zoom value 0
    float MaxZoom = 1.2f;  ///< model distance at zoom value 1
};

/// The solid of a part or rail. `Size` is always the full size of its bounds along its own axes and
/// `Position` their centre; docs/level-format.md describes each shape and its parameters.
enum class PartShape
{
    Box,          ///< "box": sharp edges
    RoundedBox,   ///< "roundedBox": edges and corners rounded by EdgeRadius
    Cylinder,     ///< "cylinder": along local z, diameters Size.x and Size.y, rims rounded by EdgeRadius
    HalfCylinder, ///< "halfCylinder": the upper half of a cylinder along z, flat face down
    Wedge,        ///< "wedge": a ramp, full bottom and back faces, the slope facing front and up
    Sphere,       ///< "sphere": diameters Size (an ellipsoid when they differ)
    Capsule,      ///< "capsule": along local z, its ends rounded by half of Size.x
    Ring,         ///< "ring": about local z, a hole of InnerRadius
    Arch,         ///< "arch": the upper half of a ring, standing on its cut ends
};

/// The edge radius a shape that takes one gets when a file leaves it out: a quarter of the smallest
/// size up to 0.04 for a rounded box, a tenth up to 0.01 for the rims of a cylinder or half cylinder.
float DefaultEdgeRadius(PartShape shape, const platform::Vec3& size);
/// The most edge radius a shape of that size takes: half its smallest extent across an edge.
float MaxEdgeRadius(PartShape shape, const platform::Vec3& size);
/// A ring's or arch's hole: at least MinHoleRadius, at most MaxHoleShare of the outer radius (Size.x / 2);
/// half the outer radius when a file leaves it out.
inline constexpr float MinHoleRadius = 0.001f;
inline constexpr float MaxHoleShare = 0.9f;

/// One part of the model, held by the bolts it lists.
struct PartData
{
    std::string Name;
    PartShape Shape = PartShape::Box;
    platform::Vec3 Size{1.0f};
    float EdgeRadius = 0.0f;  ///< roundedBox, cylinder, halfCylinder: the rounding of its edges
    float InnerRadius = 0.0f; ///< ring, arch: the radius of its hole along x
    platform::Vec3 Position{0.0f};
    platform::Vec3 Rotation{0.0f}; ///< Euler degrees, applied about z, then x, then y
    platform::Vec4 Color{1.0f};
    std::vector<std::string> Bolts; ///< names of the bolts that hold it; it falls when all are emptied
};

/// A piece no bolt list names: it never blocks a screw and falls once the bolts it touches are gone.
struct RailData
{
    std::string Name;
    PartShape Shape = PartShape::Box;
    platform::Vec3 Size{1.0f};
    float EdgeRadius = 0.0f;
    float InnerRadius = 0.0f;
    platform::Vec3 Position{0.0f};
    platform::Vec3 Rotation{0.0f};
    platform::Vec4 Color{1.0f};
};

/// A bolt: its forward axis (+z of its rotation) points out of its part, along the screws' way out.
struct BoltData
{
    std::string Name;
    platform::Vec3 Position{0.0f};
    platform::Vec3 Rotation{0.0f};
    std::vector<ColorType> Screws; ///< innermost first; the last one comes out first
    /// One flag per screw: it starts concealed (shows no colour until it is uncovered). Never the
    /// outermost, which is in view from the start.
    std::vector<bool> Concealed;
    float OffsetZ = DefaultScrewSpacing; ///< spacing of the screws along forward
};

/// A per-level camera pose that replaces the usual one.
struct CameraData
{
    platform::Vec3 Position{0.0f};
    platform::Vec3 Rotation{0.0f};
};

/// What a level's tutorial teaches.
enum class TutorialKind
{
    Tap,     ///< "tap": tap the marked bolt, then turn the model
    Booster, ///< "booster": take the first booster (an extra wait slot) and use it
    Grant,   ///< "grant": accept a booster the game gives
};

/// A level's tutorial.
struct TutorialData
{
    TutorialKind Kind = TutorialKind::Tap;
    std::string Bolt;    ///< tap: the bolt the player is shown (one of the level's bolts)
    std::string Ability; ///< grant: the booster given, "AddSlot", "Recolor" or "Magnet"
};

/// A whole level file.
struct LevelFile
{
    std::string Name; ///< the scene name ("Level 1")
    LevelSettingsData Settings;
    std::vector<PartData> Parts;
    std::vector<BoltData> Bolts;
    std::vector<RailData> Rails;
    std::optional<CameraData> Camera;
    bool FreeCamera = false;              ///< the camera can be flown and turned (for looking the model over)
    std::optional<TutorialData> Tutorial; ///< none when the file has null or no tutorial
};

/// Parses and validates level text; `source` names the file in messages.
platform::Result<LevelFile> ParseLevel(std::string_view text, std::string_view source);
/// Reads, parses and validates a level file.
platform::Result<LevelFile> LoadLevelFile(const std::filesystem::path& file);

/// Things the game tolerates but a designer should fix: colour counts that are not multiples of 3
/// (the rest gets no box), parts that list no bolt (they never fall).
std::vector<std::string> LevelWarnings(const LevelFile& level);

/// The bolt of that name, or null (a walk over the bolts: for single look-ups, not for loops over names).
const BoltData* FindBolt(const LevelFile& level, std::string_view name);

/// The shape's name in level files: "box", "roundedBox", "cylinder", ...
std::string_view PartShapeName(PartShape shape);

} // namespace boltworks
