/*
 * Builds small levels as plain data, loads them into a runtime and plays them by queued pointer
 * events. A press or release is queued first and handled in the frame run straight after it, so
 * timing in the tests is counted in whole frames. Those frames go through one stepping method,
 * which keeps the counter that the sound log reads. Loading has to come first, because the level,
 * its canvas and its bolts are reached through the level instance and the active scene.
 */
#include "tests/play/PlayFixture.h"

#include <ostream>

#include "anim/KinevoExtension.h"
#include "audio/AudioManager.h"
#include "meta/KeyConstants.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/TextLabel.h"
#include "scenes/GameScenes.h"

namespace play
{

using boltworks::ColorType;
using boltworks::SoundType;
using platform::Vec2;
using platform::Vec3;

namespace
{
// Where a piece in the way out of a bolt stands: well out along its forward
// axis and a little above its line, so the probe meets it and the ray from
// the camera (which comes from below) passes under it.
constexpr float InTheWayZ = -0.5f;
constexpr float InTheWayRise = 0.005f;
constexpr Vec3 InTheWaySize{0.06f, 0.04f, 0.02f};

// A fixed seed makes the runtime's random choices repeat from run to run.
platform::RuntimeConfig Config()
{
    platform::RuntimeConfig config;
    config.seed = 7;
    return config;
}
} // namespace

// The half turn about y points the bolt's forward axis towards negative z, the side the camera
// looks from. Screws are listed from the bottom up, so the last one is the first to come off.
boltworks::BoltData FrontBolt(std::string name, float x, float y, std::vector<ColorType> screws)
{
    boltworks::BoltData bolt;
    bolt.Name = std::move(name);
    bolt.Position = Vec3(x, y, -0.04f);
    bolt.Rotation = Vec3(0.0f, 180.0f, 0.0f);
    bolt.Screws = std::move(screws);
    return bolt;
}

boltworks::LevelFile PlateLevel(std::vector<boltworks::BoltData> bolts, int openSlots, int openWaitSlots)
{
    boltworks::LevelFile level;
    level.Name = "Play Level";
    level.Settings.OpenSlots = openSlots;
    level.Settings.OpenWaitSlots = openWaitSlots;
    boltworks::PartData plate;
    plate.Name = "Plate";
    plate.Size = Vec3(0.8f, 0.5f, 0.06f);
    // The names are copied before the bolts are moved into the level below; the other way round,
    // the plate would be left without its bolts.
    for (const auto& bolt : bolts)
        plate.Bolts.push_back(bolt.Name);
    level.Parts.push_back(plate);
    level.Bolts = std::move(bolts);
    return level;
}

// Only x and y follow the bolt, while z is fixed, so this suits bolts that face negative z. A
// front bolt at z -0.04 gets its blocker 0.46 further out.
boltworks::PartData BlockerInFrontOf(const boltworks::BoltData& bolt)
{
    boltworks::PartData part;
    part.Name = "Blocker " + bolt.Name;
    part.Size = InTheWaySize;
    part.Position = Vec3(bolt.Position.x, bolt.Position.y + InTheWayRise, InTheWayZ);
    return part;
}

boltworks::RailData RailInFrontOf(const boltworks::BoltData& bolt)
{
    boltworks::RailData rail;
    rail.Name = "Rail " + bolt.Name;
    rail.Size = InTheWaySize;
    rail.Position = Vec3(bolt.Position.x, bolt.Position.y + InTheWayRise, InTheWayZ);
    return rail;
}

// Worked out from where the slot's node is at the time of the call, so compare against it once the
// slot has stopped moving.
Vec3 RestingPlace(const boltworks::SlotView& slot)
{
    return slot.GetNode().Position() + slot.GetNode().Up() * boltworks::KinevoExtension::SlotOffset;
}

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

boltworks::GameContent TestContent()
{
    boltworks::GameContent content;
    // Each colour gets meshes of its own, such as "screw-Red", "box-Red" and "lid-Red", so a test
    // can tell from the look which colour an object was given.
    for (const std::string_view name : boltworks::ColorTypeNames)
    {
        const auto type = *boltworks::ColorTypeFromName(name);
        const std::string n(name);
        content.colors.screwColors.push_back({type, platform::MakeBoxMesh(Vec3(0.02f), "screw-" + n)});
        content.colors.containerColors.push_back({type, platform::MakeBoxMesh(Vec3(0.003f), "box-" + n)});
        content.colors.lidColors.push_back({type, platform::MakeBoxMesh(Vec3(0.003f), "lid-" + n)});
    }
    for (const std::string_view name : boltworks::SoundTypeNames)
    {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->name = std::string(name);
        clip->seconds = 0.1f;
        content.sounds.push_back({*boltworks::SoundTypeFromName(name), clip, 1.0f});
    }
    content.music = std::make_shared<platform::AudioClip>();
    // Three separate objects, because tests tell a concealed screw from an open one by comparing
    // material pointers.
    content.screwMaterial = std::make_shared<platform::Material>("Color");
    content.unknownMaterial = std::make_shared<platform::Material>("UnknownColor");
    content.transparentMaterial = std::make_shared<platform::Material>("ColorTransparent");
    return content;
}

void PrintTo(const Heard& heard, std::ostream* os)
{
    *os << boltworks::SoundTypeName(heard.type) << "@" << heard.frame;
}

PlayFixture::PlayFixture() : content(TestContent()), runtime(Config())
{
    runtime.GetSettings().SetInt(boltworks::KeyConstants::Audio, 1);
}

// Can be called again within one test: the new level replaces the old, but the frame counter and
// the sound log carry on. The intro flag is read here, so set it beforehand.
void PlayFixture::Load(const boltworks::LevelFile& level)
{
    boltworks::LevelSceneOptions options;
    options.intro = playIntro;
    boltworks::RegisterLevelScene(runtime, content, level, options);
    ASSERT_TRUE(runtime.Scenes().LoadScene(level.Name));
    Step(); // the load happens at the end of this frame
    Step(); // the level's first frame: set-up
    ASSERT_NE(boltworks::LevelManager::Instance, nullptr);
    // Attached after the two frames above, so sounds played during set-up are not in the log. The
    // frame number is read when the sound plays, not when the callback is made.
    Level().AudioManager->onPlayed = [this](SoundType type) { heard.push_back({type, frame}); };
}

void PlayFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // Counted before the runtime runs, so callbacks made during the frame already see its
        // number. With zero or fewer frames asked for, nothing runs.
        ++frame;
        runtime.Step(frameTime);
    }
}

void PlayFixture::Settle()
{
    // The limit of 6000 frames, 100 seconds of play, turns a tween that never finishes into a
    // failure instead of a hang. If nothing is playing, no frame is run.
    for (int i = 0; i < 6000 && runtime.GetTweens().EndingCount() > 0; ++i)
        Step();
    ASSERT_EQ(runtime.GetTweens().EndingCount(), 0u);
}

void PlayFixture::Press(Vec2 pixel)
{
    runtime.GetInput().Queue(platform::InputEvent::PointerDown(0, pixel));
    Step();
}

void PlayFixture::Release(Vec2 pixel)
{
    runtime.GetInput().Queue(platform::InputEvent::PointerUp(0, pixel));
    Step();
}

// The pixel is worked out once, so the release lands where the press did even if the camera or the
// bolt moves in between.
void PlayFixture::Tap(const std::string& bolt)
{
    const Vec2 pixel = BoltPixel(bolt);
    Press(pixel);
    Release(pixel);
}

Vec2 PlayFixture::PixelOf(const Vec3& world)
{
    const platform::Camera* camera = platform::Camera::Main(*runtime.ActiveScene());
    return Vec2(camera->WorldToScreenPoint(world, runtime.GetScreen()));
}

// The collider's centre is in the bolt's own space, so it goes through the node's transform before
// it is projected.
Vec2 PlayFixture::BoltPixel(const std::string& bolt)
{
    const platform::Node& node = Bolt(bolt).GetNode();
    return PixelOf(node.TransformPoint(node.GetComponent<platform::BoxCollider>()->center));
}

// The name must exist in the active scene. A fatal assertion cannot be used in a function that
// returns a value, so the expectation only reports the name.
boltworks::BoltManager& PlayFixture::Bolt(const std::string& name)
{
    platform::Node* node = runtime.ActiveScene() ? runtime.ActiveScene()->Find(name) : nullptr;
    EXPECT_NE(node, nullptr) << name;
    return *node->GetComponent<boltworks::BoltManager>();
}

std::string PlayFixture::CounterText()
{
    return Canvas().screwText->text;
}

boltworks::SoundAction PlayFixture::Recorder()
{
    return [this](SoundType type) { heard.push_back({type, frame}); };
}

// In the order played, with repeats kept: two lifts in one frame give that frame twice, so the
// size of the result counts sounds, not frames.
std::vector<int> PlayFixture::FramesOf(SoundType type) const
{
    std::vector<int> frames;
    for (const Heard& h : heard)
        if (h.type == type) frames.push_back(h.frame);
    return frames;
}

// Half a frame is added before the cut to a whole number, so 0.3 s gives 18 even if the division
// comes out just below it. Meant for times of zero or more.
int PlayFixture::Frames(float seconds) const
{
    return static_cast<int>(seconds / frameTime + 0.5f);
}

} // namespace play
