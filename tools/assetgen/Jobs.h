// Jobs.h — a fixed pool of worker threads that runs named jobs and prints progress.
// Jobs must not depend on each other; each writes its own files.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string label;
    std::function<void()> run;
};

void runJobs(std::vector<Job> jobs, unsigned threads);

}  // namespace assetgen
