// Jobs.cpp — the worker pool: workers take the next job index atomically, so the order in
// which jobs finish varies but the files they write do not.
#include "tools/assetgen/Jobs.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace assetgen {

void runJobs(std::vector<Job> jobs, unsigned threads) {
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::mutex printMutex;
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i].run();
            size_t finished = ++done;
            std::lock_guard lock(printMutex);
            std::printf("[%3zu/%zu] %s\n", finished, jobs.size(), jobs[i].label.c_str());
            std::fflush(stdout);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (auto& thread : pool) thread.join();
}

}  // namespace assetgen
