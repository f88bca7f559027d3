#pragma once
// A scene, the frame clock and the tween service, stepped frame by frame the
// way the runtime does it.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

struct TweenFixture : ::testing::Test
{
    platform::Services services;
    platform::Scene scene{"Test", services};
    platform::Time time;
    platform::Tweens tweens;

    void Frame(float seconds)
    {
        time.BeginFrame(seconds);
        tweens.Advance(time.DeltaTime());
    }
    /// Runs whole frames at `hz` covering `seconds` of game time.
    void Run(float seconds, float hz = 60.0f)
    {
        const long frames = std::lround(seconds * hz);
        for (long i = 0; i < frames; ++i)
            Frame(1.0f / hz);
    }
};
