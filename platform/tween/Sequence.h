#pragma once
// A timeline of callbacks, built at the call and handed to Tweens::Play.
// Motions are started from its callbacks as tweens of their own, so killing
// the sequence stops only the callbacks that have not run yet.

#include <functional>
#include <vector>

#include "platform/scene/NodeRef.h"

namespace platform
{

class Sequence
{
public:
    /// Runs `callback` when the timeline reaches `seconds` after its start.
    Sequence& At(float seconds, std::function<void()> callback)
    {
        steps_.push_back({seconds, std::move(callback)});
        return *this;
    }
    /// Runs `callback` where the intervals appended so far end.
    Sequence& Call(std::function<void()> callback) { return At(cursor_, std::move(callback)); }
    /// Appends an interval: later Call steps come `seconds` later.
    Sequence& Interval(float seconds)
    {
        cursor_ += seconds;
        return *this;
    }

    /// Length of one pass: the end of the intervals or the last callback, whichever is later.
    float Duration() const
    {
        float end = cursor_;
        for (const Step& step : steps_)
            end = step.time > end ? step.time : end;
        return end;
    }

    /// Passes to play (Endless for ever); each pass starts over at 0.
    int loops = 1;
    /// Runs after the last pass, unless the sequence was killed first.
    std::function<void()> onComplete;
    /// When set, the sequence ends silently once this node is gone, and KillTweensOf reaches it.
    NodeRef target;

private:
    friend class Tweens;
    struct Step
    {
        float time;
        std::function<void()> callback;
    };
    std::vector<Step> steps_;
    float cursor_ = 0.0f;
};

} // namespace platform
