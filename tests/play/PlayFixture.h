#pragma once
// A level built from a small level file into a real runtime, stepped frame by
// frame at a fixed rate, with taps aimed at bolts through the camera and a log
// of every sound with the frame it played in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundType.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "data/LevelFile.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"
#include "ui/CanvasManager.h"

namespace play
{

using boltworks::ColorType;

/// A bolt on the front of the plate at (x, y), its screws facing the camera.
boltworks::BoltData FrontBolt(std::string name, float x, float y, std::vector<ColorType> screws);
/// One plate held by `bolts`, with `openSlots` boxes and `openWaitSlots` wait slots open.
boltworks::LevelFile PlateLevel(std::vector<boltworks::BoltData> bolts, int openSlots = 2,
                                int openWaitSlots = 5);
/// A part held by no bolt standing in the way out of `bolt`, clear of the line from the camera to it.
boltworks::PartData BlockerInFrontOf(const boltworks::BoltData& bolt);
/// A rail in the same place.
boltworks::RailData RailInFrontOf(const boltworks::BoltData& bolt);

/// Where a screw comes to rest in `slot`: just above it along its up axis.
platform::Vec3 RestingPlace(const boltworks::SlotView& slot);
/// Each component of `actual` within `tolerance` of `expected`.
void ExpectNear(const platform::Vec3& actual, const platform::Vec3& expected, float tolerance = 1e-4f);

/// Meshes and a sound row for every colour and sound, without any files.
boltworks::GameContent TestContent();

/// A sound and the frame it played in.
struct Heard
{
    boltworks::SoundType type;
    int frame;
    bool operator==(const Heard&) const = default;
};

/// "ScrewUp@12" in failure messages.
void PrintTo(const Heard& heard, std::ostream* os);

class PlayFixture : public ::testing::Test
{
protected:
    PlayFixture();

    /// Builds `level`, runs its first frame and starts logging its sounds.
    void Load(const boltworks::LevelFile& level);
    /// Runs `frames` frames of `frameTime`.
    void Step(int frames = 1);
    /// Runs frames until no tween is left but the endless ones (the win screen's rays, the
    /// roulette's cursor); falling bodies may still move.
    void Settle();

    /// A press over `pixel` in one frame.
    void Press(platform::Vec2 pixel);
    /// A release over `pixel` in one frame.
    void Release(platform::Vec2 pixel);
    /// Press, then release the next frame; the release frame is the frame of the tap.
    void Tap(const std::string& bolt);
    /// The pixel the centre of a bolt's collider lands on.
    platform::Vec2 BoltPixel(const std::string& bolt);
    /// The pixel a world point lands on.
    platform::Vec2 PixelOf(const platform::Vec3& world);

    boltworks::LevelManager& Level() { return *boltworks::LevelManager::Instance; }
    boltworks::CanvasManager& Canvas()
    {
        return dynamic_cast<boltworks::CanvasManager&>(*Level().canvasManager);
    }
    boltworks::BoltManager& Bolt(const std::string& name);
    boltworks::ScrewView& Screw(const std::string& bolt, int index) { return *Bolt(bolt).Screws.at(index); }
    boltworks::SlotBoxView& Box(int index) { return *Level().slotBoxes.at(index); }
    boltworks::SlotView& WaitSlot(int index) { return *Level().waitSlots.at(index); }
    /// The screw counter as shown ("8/9").
    std::string CounterText();

    /// A sound callback that logs into `heard` like the level's own sounds.
    boltworks::SoundAction Recorder();
    /// The frames in which `type` was heard.
    std::vector<int> FramesOf(boltworks::SoundType type) const;
    /// Frames covering `seconds` at the fixture's frame rate.
    int Frames(float seconds) const;

    platform::RecordingHaptics& Haptics()
    {
        return static_cast<platform::RecordingHaptics&>(runtime.GetHaptics());
    }
    platform::RecordingAnalytics& Analytics()
    {
        return static_cast<platform::RecordingAnalytics&>(runtime.GetAnalytics());
    }

    // The content outlives the runtime, whose scenes point into it.
    boltworks::GameContent content;
    platform::Runtime runtime;
    float frameTime = 1.0f / 60.0f;
    /// Levels open with their 3.5 s opening; off by default, so a test plays from the first frame.
    bool playIntro = false;
    /// Frames run so far; a sound played during a frame is logged with its number.
    int frame = 0;
    std::vector<Heard> heard;
};

} // namespace play
