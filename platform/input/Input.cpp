/*
 * Turns queued pointer, touch and key events into a snapshot the game can poll for one frame.
 * BeginFrame first clears what lasts a single frame, then replays the queue in order, so events
 * queued afterwards wait for the next call. The first finger down also drives the pointer and
 * button 0, which lets touch and mouse share the same queries.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform
{

void Input::MovePointer(Vec2 p)
{
    // Adds up over the frame: moves from 10 to 14 and then to 20 leave a delta of 10.
    pointerDelta_ += p - pointer_;
    pointer_ = p;
}

void Input::BeginFrame()
{
    // Only the edges and the movement are cleared; held_ and keys_ carry over until a release
    // arrives.
    down_.fill(false);
    up_.fill(false);
    keysDown_.fill(false);
    pointerDelta_ = Vec2(0.0f);

    // Touches that ended last frame are gone; the rest start the frame still.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                   touches_.end());
    for (Touch& t : touches_)
    {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
    // Searches afresh on each call, since adding a touch can invalidate older iterators.
    const auto find = [this](int id)
    { return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; }); };

    for (const InputEvent& e : queue_)
    {
        switch (e.type)
        {
        case InputEvent::Type::PointerDown:
            if (!Valid(e.id)) break;
            // A press lands where it lands: a jump to it is no movement.
            pointer_ = e.position;
            // Down and held are separate, so a press and release within one frame still reports
            // both edges while held ends up false.
            down_[e.id] = true;
            held_[e.id] = true;
            break;
        case InputEvent::Type::PointerUp:
            if (!Valid(e.id)) break;
            MovePointer(e.position);
            // A release with no press before it moves the pointer but reports no up edge.
            if (held_[e.id]) up_[e.id] = true;
            held_[e.id] = false;
            break;
        case InputEvent::Type::PointerMove:
            MovePointer(e.position);
            break;
        case InputEvent::Type::TouchDown:
        {
            // A second down for an id already in the list is ignored, which keeps ids unique.
            if (find(e.id) != touches_.end()) break;
            touches_.push_back(Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began});
            // The first finger down acts as the primary pointer button.
            if (primaryTouch_ < 0)
            {
                primaryTouch_ = e.id;
                pointer_ = e.position;
                down_[0] = true;
                held_[0] = true;
            }
            break;
        }
        case InputEvent::Type::TouchMove:
        {
            auto it = find(e.id);
            if (it == touches_.end() || it->phase == TouchPhase::Ended) break;
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // A touch that began this frame stays Began even if it also moved, so its start isn't
            // hidden; the movement still shows in deltaPosition.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            if (e.id == primaryTouch_) MovePointer(e.position);
            break;
        }
        case InputEvent::Type::TouchUp:
        {
            auto it = find(e.id);
            if (it == touches_.end()) break;
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            // The ended touch stays listed for this frame, so the game can see it, and is erased
            // by the next BeginFrame.
            it->phase = TouchPhase::Ended;
            if (e.id == primaryTouch_)
            {
                // Fingers still down don't take over the pointer; the next new touch does.
                primaryTouch_ = -1;
                MovePointer(e.position);
                if (held_[0]) up_[0] = true;
                held_[0] = false;
            }
            break;
        }
        case InputEvent::Type::KeyDown:
            if (e.key != Key::Count)
            {
                const int k = static_cast<int>(e.key);
                // Repeated downs for a key already held don't count as new presses.
                if (!keys_[k]) keysDown_[k] = true;
                keys_[k] = true;
            }
            break;
        case InputEvent::Type::KeyUp:
            if (e.key != Key::Count) keys_[static_cast<int>(e.key)] = false;
            break;
        }
    }
    queue_.clear();
}

float Input::GetAxis(const std::string& name) const
{
    // At the default scale of 0.1, a movement of 30 pixels reads as 3.
    if (name == "Mouse X") return pointerCaptured_ ? 0.0f : pointerDelta_.x * pointerAxisScale_;
    if (name == "Mouse Y") return pointerCaptured_ ? 0.0f : pointerDelta_.y * pointerAxisScale_;
    const auto pair = [this](Key negA, Key negB, Key posA, Key posB)
    {
        // Opposite directions held together cancel to 0, and two keys for the same direction still
        // give just 1.
        float v = 0.0f;
        if (GetKey(negA) || GetKey(negB)) v -= 1.0f;
        if (GetKey(posA) || GetKey(posB)) v += 1.0f;
        return v;
    };
    if (name == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    return 0.0f;
}

} // namespace platform
