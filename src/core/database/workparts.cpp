/*
 * Splits index ranges over threads in two ways: contiguous parts fixed beforehand, or single
 * indexes drawn from a shared counter. Both use the calling thread as one worker and join the
 * others before returning, so work may refer to the caller's locals but must tolerate concurrent
 * calls.
 */
#include "core/database/workparts.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace kestrune {

std::vector<std::size_t> PartStarts(std::size_t count, std::size_t leastPart)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // With 10 items, leastPart 3 and at least 3 cores, this gives 3 parts starting at 0, 3 and 6;
    // the last takes the remainder, up to 10.
    const std::size_t parts = std::clamp<std::size_t>(count / std::max<std::size_t>(leastPart, 1), 1, cores);
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < parts; ++k)
        starts.push_back(count / parts * k);
    starts.push_back(count);
    return starts;
}

void RunParts(const std::vector<std::size_t> &starts,
              const std::function<void(std::size_t part, std::size_t from, std::size_t to)> &work)
{
    if (starts.size() < 2)
        return;
    std::vector<std::thread> workers;
    for (std::size_t k = 1; k + 1 < starts.size(); ++k)
        workers.emplace_back([&, k] { work(k, starts[k], starts[k + 1]); });
    work(0, starts[0], starts[1]);
    for (std::thread &worker : workers)
        worker.join();
}

void RunEachOnEveryCore(std::size_t count, const std::function<void(std::size_t index)> &work)
{
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        // fetch_add hands each index to one thread only; a thread stops at its first index not
        // below count.
        for (std::size_t i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>(cores, std::max<std::size_t>(count, 1));
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(take);
    take();
    for (std::thread &worker : workers)
        worker.join();
}

} // namespace kestrune
