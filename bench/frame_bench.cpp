// Headless frames of the 60-screw level and of levels made from it by tiling
// its model 2, 4, 8 and 108 times (120, 240, 480 and 6,480 screws; the last has
// 3,024 bolts): idle (the model turning by itself), busy (ten screws in
// flight), the physics step alone while the model turns, and a tap on a
// turned model. Each benchmark steps, frame by frame in turn, its level and the
// 60-screw level in the same state (and, for whole frames, an empty scene), so
// its ratios are measured in the same run under the same machine load:
//   x60    the figure against the 60-screw level's (the growth);
//   xEmpty the frame against an empty scene's frame (the floor);
//   goal   1 when the goal holds: the 60-screw idle frame <= 0.15 ms and busy
//          frame <= 0.2 ms; 480 screws <= 3 x the 60-screw figure; 3,024 bolts
//          well inside a 60 fps frame (idle <= 1.67 ms, a tap <= 16.7 ms).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Runtime.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"

namespace
{

using boltworks::LevelFile;
using platform::Vec3;

constexpr float Frame = 1.0f / 60.0f;
constexpr const char* BaseLevel = "Level 6";
// Idle turning starts 4 s after the first frame.
constexpr int IdleWarmUpFrames = 300;
// Ten screws launched one a frame are all still flying for the next 20 frames.
constexpr int ScrewsInFlight = 10;
constexpr int BusyFrames = 20;
// Taps before the level is loaded afresh, so that it never ends.
constexpr int TapsPerLoad = 3;
// Degrees the model is turned by hand before each tap, and a frame of the idle turn.
constexpr float TurnBeforeTap = 5.0f;
constexpr float IdleTurn = 8.0f * Frame;
// Tiles of the model stand this far apart on a grid about twice as wide as high.
constexpr float TileSpacing = 1.4f;
constexpr int ManyBoltsCopies = 108;

const boltworks::GameContent& Content()
{
    static const boltworks::GameContent content =
        boltworks::LoadGameContent(BOLTWORKS_BENCH_CONTENT_DIR).Value();
    return content;
}

const LevelFile& Base()
{
    static const LevelFile base = Content().index.LoadLevel(BaseLevel).Value();
    return base;
}

// The base level's model `copies` times over, side by side.
LevelFile Tiled(int copies)
{
    const LevelFile& base = Base();
    if (copies == 1) return base;
    LevelFile level = base;
    level.Name = base.Name + " x" + std::to_string(copies);
    level.Parts.clear();
    level.Bolts.clear();
    level.Rails.clear();
    const int rows = std::max(1, static_cast<int>(std::lround(std::sqrt(copies / 2.0))));
    const int columns = (copies + rows - 1) / rows;
    for (int i = 0; i < copies; ++i)
    {
        const Vec3 offset(
            (static_cast<float>(i % columns) - 0.5f * static_cast<float>(columns - 1)) * TileSpacing,
            (static_cast<float>(i / columns) - 0.5f * static_cast<float>(rows - 1)) * TileSpacing, 0.0f);
        const std::string suffix = "#" + std::to_string(i + 1);
        for (boltworks::PartData part : base.Parts)
        {
            part.Name += suffix;
            part.Position += offset;
            for (std::string& bolt : part.Bolts)
                bolt += suffix;
            level.Parts.push_back(std::move(part));
        }
        for (boltworks::BoltData bolt : base.Bolts)
        {
            bolt.Name += suffix;
            bolt.Position += offset;
            level.Bolts.push_back(std::move(bolt));
        }
        for (boltworks::RailData rail : base.Rails)
        {
            rail.Name += suffix;
            rail.Position += offset;
            level.Rails.push_back(std::move(rail));
        }
    }
    return level;
}

int ScrewCount(const LevelFile& level)
{
    int screws = 0;
    for (const auto& bolt : level.Bolts)
        screws += static_cast<int>(bolt.Screws.size());
    return screws;
}

template <class Work> double Timed(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A runtime showing one level.
class Rig
{
public:
    explicit Rig(LevelFile level) : name_(level.Name)
    {
        // The level as it plays, past its opening.
        boltworks::RegisterLevelScene(runtime_, Content(), std::move(level), {.intro = false});
        Load();
    }

    void Load()
    {
        runtime_.Scenes().LoadScene(name_);
        runtime_.Step(Frame); // the load happens at the end of this frame
        runtime_.Step(Frame); // the level's first frame: set-up
    }
    void Step() { runtime_.Step(Frame); }
    double TimedFrame()
    {
        return Timed([this] { runtime_.Step(Frame); });
    }
    platform::Node& Model() const { return boltworks::ModelManager::Instance->GetNode(); }
    platform::PhysicsWorld& World() { return *runtime_.ActiveScene()->Find<platform::PhysicsWorld>(); }

    /// The pixel of the first bolt with screws whose centre is on screen (and, with `free`, whose screw
    /// may come out), after the `skip` before it; false when there is none.
    bool BoltInView(bool free, int skip, platform::Vec2& pixel)
    {
        auto& level = *boltworks::LevelManager::Instance;
        const auto* camera = platform::Camera::Main(*runtime_.ActiveScene());
        const auto& screen = runtime_.GetScreen();
        for (auto* part : boltworks::ModelManager::Instance->Parts)
            for (auto* bolt : part->Bolts)
            {
                if (!bolt->GetLastScrew() || (free && !level.IsCanExtract(*bolt))) continue;
                const auto* box = bolt->GetNode().GetComponent<platform::BoxCollider>();
                const Vec3 p =
                    camera->WorldToScreenPoint(bolt->GetNode().TransformPoint(box->center), screen);
                if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(screen.Width()) ||
                    p.y >= static_cast<float>(screen.Height()) || skip-- > 0)
                    continue;
                pixel = platform::Vec2(p.x, p.y);
                return true;
            }
        return false;
    }
    void Press(platform::Vec2 pixel)
    {
        runtime_.GetInput().Queue(platform::InputEvent::PointerDown(0, pixel));
    }
    void Release(platform::Vec2 pixel)
    {
        runtime_.GetInput().Queue(platform::InputEvent::PointerUp(0, pixel));
    }

    /// Taps free bolts in view, one a frame, until ten screws are on their way
    /// (a tap that takes nothing moves on to the next bolt).
    void Launch()
    {
        auto& level = *boltworks::LevelManager::Instance;
        platform::Vec2 pixel;
        for (int missed = 0;
             level.screwsMax - level.screwsAmount < ScrewsInFlight && BoltInView(true, missed, pixel);)
        {
            const int before = level.screwsAmount;
            Press(pixel);
            Release(pixel);
            Step();
            if (level.screwsAmount == before) ++missed;
        }
    }

private:
    platform::Runtime runtime_{platform::RuntimeConfig{}};
    std::string name_;
};

// Whole frames of a level idle, with the model turning by itself.
struct IdleRig : Rig
{
    explicit IdleRig(LevelFile level) : Rig(std::move(level))
    {
        for (int i = 0; i < IdleWarmUpFrames; ++i)
            Step();
    }
    double Measure() { return TimedFrame(); }
};

// Whole frames of a level with ten screws in flight.
struct BusyRig : Rig
{
    using Rig::Rig;
    double Measure()
    {
        if (framesLeft == 0)
        {
            Load();
            Launch();
            framesLeft = BusyFrames;
        }
        --framesLeft;
        return TimedFrame();
    }
    int framesLeft = 0;
};

// The physics step alone, after the model was turned by hand as the idle turn does.
struct PhysicsRig : Rig
{
    using Rig::Rig;
    double Measure()
    {
        Model().SetRotation(platform::AngleAxis(IdleTurn, Vec3(0, 1, 0)) * Model().Rotation());
        return Timed([this] { World().Step(Frame); });
    }
};

// The press and release frames of a tap on a bolt in view, after the model was
// turned by hand (as a drag ends), so the physics must catch up with it.
struct TapRig : Rig
{
    using Rig::Rig;
    double Measure()
    {
        if (taps == TapsPerLoad)
        {
            Load();
            taps = 0;
        }
        Model().SetRotation(platform::AngleAxis(TurnBeforeTap, Vec3(0, 1, 0)) * Model().Rotation());
        platform::Vec2 pixel(0.0f);
        BoltInView(false, taps++, pixel);
        Press(pixel);
        const double press = TimedFrame();
        Release(pixel);
        return press + TimedFrame();
    }
    int taps = 0;
};

// A runtime with an empty scene: the floor of a headless frame.
struct EmptyRig
{
    EmptyRig()
    {
        runtime.Scenes().Register("Empty", [](platform::Scene&) {});
        runtime.Scenes().LoadScene("Empty");
        runtime.Step(Frame);
    }
    double Measure()
    {
        return Timed([this] { runtime.Step(Frame); });
    }
    platform::Runtime runtime{platform::RuntimeConfig{}};
};

struct Budget
{
    double base = 0.0; ///< milliseconds for the 60-screw figure (0: none)
    double many = 0.0; ///< milliseconds for the 3,024-bolt figure (0: none)
};

// Runs `RigType` on the tiled level and on the 60-screw level in turn, and an
// empty scene when `floor` is set; reports the ratios and the goal.
template <class RigType> void Compare(benchmark::State& state, Budget budget, bool floor)
{
    const int copies = static_cast<int>(state.range(0));
    const LevelFile level = Tiled(copies);
    RigType rig(level);
    RigType reference(Base());
    std::unique_ptr<EmptyRig> empty = floor ? std::make_unique<EmptyRig>() : nullptr;
    double levelSeconds = 0.0;
    double referenceSeconds = 0.0;
    double emptySeconds = 0.0;
    for (auto _ : state)
    {
        const double seconds = rig.Measure();
        state.SetIterationTime(seconds);
        levelSeconds += seconds;
        referenceSeconds += reference.Measure();
        if (empty) emptySeconds += empty->Measure();
    }
    const double milliseconds = levelSeconds / static_cast<double>(state.iterations()) * 1e3;
    const double growth = levelSeconds / referenceSeconds;
    state.counters["screws"] = ScrewCount(level);
    state.counters["x60"] = growth;
    if (empty) state.counters["xEmpty"] = levelSeconds / emptySeconds;
    if (copies == 1 && budget.base > 0.0)
        state.counters["goal"] = milliseconds <= budget.base;
    else if (copies == 8)
        state.counters["goal"] = growth <= 3.0;
    else if (copies == ManyBoltsCopies && budget.many > 0.0)
        state.counters["goal"] = milliseconds <= budget.many;
}

// The 60-screw level and its tilings up to 480 screws, timed by hand.
void TiledLevels(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The same and the 3,024-bolt level.
void EveryLevel(benchmark::internal::Benchmark* b)
{
    TiledLevels(b);
    b->Arg(ManyBoltsCopies);
}

void HeadlessFrameIdle(benchmark::State& state)
{
    Compare<IdleRig>(state, {0.15, 1.67}, true);
}
BENCHMARK(HeadlessFrameIdle)->Apply(EveryLevel);

void HeadlessFrameBusy(benchmark::State& state)
{
    Compare<BusyRig>(state, {0.2, 0.0}, true);
}
BENCHMARK(HeadlessFrameBusy)->Apply(TiledLevels);

void PhysicsStepTurning(benchmark::State& state)
{
    Compare<PhysicsRig>(state, {}, false);
}
BENCHMARK(PhysicsStepTurning)->Apply(EveryLevel);

void TapAfterTurning(benchmark::State& state)
{
    Compare<TapRig>(state, {0.0, 16.7}, false);
}
// A fixed count: every few taps the level is built afresh, which is slow for the biggest one.
BENCHMARK(TapAfterTurning)
    ->Arg(1)
    ->Arg(8)
    ->Arg(ManyBoltsCopies)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
