/*
 * Builds small levels in code, loads them into a fresh runtime and drives them with queued pointer
 * events and fixed-length frames. A tap starts from a bolt's name: its collider centre goes
 * through the node's transform and the main camera to a pixel, and press and release are then
 * queued there, each followed by one frame. The helpers that reach nodes, input or managers need
 * Load to have run first, since they go through the runtime and the manager instances it leaves
 * behind.
 */
#include "tests/model/ModelFixture.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "scenes/GameScenes.h"
#include "scenes/Looks.h"

namespace modeltest
{

using boltworks::BoltData;
using boltworks::LevelFile;
using boltworks::PartData;
using boltworks::RailData;

namespace
{
// Parts are centred on z = 0, so this depth puts their front faces at z = -0.03, and bolts at
// -0.04 stand 0.01 in front.
constexpr float PartDepth = 0.06f;
// Bolts stand just in front of the parts' front faces (z = -PartDepth / 2).
constexpr float BoltZ = -0.04f;
// A rail lying on a row of bolts: it dips this far into the tops of their tap boxes.
constexpr float RailDip = 0.005f;
constexpr Vec3 RailSize{0.3f, 0.02f, 0.03f};

// The names in bolts must match bolts of the same level, as they are what ties the part to its
// holders.
PartData BoxPart(std::string name, Vec3 size, float x, float y, std::vector<std::string> bolts)
{
    PartData part;
    part.Name = std::move(name);
    part.Size = size;
    part.Position = Vec3(x, y, 0.0f);
    part.Bolts = std::move(bolts);
    return part;
}

RailData BoxRail(std::string name, Vec3 size, Vec3 position)
{
    RailData rail;
    rail.Name = std::move(name);
    rail.Size = size;
    rail.Position = position;
    return rail;
}

platform::RuntimeConfig Config(const Choices& choices)
{
    platform::RuntimeConfig config;
    // A fixed seed keeps runs repeatable.
    config.seed = 5;
    config.screenWidth = choices.screenWidth;
    config.screenHeight = choices.screenHeight;
    return config;
}

// Just the looks a level scene needs: one mesh row per table and the three shared materials.
boltworks::GameContent TestContent()
{
    boltworks::GameContent content;
    content.colors.screwColors.push_back({ColorType::None, platform::MakeBoxMesh(Vec3(0.02f), "screw")});
    content.colors.containerColors.push_back({ColorType::None, platform::MakeBoxMesh(Vec3(0.003f), "box")});
    content.colors.lidColors.push_back({ColorType::None, platform::MakeBoxMesh(Vec3(0.003f), "lid")});
    content.screwMaterial = std::make_shared<platform::Material>("Color");
    content.unknownMaterial = std::make_shared<platform::Material>("UnknownColor");
    content.transparentMaterial =
        std::make_shared<platform::Material>("ColorTransparent", platform::Vec4(1.0f), true);
    return content;
}
} // namespace

BoltData FrontBolt(std::string name, float x, float y, std::vector<ColorType> screws)
{
    BoltData bolt;
    bolt.Name = std::move(name);
    bolt.Position = Vec3(x, y, BoltZ);
    // Half a turn about y points the bolt's own +z at the camera, which looks along +z.
    bolt.Rotation = Vec3(0.0f, 180.0f, 0.0f);
    bolt.Screws = std::move(screws);
    return bolt;
}

LevelFile Board()
{
    LevelFile level;
    level.Name = "Model Board";
    level.Settings.OpenSlots = 1;
    level.Settings.OpenWaitSlots = 8;

    // Added to sizes written with zero depth, so that the board's parts share one thickness.
    const Vec3 depth(0.0f, 0.0f, PartDepth);
    level.Parts.push_back(BoxPart("Plate", Vec3(0.16f, 0.3f, 0.0f) + depth, -0.38f, 0.0f, {"P1", "P2"}));
    level.Bolts.push_back(FrontBolt("P1", -0.38f, 0.08f, {ColorType::Red}));
    level.Bolts.push_back(FrontBolt("P2", -0.38f, -0.08f, {ColorType::Green}));

    level.Parts.push_back(BoxPart("Left", Vec3(0.1f, 0.16f, 0.0f) + depth, -0.2f, 0.0f, {"Shared"}));
    level.Parts.push_back(BoxPart("Right", Vec3(0.1f, 0.16f, 0.0f) + depth, -0.1f, 0.0f, {"Shared"}));
    // Left spans x from -0.25 to -0.15 and Right from -0.15 to -0.05, so x = -0.15 is their common
    // edge.
    level.Bolts.push_back(FrontBolt("Shared", -0.15f, 0.0f, {ColorType::Yellow}));

    level.Parts.push_back(
        BoxPart("Anchor", Vec3(0.5f, 0.1f, 0.0f) + depth, 0.22f, 0.0f, {"R1", "R2", "R3", "Spare"}));
    level.Bolts.push_back(FrontBolt("R1", 0.04f, 0.0f, {ColorType::Red}));
    level.Bolts.push_back(FrontBolt("R2", 0.16f, 0.0f, {ColorType::Green}));
    level.Bolts.push_back(FrontBolt("R3", 0.28f, 0.0f, {ColorType::Yellow}));
    level.Bolts.push_back(
        FrontBolt("Spare", 0.42f, 0.0f, {ColorType::Blue, ColorType::Blue, ColorType::Blue}));

    // The bar dips into the tops of the three bolts' tap boxes, in front of the
    // anchor and above the line from the camera (below) to each bolt's centre.
    const float onTop = boltworks::BoltTapWidth * 0.5f + RailSize.y * 0.5f - RailDip;
    // Centred on R2 and 0.3 wide, the bar spans x from 0.01 to 0.31, which covers R1 at 0.04 and
    // R3 at 0.28 but stops short of Spare at 0.42.
    level.Rails.push_back(BoxRail("Bar", RailSize, Vec3(0.16f, onTop, -0.06f)));
    level.Rails.push_back(BoxRail("Loose", Vec3(0.06f, 0.02f, 0.03f), Vec3(0.42f, 0.12f, -0.06f)));
    return level;
}

void ModelFixture::Load(const LevelFile& level, const Choices& choices)
{
    // The old runtime goes first because its scenes point into content, which the next line
    // overwrites.
    runtime.reset();
    content = TestContent();
    runtime = std::make_unique<platform::Runtime>(Config(choices));
    boltworks::LevelSceneOptions options;
    options.freeCamera = choices.freeCamera;
    options.intro = false;
    boltworks::RegisterLevelScene(*runtime, content, level, options);
    // ASSERT macros return from the enclosing function on failure, so Load has to stay void.
    ASSERT_TRUE(runtime->Scenes().LoadScene(level.Name));
    Step(); // the scene loads at the end of this frame
    Step(); // its first frame: set-up
    ASSERT_NE(boltworks::LevelManager::Instance, nullptr);
    ASSERT_NE(boltworks::ModelManager::Instance, nullptr);
}

void ModelFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        runtime->Step(frameTime);
}

int ModelFixture::Frames(float seconds) const
{
    // Rounding instead of truncating keeps a quotient just under a whole number from losing a
    // frame: 0.65 s at 1/60 s gives 39.
    return static_cast<int>(std::lround(seconds / frameTime));
}

void ModelFixture::Press(Vec2 pixel, int button)
{
    // Queueing alone moves nothing forward; the frame that follows lets the scene respond before
    // the caller looks at it.
    Input().Queue(platform::InputEvent::PointerDown(button, pixel));
    Step();
}

void ModelFixture::MoveTo(Vec2 pixel)
{
    Input().Queue(platform::InputEvent::PointerMove(pixel));
    Step();
}

void ModelFixture::Release(Vec2 pixel, int button)
{
    Input().Queue(platform::InputEvent::PointerUp(button, pixel));
    Step();
}

void ModelFixture::Tap(const std::string& bolt)
{
    // The pixel is worked out once and used for both events, so the pointer does not move between
    // press and release even if the bolt does.
    const Vec2 pixel = BoltPixel(bolt);
    Press(pixel);
    Release(pixel);
}

void ModelFixture::Clear(const std::string& name)
{
    boltworks::BoltManager& bolt = Bolt(name);
    for (std::size_t i = 0; i < bolt.Screws.size(); ++i)
        Tap(name);
    // The last screw's lift, then the bolt's own drop.
    StepSeconds(0.3f + boltworks::BoltManager::HideDelay + 0.1f);
    // Catches a tap that took no screw, for example on a bolt hidden from the camera, here instead
    // of in a later check.
    ASSERT_TRUE(bolt.IsHide) << name << " kept a screw";
}

Vec2 ModelFixture::PixelOf(const Vec3& world)
{
    // The projection uses the camera and node poses of this moment, so a pixel kept from before
    // the model turned no longer matches its point.
    const platform::Camera* camera = platform::Camera::Main(Scene());
    return Vec2(camera->WorldToScreenPoint(world, runtime->GetScreen()));
}

Vec2 ModelFixture::PixelOn(const std::string& node, const Vec3& local)
{
    return PixelOf(NodeOf(node).TransformPoint(local));
}

Vec2 ModelFixture::BoltPixel(const std::string& bolt)
{
    // Aims at the collider's centre, which may lie away from the node's origin.
    return PixelOn(bolt, NodeOf(bolt).GetComponent<platform::BoxCollider>()->center);
}

platform::Node& ModelFixture::NodeOf(const std::string& name)
{
    platform::Node* node = Scene().Find(name);
    EXPECT_NE(node, nullptr) << name;
    return *node;
}

boltworks::BoltManager& ModelFixture::Bolt(const std::string& name)
{
    return *NodeOf(name).GetComponent<boltworks::BoltManager>();
}

boltworks::PartManager& ModelFixture::Part(const std::string& name)
{
    return *NodeOf(name).GetComponent<boltworks::PartManager>();
}

boltworks::RailView& ModelFixture::Rail(const std::string& name)
{
    return *NodeOf(name).GetComponent<boltworks::RailView>();
}

bool ModelFixture::IsFalling(const std::string& piece)
{
    const auto* body = NodeOf(piece).GetComponent<platform::RigidBody>();
    // A piece without a rigid body counts as not falling.
    return body && !body->isKinematic;
}

float TurnAngle(const Quat& from, const Quat& to)
{
    // Multiplying by the inverse on the right gives the turn in world space: applied after from,
    // it yields to.
    const Quat turn = to * glm::inverse(from);
    const float sine = glm::length(Vec3(turn.x, turn.y, turn.z));
    // The vector part's length is the sine of half the angle and w its cosine. Taking w without
    // its sign measures the shorter way round, from 0 to 180 degrees: a turn of 270 has a half
    // angle of 135, which becomes 45 and returns 90. atan2 also stays accurate for tiny turns,
    // where an arccosine of w would not.
    return glm::degrees(2.0f * std::atan2(sine, std::abs(turn.w)));
}

Vec3 TurnAxis(const Quat& from, const Quat& to)
{
    Quat turn = to * glm::inverse(from);
    // A quaternion and its negative are the same rotation. Choosing the one with positive w makes
    // the axis belong to the shorter turn that TurnAngle measures.
    if (turn.w < 0.0f) turn = -turn;
    const Vec3 axis(turn.x, turn.y, turn.z);
    const float length = glm::length(axis);
    // With almost no turn the vector part has no usable direction, and dividing by its length
    // would blow up rounding noise or divide by zero.
    return length > 1e-7f ? axis / length : Vec3(0.0f);
}

} // namespace modeltest
