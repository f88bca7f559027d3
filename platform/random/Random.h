#pragma once
// The game's shared random generator (one per runtime, passed as a service).

#include <cstdint>
#include <random>

namespace platform
{

class Random
{
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    /// Restarts the sequence from `seed`.
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    /// A seed taken from the clock and the system's entropy source.
    static std::uint64_t ClockSeed();

    /// Uniform integer in [0, n); 0 when n <= 0.
    int Range(int n);
    /// Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    /// Uniform float in the closed range [min, max].
    float Range(float min, float max);

private:
    std::mt19937_64 engine_;
};

} // namespace platform
