#pragma once
// A headless runtime for the board tests: in-memory settings, the null audio
// device, the recording analytics and one scene built by the test, stepped at
// a fixed 60 frames per second.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "board/ColorType.h"
#include "platform/math/Math.h"
#include "platform/runtime/Runtime.h"

namespace boltworks
{
/// Colours print by name in failure messages.
inline void PrintTo(ColorType color, std::ostream* out)
{
    *out << ColorTypeName(color);
}
} // namespace boltworks

namespace boltworks::test
{

inline constexpr float Frame = 1.0f / 60.0f;

/// Whole frames in `seconds` at 60 frames per second.
inline int FramesIn(float seconds)
{
    return static_cast<int>(std::lround(seconds / Frame));
}

inline platform::RuntimeConfig Config(int screenWidth = 540, int screenHeight = 960)
{
    platform::RuntimeConfig config;
    config.seed = 1;
    config.screenWidth = screenWidth;
    config.screenHeight = screenHeight;
    return config;
}

class GameRuntime
{
public:
    explicit GameRuntime(platform::RuntimeConfig config = Config()) : runtime(std::move(config)) {}

    /// Builds the scene and starts it: creation hooks have run, no frame has.
    platform::Scene& Load(std::function<void(platform::Scene&)> build)
    {
        runtime.Scenes().Register("Test", std::move(build));
        runtime.Scenes().LoadScene("Test");
        runtime.Step(Frame);
        return *runtime.ActiveScene();
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            runtime.Step(Frame);
    }
    void StepSeconds(float seconds) { Step(FramesIn(seconds)); }
    void SetSave(const std::string& key, int value) { runtime.GetSettings().SetInt(key, value); }

    platform::Runtime runtime;
};

/// Expects two points to agree within `tolerance` on every axis.
inline void ExpectNear(const platform::Vec3& actual, const platform::Vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace boltworks::test
