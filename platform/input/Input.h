#pragma once
// Per-frame input state built from queued events. Screen positions are in
// pixels with the origin at the bottom-left corner and y pointing up.

#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform
{

/// Keys the game reads; the app maps device keys onto these.
enum class Key
{
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Escape,
    Count
};

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended
};

struct Touch
{
    int id = 0;
    Vec2 position{0.0f};
    /// Movement since the previous frame.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent
{
    enum class Type
    {
        PointerDown,
        PointerUp,
        PointerMove,
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp
    };
    Type type = Type::PointerMove;
    /// Pointer button (0 primary, 1 secondary) or touch id.
    int id = 0;
    Vec2 position{0.0f};
    Key key = Key::Count;

    static InputEvent PointerDown(int button, Vec2 p) { return {Type::PointerDown, button, p, Key::Count}; }
    static InputEvent PointerUp(int button, Vec2 p) { return {Type::PointerUp, button, p, Key::Count}; }
    static InputEvent PointerMove(Vec2 p) { return {Type::PointerMove, 0, p, Key::Count}; }
    static InputEvent TouchDown(int id, Vec2 p) { return {Type::TouchDown, id, p, Key::Count}; }
    static InputEvent TouchMove(int id, Vec2 p) { return {Type::TouchMove, id, p, Key::Count}; }
    static InputEvent TouchUp(int id, Vec2 p) { return {Type::TouchUp, id, p, Key::Count}; }
    static InputEvent KeyDown(Key k) { return {Type::KeyDown, 0, {}, k}; }
    static InputEvent KeyUp(Key k) { return {Type::KeyUp, 0, {}, k}; }
};

class Input
{
public:
    static constexpr int PointerButtons = 2;

    /// Adds an event for the next frame.
    void Queue(const InputEvent& event) { queue_.push_back(event); }
    /// Applies the queued events: this frame's presses, releases, moves and axes.
    void BeginFrame();

    /// Button went down during this frame (never for a press the interface took).
    bool GetPointerDown(int button) const { return GetRawPointerDown(button) && !Captured(button); }
    /// Button went up during this frame (never for a press the interface took).
    bool GetPointerUp(int button) const { return GetRawPointerUp(button) && !Captured(button); }
    /// Button is held at the end of this frame's events (never for a press the interface took).
    bool GetPointer(int button) const { return GetRawPointer(button) && !Captured(button); }

    /// The same three as the interface's own routing sees them, taken or not.
    bool GetRawPointerDown(int button) const { return Valid(button) && down_[button]; }
    bool GetRawPointerUp(int button) const { return Valid(button) && up_[button]; }
    bool GetRawPointer(int button) const { return Valid(button) && held_[button]; }
    /// The interface took (true) or left (false) the primary button's current press: while
    /// taken, the game reads that button as neither down, held nor up and the pointer axes as
    /// still, so a press that starts on a button never turns the model or taps the board.
    /// The interface's input phase sets it every frame.
    void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }
    bool PointerCaptured() const { return pointerCaptured_; }
    /// Pointer position in pixels (origin bottom-left).
    Vec2 PointerPosition() const { return pointer_; }
    /// Pointer movement during this frame, in pixels.
    Vec2 PointerDelta() const { return pointerDelta_; }

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` in the order the fingers went down.
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

    bool GetKey(Key key) const { return keys_[static_cast<int>(key)]; }
    bool GetKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }

    /// "Mouse X", "Mouse Y" (pointer movement × scale; 0 while the interface holds the press),
    /// "Horizontal", "Vertical" (arrows or WASD, −1 to 1); unknown names read 0.
    float GetAxis(const std::string& name) const;
    /// Axis units per pixel of pointer movement for "Mouse X" and "Mouse Y".
    void SetPointerAxisScale(float unitsPerPixel) { pointerAxisScale_ = unitsPerPixel; }
    float PointerAxisScale() const { return pointerAxisScale_; }

private:
    static bool Valid(int button) { return button >= 0 && button < PointerButtons; }
    bool Captured(int button) const { return button == 0 && pointerCaptured_; }
    void MovePointer(Vec2 p);

    std::vector<InputEvent> queue_;
    std::array<bool, PointerButtons> down_{};
    std::array<bool, PointerButtons> up_{};
    std::array<bool, PointerButtons> held_{};
    Vec2 pointer_{0.0f};
    Vec2 pointerDelta_{0.0f};
    std::vector<Touch> touches_;
    int primaryTouch_ = -1;
    std::array<bool, static_cast<int>(Key::Count)> keys_{};
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    float pointerAxisScale_ = 0.1f;
    bool pointerCaptured_ = false;
};

} // namespace platform
