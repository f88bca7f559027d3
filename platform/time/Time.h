#pragma once
// The frame clock. The runtime advances it once at the start of every frame;
// everything else only reads it.

#include <cstdint>

namespace platform
{

class Time
{
public:
    /// Scaled seconds the current frame covers.
    float DeltaTime() const { return deltaTime_; }
    /// Real seconds the current frame covers, ignoring the time scale.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the runtime started (end of the current frame).
    double Now() const { return now_; }
    double UnscaledNow() const { return unscaledNow_; }
    /// Frames begun since the runtime started (1 during the first frame).
    std::uint64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    /// 1 is normal speed, 0 pauses scaled time; negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    /// Starts a frame covering `realSeconds`.
    void BeginFrame(float realSeconds)
    {
        if (realSeconds < 0.0f)
            realSeconds = 0.0f;
        unscaledDeltaTime_ = realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        unscaledNow_ += realSeconds;
        now_ += deltaTime_;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double now_ = 0.0;
    double unscaledNow_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
};

} // namespace platform
