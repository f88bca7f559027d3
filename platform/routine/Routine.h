#pragma once
// A waiting routine: a coroutine that does a step of work, waits (a number of
// seconds of frame time, or one frame) and resumes between frames. Write it as
// a function returning Routine that uses co_await Wait(s) or co_await NextFrame(),
// and hand it to Routines::Start.

#include <cassert>
#include <coroutine>
#include <exception>
#include <utility>

namespace platform
{

class Routines;

class Routine
{
public:
    struct promise_type
    {
        /// Seconds the routine asked to wait at its last suspension (0: the next frame).
        float waitSeconds = 0.0f;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // Routines::Start runs the body up to its first wait.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception()
        {
            assert(false && "a routine let an exception escape");
            std::terminate();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started is dropped without running.
    ~Routine()
    {
        if (handle_) handle_.destroy();
    }

private:
    friend class Routines;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

/// co_await Wait(s): resume at the first frame at least `s` seconds of frame time later (never the same
/// frame).
class Wait
{
public:
    explicit Wait(float seconds) : seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept { routine.promise().waitSeconds = seconds_; }
    void await_resume() const noexcept {}

private:
    float seconds_;
};

/// co_await NextFrame(): resume in the next frame.
class NextFrame
{
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept { routine.promise().waitSeconds = 0.0f; }
    void await_resume() const noexcept {}
};

} // namespace platform
