/*
 * Runs motions, value tweens and callback sequences from pooled entries. Creation fills an entry
 * and queues its index in pending_; Advance steps the active tweens first, then drains the queue,
 * moving each index to active_. Step carries a tween through as many passes as the frame covers,
 * with Apply writing the value or running due callbacks. Ending a tween only retires its entry;
 * Sweep later drops the index and releases the slot, and never during Advance, whose loops still
 * use both. The frame time owed to tweens made in a callback travels through catchUp_.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Node.h"

namespace platform
{

namespace
{
// Frame times are sums of floats: moments closer than this count as reached.
constexpr double TimeEpsilon = 1e-5;

// Axes outside the mask keep the value just read from the node, not the one at the tween's start,
// so a tween on X and another on Y can run on one node together.
Vec3 Masked(const Vec3& current, const Vec3& value, std::uint8_t axes)
{
    if (axes == AllAxes) return value;
    return Vec3((axes & AxisX) ? value.x : current.x, (axes & AxisY) ? value.y : current.y,
                (axes & AxisZ) ? value.z : current.z);
}
} // namespace

TweenHandle Tweens::MoveTo(Node& node, const Vec3& target, float seconds, TweenOptions options)
{
    TweenHandle handle;
    // Only the goal is stored here; the starting value is read by Begin at the first step.
    CreateMotion(Kind::Move, node, seconds, options, handle).to = target;
    return handle;
}

TweenHandle Tweens::MoveLocalTo(Node& node, const Vec3& target, float seconds, TweenOptions options)
{
    TweenHandle handle;
    CreateMotion(Kind::MoveLocal, node, seconds, options, handle).to = target;
    return handle;
}

TweenHandle Tweens::ScaleTo(Node& node, const Vec3& target, float seconds, TweenOptions options)
{
    TweenHandle handle;
    CreateMotion(Kind::Scale, node, seconds, options, handle).to = target;
    return handle;
}

TweenHandle Tweens::TurnTo(Node& node, const Vec3& degrees, float seconds, TweenOptions options)
{
    TweenHandle handle;
    CreateMotion(Kind::Turn, node, seconds, options, handle).toRotation = EulerToQuat(degrees);
    return handle;
}

TweenHandle Tweens::SpinBy(Node& node, float degrees, const Vec3& axis, float seconds, TweenOptions options)
{
    TweenHandle handle;
    Entry& e = CreateMotion(Kind::Spin, node, seconds, options, handle);
    e.degrees = degrees;
    e.axis = axis;
    return handle;
}

TweenHandle Tweens::Value(float from, float to, float seconds, std::function<void(float)> setter,
                          TweenOptions options)
{
    assert(setter && "a value tween needs a setter");
    TweenHandle handle;
    Entry& e = Create(Kind::Value, seconds, options.loops, std::move(options.onComplete), handle);
    e.ease = options.ease;
    e.loopMode = options.loopMode;
    e.fromValue = from;
    e.toValue = to;
    e.setter = std::move(setter);
    // Tells a tween that never had a target from one whose node has gone: Step ends only the
    // latter.
    e.hasTarget = options.target.IsAlive();
    e.target = options.target;
    return handle;
}

TweenHandle Tweens::Play(Sequence sequence)
{
    TweenHandle handle;
    // The duration is taken from the steps, so this call has to come before they are moved out.
    Entry& e =
        Create(Kind::Sequence, sequence.Duration(), sequence.loops, std::move(sequence.onComplete), handle);
    e.steps = std::move(sequence.steps_);
    // Apply walks the steps once by index and needs them in time order; the stable sort keeps
    // callbacks at equal times in the order they were added.
    std::stable_sort(e.steps.begin(), e.steps.end(),
                     [](const Sequence::Step& a, const Sequence::Step& b) { return a.time < b.time; });
    e.hasTarget = sequence.target.IsAlive();
    e.target = sequence.target;
    return handle;
}

// Takes a slot and queues it with the current catchUp_, which is 0 between frames and the owed
// time inside a callback. The returned reference lets the caller fill in the rest before the first
// step.
Tweens::Entry& Tweens::Create(Kind kind, float seconds, int loops, std::function<void()> onComplete,
                              TweenHandle& handle)
{
    assert(seconds >= 0.0f && "a tween cannot last a negative time");
    assert((loops == Endless || loops >= 1) && "loops is a count of passes or Endless");
    assert((loops != Endless || seconds > TimeEpsilon) && "an endless tween needs a length");
    handle = entries_.Acquire();
    const std::uint32_t index = handle.index;
    Entry& e = entries_[index];
    e.kind = kind;
    e.duration = std::max(0.0f, seconds);
    // Without a length an endless tween would loop for ever within one frame.
    e.loops = (loops == Endless && seconds <= TimeEpsilon) || loops == 0 ? 1 : loops;
    e.onComplete = std::move(onComplete);
    pending_.push_back({index, catchUp_});
    return e;
}

Tweens::Entry& Tweens::CreateMotion(Kind kind, Node& node, float seconds, TweenOptions& options,
                                    TweenHandle& handle)
{
    Entry& e = Create(kind, seconds, options.loops, std::move(options.onComplete), handle);
    e.ease = options.ease;
    e.loopMode = options.loopMode;
    e.axes = options.axes;
    e.hasTarget = true;
    e.target = node.Ref();
    return e;
}

void Tweens::Kill(TweenHandle handle)
{
    if (!IsPlaying(handle)) return;
    Retire(handle.index);
    // Inside Advance the sweep waits until its loops are done, since erasing would shift the
    // indices being walked.
    if (!advancing_) Sweep();
}

// The callback may retire entries during the walk, because retiring changes neither list.
template <class F> void Tweens::ForEachLive(F&& f)
{
    for (std::uint32_t index : active_)
        if (entries_.IsLive(index)) f(index);
    for (const Pending& p : pending_)
        if (entries_.IsLive(p.index)) f(p.index);
}

void Tweens::KillTweensOf(const Node& node)
{
    ForEachLive(
        [&](std::uint32_t index)
        {
            const Entry& e = entries_[index];
            if (e.hasTarget && e.target.Get() == &node) Retire(index);
        });
    if (!advancing_ && dirty_) Sweep();
}

void Tweens::KillAll()
{
    ForEachLive([&](std::uint32_t index) { Retire(index); });
    if (!advancing_ && dirty_) Sweep();
}

bool Tweens::IsPlaying(TweenHandle handle) const
{
    return entries_.IsLive(handle);
}

std::size_t Tweens::PlayingCount() const
{
    return Count(true);
}

std::size_t Tweens::EndingCount() const
{
    return Count(false);
}

// Retired entries stay listed until the next sweep, so each index is checked for life before it
// counts.
std::size_t Tweens::Count(bool withEndless) const
{
    std::size_t count = 0;
    const auto counts = [&](std::uint32_t index)
    { return entries_.IsLive(index) && (withEndless || entries_[index].loops != Endless) ? 1 : 0; };
    for (std::uint32_t index : active_)
        count += counts(index);
    for (const Pending& p : pending_)
        count += counts(p.index);
    return count;
}

void Tweens::Advance(float seconds)
{
    assert(!advancing_ && "tweens cannot be advanced from a tween callback");
    advancing_ = true;
    const double frame = std::max(0.0f, seconds);
    // Tweens older than this frame take all of it; the list does not grow while it is walked.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i)
        Step(active_[i], frame);
    // Then the new ones, each with the time it is owed; their callbacks may make more.
    while (!pending_.empty())
    {
        batch_.clear();
        // Callbacks push into pending_ while this batch is walked; the swap keeps the walked
        // vector unchanged, and the outer loop picks up the additions.
        batch_.swap(pending_);
        for (const Pending& p : batch_)
        {
            active_.push_back(p.index);
            Step(p.index, p.catchUp);
        }
    }
    advancing_ = false;
    if (dirty_) Sweep();
}

// Spends the given time pass by pass. With a duration of 0.5, three loops and 1.2 seconds, the
// first pass leaves 0.7, the second leaves 0.2, and the third stands at 0.2.
void Tweens::Step(std::uint32_t index, double seconds)
{
    if (!entries_.IsLive(index)) return;
    Entry& e = entries_[index];
    if (e.hasTarget && !e.target.IsAlive())
    {
        Retire(index);
        return;
    }
    if (!e.started)
    {
        e.started = true;
        Begin(e);
    }
    double left = seconds;
    for (;;)
    {
        const double rest = e.duration - e.time;
        const bool passEnds = left >= rest - TimeEpsilon;
        if (passEnds)
        {
            // The pass may end up to TimeEpsilon early, which would make the remainder slightly
            // negative.
            left = std::max(0.0, left - rest);
            e.time = e.duration;
        }
        else
        {
            e.time += left;
            left = 0.0;
        }
        // Applied before the loop count goes up, so the end value is written and BackAndForth
        // still sees the number of the pass that is ending.
        Apply(index, left);
        // A setter or sequence callback may have killed this tween, which must then neither loop
        // nor complete.
        if (!entries_.IsLive(index) || !passEnds) return;
        ++e.loopsDone;
        if (e.loops != Endless && e.loopsDone >= e.loops)
        {
            Finish(index, left);
            return;
        }
        e.time = 0.0;
        e.nextStep = 0;
        // A motion shows its new pass from the next frame; a sequence runs the new pass's callbacks at 0 now.
        if (left <= 0.0 && e.kind != Kind::Sequence) return;
    }
}

// Runs once, at the first step, so a tween starts from where the node is by then, and later passes
// reuse that start. Value tweens and sequences may have no node, and their cases don't touch it.
void Tweens::Begin(Entry& e)
{
    Node* node = e.target.Get();
    switch (e.kind)
    {
    case Kind::Move:
        e.from = node->Position();
        break;
    case Kind::MoveLocal:
        e.from = node->LocalPosition();
        break;
    case Kind::Scale:
        e.from = node->LocalScale();
        break;
    case Kind::Turn:
        e.fromRotation = node->Rotation();
        break;
    case Kind::Spin:
        e.fromRotation = node->LocalRotation();
        break;
    case Kind::Value:
    case Kind::Sequence:
        break;
    }
}

void Tweens::Apply(std::uint32_t index, double left)
{
    Entry& e = entries_[index];
    if (e.kind == Kind::Sequence)
    {
        // Each callback is owed the frame time after its own moment.
        while (entries_.IsLive(index) && e.nextStep < e.steps.size() &&
               e.steps[e.nextStep].time <= e.time + TimeEpsilon)
        {
            // The index moves on before the callback runs, so no step is repeated within a pass.
            const Sequence::Step& step = e.steps[e.nextStep++];
            // For a pass of 1 second with 0.2 left over, a callback at 0.9 is owed 0.1 + 0.2 =
            // 0.3.
            RunCallback(step.callback, std::max(0.0, e.time - step.time) + left);
        }
        return;
    }
    // A tween of zero length goes straight to its end value, without dividing by zero.
    float progress = e.duration > 0.0 ? static_cast<float>(std::min(1.0, e.time / e.duration)) : 1.0f;
    // Odd passes run backwards, so two loops finish at the starting value.
    if (e.loopMode == LoopMode::BackAndForth && e.loopsDone % 2 == 1) progress = 1.0f - progress;
    const float k = Ease(e.ease, progress);
    Node* node = e.target.Get();
    switch (e.kind)
    {
    case Kind::Move:
        node->SetPosition(Masked(node->Position(), glm::mix(e.from, e.to, k), e.axes));
        break;
    case Kind::MoveLocal:
        node->SetLocalPosition(Masked(node->LocalPosition(), glm::mix(e.from, e.to, k), e.axes));
        break;
    case Kind::Scale:
        node->SetLocalScale(Masked(node->LocalScale(), glm::mix(e.from, e.to, k), e.axes));
        break;
    case Kind::Turn:
        node->SetRotation(glm::slerp(e.fromRotation, e.toRotation, k));
        break;
    case Kind::Spin:
        // Scaling the angle keeps whole turns: 720 degrees at k = 0.5 is 360, where a slerp
        // between the end rotations would show no movement. Multiplying on the right makes the
        // axis the node's own.
        node->SetLocalRotation(e.fromRotation * AngleAxis(e.degrees * k, e.axis));
        break;
    case Kind::Value:
        e.setter(e.fromValue + (e.toValue - e.fromValue) * k);
        break;
    case Kind::Sequence:
        break;
    }
}

void Tweens::Finish(std::uint32_t index, double left)
{
    // The completion is moved out and the entry retired first, so the callback already sees this
    // tween as ended and doesn't depend on its entry.
    const std::function<void()> done = std::move(entries_[index].onComplete);
    Retire(index);
    if (done) RunCallback(done, left);
}

void Tweens::Retire(std::uint32_t index)
{
    entries_.Retire(index);
    dirty_ = true;
}

// Tweens created while the callback runs are queued with this time; the previous value is put back
// afterwards.
void Tweens::RunCallback(const std::function<void()>& callback, double catchUp)
{
    const double outer = catchUp_;
    catchUp_ = catchUp;
    callback();
    catchUp_ = outer;
}

// The predicate releases a slot as its index is erased, so no list keeps an index that the pool
// may hand out again.
void Tweens::Sweep()
{
    const auto release = [this](std::uint32_t index)
    {
        if (entries_.IsLive(index)) return false;
        entries_.Release(index);
        return true;
    };
    std::erase_if(active_, release);
    std::erase_if(pending_, [&](const Pending& p) { return release(p.index); });
    dirty_ = false;
}

} // namespace platform
