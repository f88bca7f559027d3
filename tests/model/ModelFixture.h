#pragma once
// A level built from a small level file into a real runtime and stepped frame
// by frame at a fixed rate, with the pointer aimed at parts and bolts through
// the camera.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "data/LevelFile.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"

namespace modeltest
{

using boltworks::ColorType;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

/// A bolt on the front face of a part at (x, y), its screws facing the camera.
boltworks::BoltData FrontBolt(std::string name, float x, float y, std::vector<ColorType> screws);

/// The board most tests play on, in the model's space (the camera looks along +z):
/// - "Plate" on the left, held by "P1" above and "P2" below its middle;
/// - "Left" and "Right" side by side, both held by the one bolt "Shared" on their seam;
/// - "Anchor" on the right, held by "R1", "R2", "R3" and "Spare" (three blue screws
///   that give the level its one box and are never taken);
/// - the rail "Bar" lying across the tops of R1, R2 and R3, and the rail "Loose"
///   above Spare touching nothing.
/// Nothing stands below anything else, so whatever falls drops clear to the dead zone.
boltworks::LevelFile Board();

/// Choices of one load.
struct Choices
{
    bool freeCamera = false;
    int screenWidth = 540;
    int screenHeight = 960;
};

class ModelFixture : public ::testing::Test
{
protected:
    /// Builds `level` and runs its first frame.
    void Load(const boltworks::LevelFile& level, const Choices& choices = {});
    void Step(int frames = 1);
    void StepSeconds(float seconds) { Step(Frames(seconds)); }
    int Frames(float seconds) const;

    /// One pointer event, then one frame.
    void Press(Vec2 pixel, int button = 0);
    void MoveTo(Vec2 pixel);
    void Release(Vec2 pixel, int button = 0);
    /// Press over the bolt's centre, release there the next frame.
    void Tap(const std::string& bolt);
    /// A tap for each of the bolt's screws, then frames until the emptied bolt has dropped.
    void Clear(const std::string& bolt);

    /// The pixel a world point lands on.
    Vec2 PixelOf(const Vec3& world);
    /// The pixel of a point given in a node's own space.
    Vec2 PixelOn(const std::string& node, const Vec3& local);
    /// The pixel of the centre of a bolt's collider.
    Vec2 BoltPixel(const std::string& bolt);

    platform::Scene& Scene() { return *runtime->ActiveScene(); }
    platform::Node& NodeOf(const std::string& name);
    platform::Input& Input() { return runtime->GetInput(); }
    boltworks::LevelManager& Level() { return *boltworks::LevelManager::Instance; }
    boltworks::ModelManager& Model() { return *boltworks::ModelManager::Instance; }
    Quat ModelRotation() { return Model().GetNode().Rotation(); }
    boltworks::BoltManager& Bolt(const std::string& name);
    boltworks::PartManager& Part(const std::string& name);
    boltworks::RailView& Rail(const std::string& name);
    /// A piece is falling once its body no longer follows its node.
    bool IsFalling(const std::string& piece);

    float frameTime = 1.0f / 60.0f;
    // The content outlives the runtime, whose scenes point into it.
    boltworks::GameContent content;
    std::unique_ptr<platform::Runtime> runtime;
};

/// The angle of the turn from `from` to `to`, in degrees.
float TurnAngle(const Quat& from, const Quat& to);
/// The world axis of that turn (zero for no turn).
Vec3 TurnAxis(const Quat& from, const Quat& to);

} // namespace modeltest
