// Splitting a piece of the extraction over a few threads.
#pragma once

#include <cstddef>
#include <thread>
#include <vector>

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
