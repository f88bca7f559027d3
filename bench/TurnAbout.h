#pragma once
// Times two frame functions run turn about, so both see the same machine load
// and the figures compare fairly within one run.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench
{

/// Mean milliseconds per call of each function.
struct TurnAboutTimes
{
    double firstMs = 0.0;
    double secondMs = 0.0;
};

template <class First, class Second>
TurnAboutTimes TimeTurnAbout(benchmark::State& state, First first, Second second)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{}, secondTime{};
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        first();
        const auto t1 = Clock::now();
        second();
        const auto t2 = Clock::now();
        firstTime += t1 - t0;
        secondTime += t2 - t1;
    }
    const double calls = double(state.iterations());
    return {std::chrono::duration<double, std::milli>(firstTime).count() / calls,
            std::chrono::duration<double, std::milli>(secondTime).count() / calls};
}

} // namespace bench
