// FrameLog.cpp — the frame times written as plain text: easy to read back, to plot, to diff.
#include "bench/support/FrameLog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bench {

// Collects times in memory and writes them out only on destruction, so no file work falls between
// frames. An empty _file switches off both add() and the destructor.
FrameLog::FrameLog(const std::string& name) {
    const char* folder = std::getenv("VELORINE_BENCH_FRAMES");
    if (!folder || !*folder) return;
    std::string stem = name;
    // "BM_A/8" becomes "BM_A_8"; a slash would name a subfolder.
    std::replace(stem.begin(), stem.end(), '/', '_');
    _file = (std::filesystem::path(folder) / (stem + ".txt")).string();
    _milliseconds.reserve(kReserved);
}

void FrameLog::add(double milliseconds) {
    // Times beyond kReserved are dropped, so the vector never reallocates.
    if (!_file.empty() && _milliseconds.size() < kReserved) _milliseconds.push_back(milliseconds);
}

FrameLog::~FrameLog() {
    if (_file.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(_file).parent_path(), error);
    std::ofstream out(_file);
    for (double ms : _milliseconds) out << ms << '\n';
    if (!out) std::fprintf(stderr, "bench: cannot write the frame times to %s\n", _file.c_str());
}

}  // namespace bench
