// Results.h — what scripts/bench hands the report: Google Benchmark's JSON output of each bench
// program, the targets of bench/targets.tsv, and the frame-time logs the frame benchmarks write.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace benchreport {

struct Result {
    std::string program;  // bench_game_dressing
    std::string name;     // BM_BusiestDressingFrame/0/iterations:300/manual_time
    std::string unit;     // of real_time: ns, us, ms or s
    std::string error;    // the benchmark's own error or skip message, empty when it ran
    std::map<std::string, double> figures;  // real_time and every counter
};

struct Target {
    std::string benchmark;  // the start of a result's name
    std::string figure;
    double most = 0;
    std::string why;
};

struct FrameTimes {
    std::string name;  // the benchmark's, as its log file is named
    std::vector<double> milliseconds;
};

// The results of one JSON file, named after the program; false (and `error`) when unreadable.
bool readResults(const std::filesystem::path& json, std::vector<Result>& results, std::string& error);
// Blank and '#' lines are skipped; false (and `error`, with the line) on a malformed line.
bool readTargets(const std::filesystem::path& tsv, std::vector<Target>& targets, std::string& error);
// Every *.txt of the folder, by name; nothing when the folder is missing.
std::vector<FrameTimes> readFrameTimes(const std::filesystem::path& folder);

}  // namespace benchreport
