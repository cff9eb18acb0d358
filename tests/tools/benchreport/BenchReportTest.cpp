// BenchReportTest.cpp — scripts/bench's report from a small set of benchmark outputs: each target is
// found by the start of a benchmark's name and its figure, judged met or not, a target no result
// answers and a benchmark that failed are named, and the exit status says whether all was well.
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path benchreport() { return fs::read_symlink("/proc/self/exe").parent_path() / "benchreport"; }

// Against a limit of 16.7, 12.5 is met and 20.25 is not, while BM_Broken carries an error instead
// of a measurement. The real and CPU times differ, so a report that took the wrong one would not
// match the expected rows.
constexpr const char* kResults = R"({"context": {}, "benchmarks": [
  {"name": "BM_Frame/0", "run_type": "iteration", "iterations": 90, "real_time": 12.5, "cpu_time": 12,
   "time_unit": "ms", "draw_calls": 40},
  {"name": "BM_Frame/1", "run_type": "iteration", "iterations": 90, "real_time": 20.25, "cpu_time": 20,
   "time_unit": "ms", "draw_calls": 41},
  {"name": "BM_Broken", "run_type": "iteration", "iterations": 0, "real_time": 0, "cpu_time": 0,
   "time_unit": "ms", "error_occurred": true, "error_message": "no headless GL context"}
]})";

// Fields are separated by tabs, and the first line is a comment. No result has a name starting
// with BM_Gone, which gives the target without a result.
constexpr const char* kTargets =
    "# benchmark\tfigure\tmost\twhy\n"
    "BM_Frame/0\treal_time\t16.7\ta frame\n"
    "BM_Frame/1\treal_time\t16.7\ta frame\n"
    "BM_Gone\tframe_us\t100\trenamed since\n";

TEST(BenchReport, JudgesEachTargetAndNamesWhatHasNoResultOrFailed) {
    ASSERT_TRUE(fs::exists(benchreport()));
    test::TempFolder out;
    // The file's stem, bench_game, is what the expected rows show in their first column.
    const std::string results = out.write("bench_game.json", kResults), targets = out.write("targets.tsv", kTargets);
    // One number per line, in a file named after the benchmark with '_' in place of '/', which a
    // file name cannot hold.
    out.write("frames/BM_Frame_0.txt", "12\n13\n30\n12\n");
    const int status = test::runProcess(benchreport(), {out.path(), targets, results}, out.path() + "output.txt");
    const std::string report = test::readTextFile(out.path() + "report.md");
    EXPECT_EQ(status, 1) << "a target is not met";
    // A figure without a target, such as draw_calls, is still listed, with its last two columns
    // blank. The three targets split into one met, one not met and one without a result; the
    // failed benchmark is counted apart from them.
    for (const char* line : {
             "| bench_game | `BM_Frame/0` time per iteration (ms) | 12.5 | ≤ 16.7 (a frame) | met |",
             "| bench_game | `BM_Frame/1` time per iteration (ms) | 20.25 | ≤ 16.7 (a frame) | **not met** |",
             "| bench_game | `BM_Frame/0` draw_calls | 40 |  |  |",
             "| bench_game | `BM_Broken` | did not run: no headless GL context | | |",
             "- `BM_Gone` frame_us: no result has this figure",
             "1 targets met, 1 not met, 1 without a result; 1 benchmarks did not run.",
         })
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // The tool draws this picture into the output folder. Only its size is checked, which rules
    // out a missing or empty file but says nothing about what it shows.
    EXPECT_GT(fs::file_size(out.path() + "frames.png"), 1000u);
}

TEST(BenchReport, AllTargetsMetExitsZeroAndAMalformedTargetIsRefused) {
    test::TempFolder out;
    const std::string results = out.write("bench_game.json", kResults);
    const std::string good = out.write("good.tsv", "BM_Frame/0\treal_time\t16.7\ta frame\n");
    const std::string bad = out.write("bad.tsv", "\nBM_Frame/0 real_time 16.7\n");
    // The only target is met, 12.5 against 16.7, so the status of 1 comes from the failed
    // benchmark.
    EXPECT_EQ(test::runProcess(benchreport(), {out.path(), good, results}, out.path() + "output.txt"), 1)
        << "BM_Broken did not run";
    // 9 ms is within 16.7 and nothing failed, so the status is 0. The entry also leaves out the
    // context, run type, iterations and CPU time, so the tool has to manage without them.
    const std::string passing = out.write("passing.json", R"({"benchmarks": [{"name": "BM_Frame/0", "real_time": 9,
                                                            "time_unit": "ms"}]})");
    EXPECT_EQ(test::runProcess(benchreport(), {out.path(), good, passing}, out.path() + "output.txt"), 0)
        << test::readTextFile(out.path() + "output.txt");
    EXPECT_EQ(test::runProcess(benchreport(), {out.path(), bad, results}, out.path() + "output.txt"), 1);
    // These results give status 1 even with good targets, because of BM_Broken, so it is the
    // message that proves the malformed line was refused.
    EXPECT_NE(test::readTextFile(out.path() + "output.txt").find("bad.tsv:2: want benchmark, figure, most and why"),
              std::string::npos);
}

}  // namespace
