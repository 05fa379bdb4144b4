// Splitting a piece of the extraction over a few threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include <sched.h>

// Runs job(t) for t in [0, workers), job(0) on the calling thread, and
// returns when every job has.
template <class Job> void RunWorkers(int workers, const Job& job) {
    if (workers <= 1) {
        job(0);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers - 1));
    for (int t = 1; t < workers; ++t)
        threads.emplace_back(job, t);
    job(0);
    for (std::thread& thread : threads)
        thread.join();
}

// Workers of one step of the extraction at most: past about this many the
// gathering waits on memory rather than on the cores.
constexpr int kMostExtractionWorkers = 16;

// The cores this process may run on (a taskset or a container limits
// them below the machine's), at most limit.
inline int AvailableCores(int limit) {
    int cores = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        cores = CPU_COUNT(&set);
    if (cores <= 0)
        cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(limit, 1));
}
