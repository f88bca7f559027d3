#pragma once
// Many small independent pieces of work (the level files read at start, the icons' headers) spread
// over a few threads. The calling thread takes part, and every piece is done when the call returns.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform
{

/// The most threads EachAtOnce starts beside the calling one.
inline constexpr std::size_t MaxHelperThreads = 3;

/// Calls `work(i)` once for every i in [0, count), on the calling thread and on up to MaxHelperThreads
/// others: one more thread for every `perThread` pieces, no more than the machine has cores. The
/// pieces are taken in turn, so a slow one holds up no other. `work` must be safe to run for different
/// pieces at once. When a piece throws, the pieces not yet begun are left undone and the first
/// exception is thrown again here, once every thread has stopped. Without threads (the system refuses
/// one) the calling thread does the rest alone.
template <class Work> void EachAtOnce(std::size_t count, std::size_t perThread, Work&& work)
{
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    const std::size_t helpers =
        std::min({MaxHelperThreads, cores - 1, count / std::max<std::size_t>(1, perThread)});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&]
    {
        while (!stop.load(std::memory_order_relaxed))
        {
            const std::size_t i = next.fetch_add(1);
            if (i >= count) return;
            try
            {
                work(i);
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> hold(failureLock);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t)
    {
        try
        {
            threads.emplace_back(run);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    run();
    for (std::thread& thread : threads)
        thread.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace platform
