#include "tools/levelcheck/LivePlay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "anim/KinevoExtension.h"
#include "board/BoltManager.h"
#include "board/SlotBoxView.h"
#include "core/LevelManager.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "tools/levelcheck/Turns.h"

namespace boltworks::check
{

using platform::Vec2;

namespace
{
using Json = nlohmann::ordered_json;

// Drags press where the live interface leaves the board free: lanes through the middle of the
// screen, found by stepping out from its centre this far at a time until a press there would
// land on the interface (or on a box, which a press offers for sale when it is locked), and
// kept this far inside.
constexpr float LaneStep = 4.0f;
constexpr float LaneMargin = 8.0f;
// The most the pointer moves per frame (slow enough that the turn speed never reaches the
// game's cap), and the longest drag per press.
constexpr float MaxStepPixels = 12.0f;
constexpr float MaxDragPixels = 390.0f;
// Pointer positions are kept to a 1/64 pixel grid, so they read back exactly from the script.
constexpr float PixelGrid = 64.0f;
// A turn that ends further than this from its pose gets another go, at most twice.
constexpr float TurnTolerance = 0.75f;
constexpr int TurnAttempts = 3;
// The inertia is waited out until what it still has to turn is below this (degrees).
constexpr float InertiaLeft = 0.05f;
// Frames allowed for the inertia to die away and for the board to settle after a tap.
constexpr int MaxStillFrames = 600;
constexpr int MaxSettleFrames = 60 * 30;
constexpr int MaxLockedFrames = 60 * 30;
// A falling piece is at rest once it has moved less than RestDistance over RestSpan frames, where
// it lies or where it lies on the model (which carries it while it turns by itself).
constexpr std::size_t RestSpan = 20;
constexpr float RestDistance = 0.01f;
// Frames after the win, for the end screen to open before the final state line.
constexpr int EndFrames = 60;

Vec2 OnGrid(Vec2 p)
{
    return {std::round(p.x * PixelGrid) / PixelGrid, std::round(p.y * PixelGrid) / PixelGrid};
}

} // namespace

// Plays taps through its own game and writes down every command as a script line.
class Player
{
public:
    Player(const LevelFile& level, const GameContent& content, GameBoard& board, const Rules& rules)
        : game_(level, content), board_(board), rules_(rules), state_(rules.Start())
    {
        // The game has marked the tutorials as seen after its first frame; so does the script.
        for (const std::string& key : TutorialKeys())
            result_.script.push_back(Json{{"do", "set"}, {"key", key}, {"int", 1}}.dump());
    }

    const State& Now() const { return state_; }

    LivePlayResult Play(const std::vector<int>& taps)
    {
        result_.failedTap = -1;
        result_.problem.clear();
        result_.refused = result_.diverged = false;
        taps_ = taps;
        along_.assign(1, state_);
        for (int bolt : taps)
        {
            along_.push_back(along_.back());
            rules_.Tap(along_.back(), bolt);
        }
        for (std::size_t i = 0; i < taps.size(); ++i)
        {
            const int bolt = taps[i];
            if (!WaitForBoard())
                return Fail(i, "the board stayed locked before tap " + std::to_string(i + 1));
            if (!Reach(i))
                return Refuse(i, FindLanes()
                                     ? "no turn brought bolt " + Name(bolt) + " into the tap ray's reach"
                                     : "the interface leaves no room to drag the model around");
            const std::vector<int> before = LiveRemaining();
            TapBolt(bolt);
            const std::vector<int> after = LiveRemaining();
            if (after[static_cast<std::size_t>(bolt)] == before[static_cast<std::size_t>(bolt)])
                return Refuse(i, "the tap on bolt " + Name(bolt) + " took nothing" + Blocking(bolt));
            for (int b = 0; b < game_.BoltCount(); ++b)
                if (b != bolt && after[static_cast<std::size_t>(b)] != before[static_cast<std::size_t>(b)])
                {
                    result_.diverged = true;
                    return Refuse(i, "the tap meant for bolt " + Name(bolt) + " took a screw of bolt " +
                                         Name(b));
                }
            rules_.Tap(state_, bolt);
            result_.played.push_back(bolt);
            WaitForPlacement();
            if (MayGoOn(i + 1)) continue;
            Settle();
            if (std::string differs = Compare(); !differs.empty())
            {
                result_.diverged = true;
                return Fail(i, "after tap " + std::to_string(result_.played.size()) + " (" + Name(bolt) +
                                   ") the game and the rules disagree: " + differs);
            }
        }
        Frames(EndFrames);
        Flush();
        result_.script.push_back(Json{{"do", "state"}}.dump());
        result_.won = game_.Level().IsWin;
        result_.seconds = frames_ * FrameSeconds;
        if (!result_.won)
        {
            result_.diverged = true;
            return Fail(taps.size(), "the order ended without the game declaring the level won");
        }
        return result_;
    }

private:
    std::string Name(int bolt) const { return rules_.Model().boltNames[static_cast<std::size_t>(bolt)]; }

    LivePlayResult Refuse(std::size_t tap, const std::string& problem)
    {
        result_.refused = true;
        return Fail(tap, problem);
    }

    LivePlayResult Fail(std::size_t tap, const std::string& problem)
    {
        Flush();
        result_.won = false;
        result_.failedTap = static_cast<int>(tap);
        result_.problem = problem;
        result_.seconds = frames_ * FrameSeconds;
        return result_;
    }

    // Why the live game let a tap on a bolt take nothing, for a report.
    std::string Blocking(int bolt)
    {
        if (platform::PressStartedOnUi(game_.Scene())) return "; the interface took the press";
        if (game_.Level().IsBlock) return "; the board was locked";
        const platform::Camera* camera = platform::Camera::Main(game_.Scene());
        auto* world = game_.Scene().Find<platform::PhysicsWorld>();
        const auto point = game_.TapPoint(bolt);
        if (camera && world && point)
            if (const auto hit = world->RaycastFromCamera(*camera, game_.Runtime().GetScreen(), *point);
                hit && hit->node != &game_.Bolt(bolt).GetNode())
                return "; the tap ray met " + hit->node->Name() + " first";
        std::vector<std::string> names;
        for (platform::Node* node : InProbe(game_.Level(), game_.Bolt(bolt), false))
            if (node->Layer() != game_.Level().railLayer) names.push_back(node->Name());
        if (names.empty()) return "";
        std::string out = "; in its way in the game: ";
        for (std::size_t i = 0; i < names.size(); ++i)
            out += (i ? ", " : "") + names[i];
        return out;
    }

    std::vector<int> LiveRemaining()
    {
        std::vector<int> remaining;
        for (int b = 0; b < game_.BoltCount(); ++b)
        {
            const auto& screws = game_.Bolt(b).Screws;
            remaining.push_back(static_cast<int>(
                std::count_if(screws.begin(), screws.end(), [](const ScrewView* s) { return !s->IsHide; })));
        }
        return remaining;
    }

    // The script's commands, run the way the headless mode runs them.
    void Step()
    {
        game_.Step();
        ++frames_;
        // The last positions of every piece that has left the model, in the world and on the model.
        const platform::Node& model = game_.Model().GetNode();
        for (const platform::RigidBody* body : Bodies())
        {
            if (body->isKinematic) continue;
            Track& track = tracks_[body];
            const platform::Vec3 at = body->GetNode().Position();
            track.world.push_back(at);
            track.onModel.push_back(model.InverseTransformPoint(at));
            if (track.world.size() > RestSpan)
            {
                track.world.erase(track.world.begin());
                track.onModel.erase(track.onModel.begin());
            }
        }
    }

    // The bodies of the pieces that are still in play (switched-off ones are gone for good):
    // every part and rail has one from the start, a bolt gets one when it drops.
    const std::vector<const platform::RigidBody*>& Bodies()
    {
        if (bodyOwners_.empty())
        {
            for (int p = 0; p < game_.PartCount(); ++p)
                bodyOwners_.push_back(&game_.Part(p).GetNode());
            for (int r = 0; r < game_.RailCount(); ++r)
                bodyOwners_.push_back(&game_.Rail(r).GetNode());
            for (int b = 0; b < game_.BoltCount(); ++b)
                bodyOwners_.push_back(&game_.Bolt(b).GetNode());
            bodies_.assign(bodyOwners_.size(), nullptr);
        }
        live_.clear();
        for (std::size_t i = 0; i < bodyOwners_.size(); ++i)
        {
            if (!bodies_[i]) bodies_[i] = bodyOwners_[i]->GetComponent<platform::RigidBody>();
            if (bodies_[i] && bodyOwners_[i]->ActiveInHierarchy()) live_.push_back(bodies_[i]);
        }
        return live_;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Step();
        pendingFrames_ += n;
    }
    void Flush()
    {
        if (pendingFrames_ == 0) return;
        result_.script.push_back(Json{{"do", "frames"}, {"count", pendingFrames_}}.dump());
        pendingFrames_ = 0;
    }
    void Pointer(const char* what, Vec2 p, const platform::InputEvent& event)
    {
        Flush();
        result_.script.push_back(what[0] == 'r' ? Json{{"do", what}}.dump()
                                                : Json{{"do", what}, {"x", p.x}, {"y", p.y}}.dump());
        game_.Runtime().GetInput().Queue(event);
        Step();
    }
    void Press(Vec2 p) { Pointer("press", p, platform::InputEvent::PointerDown(0, p)); }
    void Move(Vec2 p) { Pointer("move", p, platform::InputEvent::PointerMove(p)); }
    void Release()
    {
        const Vec2 p = game_.Runtime().GetInput().PointerPosition();
        Pointer("release", p, platform::InputEvent::PointerUp(0, p));
    }
    void TapBolt(int bolt)
    {
        Flush();
        result_.script.push_back(Json{{"do", "tap"}, {"bolt", Name(bolt)}}.dump());
        const Vec2 point = game_.TapPoint(bolt).value_or(Vec2(0.0f));
        platform::Input& input = game_.Runtime().GetInput();
        input.Queue(platform::InputEvent::PointerDown(0, point));
        Step();
        input.Queue(platform::InputEvent::PointerUp(0, point));
        Step();
    }

    platform::Quat Pose() { return game_.Model().GetNode().Rotation(); }

    // Whether a press at `p` reaches the board and can start a turn: on the screen, not on the
    // interface, and not on a box.
    bool PressFree(Vec2 p)
    {
        if (!game_.OnScreen(p) || platform::PressWouldStartOnUi(game_.Scene(), p)) return false;
        const platform::Camera* camera = platform::Camera::Main(game_.Scene());
        auto* world = game_.Scene().Find<platform::PhysicsWorld>();
        if (!camera || !world) return true;
        const auto hit = world->RaycastFromCamera(*camera, game_.Runtime().GetScreen(), p);
        return !hit || !hit->node->GetComponent<SlotBoxView>();
    }

    // How far from `from` along `direction` presses stay free, in whole steps.
    float FreeReach(Vec2 from, Vec2 direction)
    {
        float reach = 0.0f;
        while (PressFree(from + direction * (reach + LaneStep)))
            reach += LaneStep;
        return std::max(0.0f, reach - LaneMargin);
    }

    // The lanes the drags run along: a column through the centre of the screen and a row
    // through the middle of that column's free stretch.
    struct Lanes
    {
        float column = 0.0f, bottom = 0.0f, top = 0.0f;
        float row = 0.0f, left = 0.0f, right = 0.0f;
    };
    const std::optional<Lanes>& FindLanes()
    {
        // Found once, and again when the interface has come over one of the presses.
        if (lanes_ && PressFree({lanes_->column, lanes_->bottom}) &&
            PressFree({lanes_->column, lanes_->top}) && PressFree({lanes_->left, lanes_->row}) &&
            PressFree({lanes_->right, lanes_->row}))
            return lanes_;
        lanes_.reset();
        const platform::Screen& screen = game_.Runtime().GetScreen();
        const Vec2 centre =
            OnGrid(Vec2(static_cast<float>(screen.Width()), static_cast<float>(screen.Height())) * 0.5f);
        if (!PressFree(centre)) return lanes_;
        Lanes lanes;
        lanes.column = centre.x;
        lanes.bottom = centre.y - FreeReach(centre, Vec2(0.0f, -1.0f));
        lanes.top = centre.y + FreeReach(centre, Vec2(0.0f, 1.0f));
        const Vec2 middle = OnGrid(Vec2(centre.x, (lanes.bottom + lanes.top) * 0.5f));
        lanes.row = middle.y;
        lanes.left = middle.x - FreeReach(middle, Vec2(-1.0f, 0.0f));
        lanes.right = middle.x + FreeReach(middle, Vec2(1.0f, 0.0f));
        // A drag must get past the game's threshold and turn a little more within its lane.
        const float least = 2.0f * ModelManager::threshold + 4.0f * MaxStepPixels;
        if (lanes.top - lanes.bottom >= least && lanes.right - lanes.left >= least) lanes_ = lanes;
        return lanes_;
    }

    // The game would take a tap on the bolt from the model's pose now: the board's answer for
    // the pieces still on it, and the live interface leaves its tap point free.
    bool Shows(int bolt, const std::vector<bool>& present)
    {
        if (!board_.Taps(bolt, Pose(), present)) return false;
        const auto point = game_.TapPoint(bolt);
        return point && !platform::PressWouldStartOnUi(game_.Scene(), *point) && LiveRayHits(bolt, *point);
    }

    // The tap ray through `point` lands on the bolt in the live game too, as the game casts it
    // (through rails): a piece that fell and lies in front of the bolt takes the tap.
    bool LiveRayHits(int bolt, Vec2 point)
    {
        const platform::Camera* camera = platform::Camera::Main(game_.Scene());
        auto* world = game_.Scene().Find<platform::PhysicsWorld>();
        if (!camera || !world) return false;
        const auto hit = world->RaycastFromCamera(
            *camera, game_.Runtime().GetScreen(), point, platform::PhysicsWorld::Infinity,
            platform::DefaultRaycastMask.Without(game_.Level().railLayer));
        return hit && hit->node == &game_.Bolt(bolt).GetNode();
    }

    // Turns the model, if it must, until the game lets tap `i` take its screw. Of the poses
    // that show its bolt, the one that also shows the most of the taps right after it is taken
    // (then the nearest), so that one turn serves several taps.
    bool Reach(std::size_t i)
    {
        const int bolt = taps_[i];
        const std::vector<bool> present = rules_.Present(state_);
        if (Shows(bolt, present)) return true;
        struct Candidate
        {
            platform::Quat pose;
            std::size_t serves;
            float angle;
        };
        std::vector<Candidate> candidates;
        const platform::Quat now = Pose();
        for (int view = 0; view < static_cast<int>(rules_.Model().views.size()); ++view)
        {
            if (!rules_.TappableFrom(state_, present, bolt, view)) continue;
            std::size_t serves = 1;
            while (i + serves < taps_.size() &&
                   rules_.TappableFrom(along_[i + serves], rules_.Present(along_[i + serves]),
                                       taps_[i + serves], view))
                ++serves;
            const platform::Quat pose =
                board_.ViewRotation(rules_.Model().views[static_cast<std::size_t>(view)]);
            candidates.push_back({pose, serves, AngleBetween(now, pose)});
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b)
                         { return a.serves != b.serves ? a.serves > b.serves : a.angle < b.angle; });
        for (const Candidate& candidate : candidates)
        {
            if (!TurnTo(candidate.pose)) return false;
            if (Shows(bolt, present)) return true;
        }
        return false;
    }

    // False when the interface leaves no room to drag.
    bool TurnTo(const platform::Quat& target)
    {
        if (!FindLanes()) return false;
        ++result_.turns;
        for (int attempt = 0; attempt < TurnAttempts && AngleBetween(Pose(), target) > TurnTolerance;
             ++attempt)
        {
            const TurnPlan plan = PlanTurn(Pose(), target);
            Drag(false, plan.firstPitch);
            Drag(true, plan.yaw);
            Drag(false, plan.lastPitch);
        }
        return true;
    }

    // One turn about the world up axis (`yaw`) or the world right axis by `degrees`, steered
    // frame by frame on the game's own turn velocity. Each drag frame first turns the model by
    // the velocity decayed by (1 - t), t = dt x inertiaDamping, and then adds rotationSpeed x the
    // frame's axis input. So the frame after next can end the turn where it should: one more move
    // sized to land there, then a move back that cancels the velocity, and nothing is left to
    // wait out. A drag too short for the move back waits its inertia out instead.
    void Drag(bool yaw, float degrees)
    {
        if (std::abs(degrees) < 0.05f) return;
        const ModelManager& model = game_.Model();
        const float scale = game_.Runtime().GetInput().PointerAxisScale();
        const float keep = 1.0f - std::clamp(FrameSeconds * ModelManager::inertiaDamping, 0.0f, 1.0f);
        const float target = std::abs(degrees);
        const float toward = degrees > 0 ? 1.0f : -1.0f;
        // A positive yaw comes from a drag to the left (the near side turns left), a positive pitch
        // from a drag up; `sign` is the pointer's direction that makes progress.
        const float sign = (yaw ? -1.0f : 1.0f) * toward;
        const Vec2 along = yaw ? Vec2(sign, 0.0f) : Vec2(0.0f, sign);
        const float dead = ModelManager::threshold - 1.0f;
        const Lanes& lanes = *FindLanes();
        const Vec2 start = yaw ? Vec2(sign > 0 ? lanes.left : lanes.right, lanes.row)
                               : Vec2(lanes.column, sign > 0 ? lanes.bottom : lanes.top);
        const float longest =
            std::min(MaxDragPixels, (yaw ? lanes.right - lanes.left : lanes.top - lanes.bottom) - dead);
        // The turn velocity towards the target, in degrees per second (a velocity x turns the
        // model by -x about the up axis, a velocity y by +y about the right axis).
        const auto speed = [&]
        { return yaw ? -model.currentVelocity.x * toward : model.currentVelocity.y * toward; };
        const platform::Vec3 axis = yaw ? platform::Vec3(0, 1, 0) : platform::Vec3(1, 0, 0);

        // The degrees turned so far towards the target, added up frame by frame.
        float done = 0.0f;
        platform::Quat last = Pose();
        Vec2 pointer = start;
        const auto track = [&]
        {
            const platform::Quat now = Pose();
            platform::Quat step = now * glm::inverse(last);
            if (step.w < 0.0f) step = -step; // the same turn, the short way round
            done += 2.0f *
                    glm::degrees(std::atan2(glm::dot(platform::Vec3(step.x, step.y, step.z), axis), step.w)) *
                    toward;
            last = now;
        };
        const auto move = [&](float pixels)
        {
            pointer = OnGrid(pointer + along * pixels);
            Move(pointer);
            track();
        };
        const auto press = [&]
        {
            pointer = start;
            Press(pointer);
            track();
            // The first pixels of a press, below the game's drag threshold, never turn anything.
            move(dead);
        };
        const float gain = ModelManager::rotationSpeed * scale; // velocity per pixel of one frame's move
        const float tail = keep * FrameSeconds / (1.0f - keep); // degrees a velocity still turns, left alone
        const auto travelled = [&] { return glm::length(pointer - start); };
        press();
        for (int frames = 0; frames < MaxStillFrames; ++frames)
        {
            const float v = speed();
            // Two ways to end: a move back that cancels the velocity at once (when the pointer has
            // room for it behind), or letting go and waiting the inertia out.
            const bool room = travelled() - v * keep / gain >= ModelManager::threshold + 1.0f;
            if (room && done + v * keep * FrameSeconds >= target - 1e-3f)
            {
                move(-v * keep / gain);
                break;
            }
            if (!room && done + v * tail >= target - 1e-3f) break;
            // A full move, or the one that lands the turn on its target in the chosen way.
            const float left = target - done - v * keep * FrameSeconds;
            const float toLand =
                room ? (left / (keep * FrameSeconds) - v * keep) / gain : (left / tail - v * keep) / gain;
            // A move back slows the turn down to land it (the pointer stays past the threshold).
            const float pixels =
                std::clamp(toLand, ModelManager::threshold + 1.0f - travelled(), MaxStepPixels);
            if (travelled() + pixels > longest + dead)
            {
                // Out of screen: stop the turn here and go on with a fresh press.
                if (room) move(-v * keep / gain);
                Release();
                track();
                press();
                continue;
            }
            move(pixels);
        }
        Release();
        track();
        WaitTillStill();
    }

    // Waits until the turn velocity has nearly died away: it still turns the model by
    // velocity x dt x (1 - t) / t in all, t = dt x inertiaDamping.
    void WaitTillStill()
    {
        const ModelManager& model = game_.Model();
        const float t = std::clamp(FrameSeconds * ModelManager::inertiaDamping, 0.0f, 1.0f);
        const float left = InertiaLeft / (FrameSeconds * (1.0f - t) / t);
        int n = 0;
        while (n < MaxStillFrames && glm::dot(model.currentVelocity, model.currentVelocity) > left * left)
        {
            Step();
            ++n;
        }
        pendingFrames_ += n;
    }

    // True while an emptied bolt waits to drop or a piece that left the model still moves. A
    // piece that comes to rest on the model keeps trembling a little, so rest is judged over a
    // span of frames; one that lies on the model moves with it when it turns by itself, so it
    // may be at rest there instead.
    bool PiecesMoving()
    {
        const auto still = [](const std::vector<platform::Vec3>& track)
        { return glm::distance(track.front(), track.back()) <= RestDistance; };
        for (const platform::RigidBody* body : Bodies())
        {
            if (body->isKinematic) continue;
            const auto it = tracks_.find(body);
            if (it == tracks_.end() || it->second.world.size() < RestSpan ||
                !(still(it->second.world) || still(it->second.onModel)))
                return true;
        }
        for (int b = 0; b < game_.BoltCount(); ++b)
            if (game_.Bolt(b).IsHide && !game_.Bolt(b).GetNode().GetComponent<platform::RigidBody>())
                return true;
        return false;
    }

    bool Replacing()
    {
        const LevelManager& level = game_.Level();
        return std::any_of(level.slotBoxes.begin(), level.slotBoxes.end(),
                           [](const SlotBoxView* box) { return box->IsActive && box->IsHide; });
    }

    // Waits while the board takes no input (the level's opening, say); false when it stays locked.
    bool WaitForBoard()
    {
        int n = 0;
        while (n < MaxLockedFrames && game_.Level().IsBlock)
        {
            Step();
            ++n;
        }
        if (game_.Level().IsBlock) return false;
        // What the hand-over switched on (a tutorial that finds itself seen and goes) has its
        // first frame before the board is asked anything.
        if (n > 0)
        {
            Step();
            ++n;
        }
        pendingFrames_ += n;
        return true;
    }

    // Waits until the tap's screw has been placed (its flight needs no waiting).
    void WaitForPlacement()
    {
        const int frames = static_cast<int>(std::ceil(KinevoExtension::ScrewUpTime / FrameSeconds)) + 1;
        for (int n = 0; n < frames; ++n)
            Step();
        pendingFrames_ += frames;
    }

    // Waits until the tap has played out: every box back from its replacement, emptied bolts
    // dropped and falling pieces gone or at rest.
    void Settle()
    {
        int n = 0;
        while (n < MaxSettleFrames && (Replacing() || PiecesMoving()))
        {
            Step();
            ++n;
        }
        pendingFrames_ += n;
    }

    // Whether tap `next` may come while boxes are still being replaced, with the same outcome as
    // after waiting: nothing falls or drops, and neither the next screw nor any waiting one has
    // the colour a replaced box comes back in (so the box's return moves nothing and the next
    // screw's box is the same either way), and the bolt needs no turn.
    bool MayGoOn(std::size_t next)
    {
        if (next >= taps_.size() || PiecesMoving()) return false;
        const LevelManager& level = game_.Level();
        std::vector<ColorType> returning;
        for (const SlotBoxView* box : level.slotBoxes)
            if (box->IsActive && box->IsHide) returning.push_back(box->ColorType);
        const auto comes = [&](ColorType c)
        { return std::find(returning.begin(), returning.end(), c) != returning.end(); };
        if (comes(rules_.Top(state_, taps_[next]))) return false;
        for (const SlotView* slot : level.waitSlots)
            if (slot->IsBusy && slot->TempScrew && comes(slot->TempScrew->Color)) return false;
        return Shows(taps_[next], rules_.Present(state_));
    }

    // The first difference between the game's board and the rules' state, or empty.
    std::string Compare()
    {
        const std::vector<int> remaining = LiveRemaining();
        for (int b = 0; b < game_.BoltCount(); ++b)
            if (remaining[static_cast<std::size_t>(b)] != state_.remaining[static_cast<std::size_t>(b)])
                return "bolt " + Name(b) + " holds " +
                       std::to_string(remaining[static_cast<std::size_t>(b)]) + " screws, expected " +
                       std::to_string(state_.remaining[static_cast<std::size_t>(b)]);
        const LevelManager& level = game_.Level();
        if (level.boxIndex != state_.boxIndex)
            return "the box colour index is " + std::to_string(level.boxIndex) + ", expected " +
                   std::to_string(state_.boxIndex);
        for (std::size_t i = 0; i < level.slotBoxes.size() && i < state_.boxes.size(); ++i)
        {
            const SlotBoxView& box = *level.slotBoxes[i];
            const BoxState& want = state_.boxes[i];
            const int count = SlotsPerBox - box.GetFreeSlots();
            if (box.IsActive != want.active || box.IsHide != want.hidden ||
                (want.active && (box.ColorType != want.color || count != want.count)))
                return "box " + std::to_string(i + 1) + " is " + std::string(ColorTypeName(box.ColorType)) +
                       " " + std::to_string(count) + "/3" + (box.IsActive ? "" : " (out of play)") +
                       ", expected " + std::string(ColorTypeName(want.color)) + " " +
                       std::to_string(want.count) + "/3" + (want.active ? "" : " (out of play)");
        }
        std::vector<ColorType> waiting;
        for (const SlotView* slot : level.waitSlots)
            if (slot->IsBusy && slot->TempScrew) waiting.push_back(slot->TempScrew->Color);
        std::sort(waiting.begin(), waiting.end());
        if (waiting != state_.waiting)
            return "the wait row holds " + std::to_string(waiting.size()) + " screws, expected " +
                   std::to_string(state_.waiting.size());
        if (level.IsWin != state_.won)
            return state_.won ? "the level is not won" : "the level is already won";
        return {};
    }

    GameLevel game_;
    GameBoard& board_;
    const Rules& rules_;
    State state_;
    std::vector<int> taps_;
    /// The rules' state before each tap of the order.
    std::vector<State> along_;
    LivePlayResult result_;
    /// The last positions of every piece that has started to fall.
    struct Track
    {
        std::vector<platform::Vec3> world, onModel;
    };
    std::unordered_map<const platform::RigidBody*, Track> tracks_;
    std::vector<platform::Node*> bodyOwners_;
    std::vector<const platform::RigidBody*> bodies_, live_;
    int pendingFrames_ = 0;
    long frames_ = 0;
    std::optional<Lanes> lanes_;
};

LivePlayer::LivePlayer(const LevelFile& level, const GameContent& content, GameBoard& board,
                       const Rules& rules)
    : player_(std::make_unique<Player>(level, content, board, rules))
{
}

LivePlayer::~LivePlayer() = default;

LivePlayResult LivePlayer::Play(const std::vector<int>& taps)
{
    return player_->Play(taps);
}

const State& LivePlayer::Now() const
{
    return player_->Now();
}

} // namespace boltworks::check
