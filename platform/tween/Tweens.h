#pragma once
// The tween service: motions of nodes, value tweens and callback sequences,
// all advanced by the frame time the runtime hands to Advance, so the same
// frames always give the same results.
//
// A tween made between frames starts at the current frame's time: the next
// Advance only starts it (reads where its node is, runs callbacks at 0) and
// later frames move it. A tween made by a callback during Advance starts at
// that callback's moment and at once takes the rest of the frame, so chained
// steps keep their timing at any frame rate.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/HandlePool.h"
#include "platform/math/Math.h"
#include "platform/scene/NodeRef.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Sequence.h"

namespace platform
{

class Node;

/// Loop count of a tween that never ends.
inline constexpr int Endless = -1;

/// What a looping tween does at the end of each pass.
enum class LoopMode
{
    Restart,
    BackAndForth,
};

/// Components a vector motion writes; the others stay as they are.
enum Axes : std::uint8_t
{
    AxisX = 1,
    AxisY = 2,
    AxisZ = 4,
    AllAxes = AxisX | AxisY | AxisZ,
};

/// How a motion or value tween plays.
struct TweenOptions
{
    Easing ease = DefaultEasing;
    /// Passes to play, or Endless.
    int loops = 1;
    LoopMode loopMode = LoopMode::Restart;
    /// Vector motions only: which components to write.
    std::uint8_t axes = AllAxes;
    /// Runs when the last pass ends, unless the tween was killed first.
    std::function<void()> onComplete = {};
    /// Value tweens only: a node whose loss ends the tween and that KillTweensOf reaches.
    NodeRef target = {};
};

/// Refers to a running tween; empty by default, stale once the tween has ended.
using TweenHandle = PoolHandle<struct TweenTag>;

class Tweens
{
public:
    Tweens() = default;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// Moves the node's world position from where it is to `target`.
    TweenHandle MoveTo(Node& node, const Vec3& target, float seconds, TweenOptions options = {});
    /// Moves the node's local position from where it is to `target`.
    TweenHandle MoveLocalTo(Node& node, const Vec3& target, float seconds, TweenOptions options = {});
    /// Changes the node's local scale from what it is to `target`.
    TweenHandle ScaleTo(Node& node, const Vec3& target, float seconds, TweenOptions options = {});
    /// Turns the node's world rotation the shortest way to the Euler angles `degrees`.
    TweenHandle TurnTo(Node& node, const Vec3& degrees, float seconds, TweenOptions options = {});
    /// Adds `degrees` about the node's own `axis` to its local rotation, the whole angle.
    TweenHandle SpinBy(Node& node, float degrees, const Vec3& axis, float seconds, TweenOptions options = {});
    /// Hands a value running from `from` to `to` to `setter` on every step.
    TweenHandle Value(float from, float to, float seconds, std::function<void(float)> setter,
                      TweenOptions options = {});
    /// Starts a timeline of callbacks.
    TweenHandle Play(Sequence sequence);

    /// Stops a tween where it is, without its completion; nothing happens for an empty or stale handle.
    void Kill(TweenHandle handle);
    /// Kills every tween whose target is `node`.
    void KillTweensOf(const Node& node);
    /// Kills every tween (scene unload).
    void KillAll();

    /// True while the tween runs.
    bool IsPlaying(TweenHandle handle) const;
    /// Tweens that are running.
    std::size_t PlayingCount() const;
    /// Running tweens that end by themselves (all but the endless ones).
    std::size_t EndingCount() const;

    /// Advances every tween by one frame of `seconds`, running callbacks in time order.
    void Advance(float seconds);

private:
    enum class Kind : std::uint8_t
    {
        Move,
        MoveLocal,
        Scale,
        Turn,
        Spin,
        Value,
        Sequence,
    };
    struct Entry
    {
        bool started = false;
        bool hasTarget = false;
        Kind kind = Kind::Value;
        Easing ease = DefaultEasing;
        LoopMode loopMode = LoopMode::Restart;
        std::uint8_t axes = AllAxes;
        int loops = 1;
        int loopsDone = 0;
        double duration = 0.0;
        double time = 0.0; // within the current pass
        NodeRef target;
        Vec3 from{0.0f}, to{0.0f}, axis{0.0f};
        Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}, toRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float degrees = 0.0f;
        float fromValue = 0.0f, toValue = 0.0f;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        std::vector<Sequence::Step> steps;
        std::size_t nextStep = 0;
    };
    struct Pending
    {
        std::uint32_t index;
        double catchUp;
    };

    Entry& Create(Kind kind, float seconds, int loops, std::function<void()> onComplete, TweenHandle& handle);
    Entry& CreateMotion(Kind kind, Node& node, float seconds, TweenOptions& options, TweenHandle& handle);
    void Step(std::uint32_t index, double seconds);
    void Begin(Entry& e);
    void Apply(std::uint32_t index, double left);
    void Finish(std::uint32_t index, double left);
    void Retire(std::uint32_t index);
    void RunCallback(const std::function<void()>& callback, double catchUp);
    void Sweep();
    template <class F> void ForEachLive(F&& f);
    std::size_t Count(bool withEndless) const;

    HandlePool<Entry, TweenTag> entries_; // stable addresses: callbacks may add tweens while one is stepped
    std::vector<std::uint32_t> active_;
    std::vector<Pending> pending_; // made since the last step began, in order
    std::vector<Pending> batch_;   // the pending tweens being started now
    double catchUp_ = 0.0;         // frame time left for tweens made by the callback now running
    bool advancing_ = false;
    bool dirty_ = false; // something retired since the last sweep
};

} // namespace platform
