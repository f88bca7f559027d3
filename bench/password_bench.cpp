// The debug panel's password check, which runs on every edit of its text field: one keystroke
// (a character typed at the end of a 20-character text) and a whole field pasted at once, each
// next to a bare Argon2id hash at the same cost in the same run:
//   hashes  windows hashed per check;
//   xHash   the check against one bare hash (the floor: a keystroke should cost one hash);
//   goal    1 when a keystroke takes <= 1 ms here, which leaves a phone's slower core a few
//           (keystrokes only).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "data/DebugSettings.h"
#include "platform/password/PasswordFinder.h"
#include "platform/password/PasswordHash.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double KeystrokeBudgetSeconds = 1e-3;
const std::string Typed20 = "debug panel 12345678";

double SecondsOf(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

platform::HashedPassword BenchPassword()
{
    return platform::HashNewPassword("hunter2", boltworks::DebugPasswordCost).value();
}

// Each iteration checks `Edit(finder, k)` and, as the floor, hashes one text at the same cost.
template <class Edit> void CheckAgainstHash(benchmark::State& state, Edit edit, bool keystroke)
{
    const platform::HashedPassword password = BenchPassword();
    platform::PasswordFinder finder(password);
    double checkSeconds = 0.0;
    double hashSeconds = 0.0;
    std::size_t hashes = 0;
    int k = 0;
    for (auto _ : state)
    {
        const std::string text = edit(finder, k++);
        const std::size_t before = finder.HashCount();
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(finder.Check(text));
        const double seconds = SecondsOf(start);
        state.SetIterationTime(seconds);
        checkSeconds += seconds;
        hashes += finder.HashCount() - before;

        const Clock::time_point bare = Clock::now();
        benchmark::DoNotOptimize(platform::IsPassword(password, text.substr(0, password.length)));
        hashSeconds += SecondsOf(bare);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["hashes"] = static_cast<double>(hashes) / n;
    state.counters["xHash"] = checkSeconds / hashSeconds;
    if (keystroke) state.counters["goal"] = checkSeconds / n <= KeystrokeBudgetSeconds;
}

// One character typed at the end of 20: going back to the 20 first hashes nothing (every window
// was seen), so the timed check meets exactly one new window.
void PasswordKeystroke(benchmark::State& state)
{
    CheckAgainstHash(
        state,
        [](platform::PasswordFinder& finder, int k)
        {
            finder.Check(Typed20);
            return Typed20 + static_cast<char>('A' + k % 26);
        },
        true);
}
BENCHMARK(PasswordKeystroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A whole field of new text at once (a paste): every window of 64 characters is new.
void PasswordPasteFullField(benchmark::State& state)
{
    CheckAgainstHash(
        state,
        [](platform::PasswordFinder& finder, int k)
        {
            finder.Reset();
            // 64 different characters, turned by one each time: every window is new.
            const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            const std::size_t turn = static_cast<std::size_t>(k) % all.size();
            return all.substr(turn) + all.substr(0, turn);
        },
        false);
}
BENCHMARK(PasswordPasteFullField)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
