/*
 * Draws uniform integers and floats from one engine; an empty range returns its lower bound
 * without advancing it.
 */
#include "platform/random/Random.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace platform
{

std::uint64_t Random::ClockSeed()
{
    std::random_device device;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ticks ^ (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

int Random::Range(int n) { return Range(0, n); }

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // The distribution includes both ends, so Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(engine_);
}

float Random::Range(float min, float max)
{
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min))
        return min;
    // Closed range: the upper bound itself can come out.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, std::numeric_limits<float>::max()));
    const float v = dist(engine_);
    return v > max ? max : v;
}

} // namespace platform
