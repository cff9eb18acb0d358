// main.cpp — `benchreport OUTDIR TARGETS.tsv RESULT.json…`: writes OUTDIR/report.md from the bench
// programs' JSON output and the targets, and OUTDIR/frames.png from the frame logs in
// OUTDIR/frames/. Used by scripts/bench. Exit status 0 when every target is met, 1 when one is
// not (or has no result, or a benchmark failed, or an input is unreadable), 2 for a bad command line.
#include "tools/benchreport/FramePlot.h"
#include "tools/benchreport/Report.h"
#include "tools/benchreport/Results.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    using namespace benchreport;
    if (argc < 4) {
        std::fprintf(stderr, "usage: benchreport OUTDIR TARGETS.tsv RESULT.json...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::string error;
    std::vector<Target> targets;
    if (!readTargets(argv[2], targets, error)) {
        std::fprintf(stderr, "benchreport: %s\n", error.c_str());
        return 1;
    }
    std::vector<Result> results;
    int unreadable = 0;
    for (int i = 3; i < argc; ++i)
        if (!readResults(argv[i], results, error)) {
            std::fprintf(stderr, "benchreport: %s\n", error.c_str());
            ++unreadable;
        }
    Summary summary;
    const std::string report = writeReport(results, targets, summary);
    std::ofstream file(out / "report.md");
    file << report;
    if (!file.flush()) {
        std::fprintf(stderr, "benchreport: cannot write %s\n", (out / "report.md").c_str());
        return 1;
    }
    if (!writeFramePlot(readFrameTimes(out / "frames"), out / "frames.png"))
        std::fprintf(stderr, "benchreport: no frame times to plot, or %s cannot be written\n", (out / "frames.png").c_str());
    std::printf("benchreport: %d targets met, %d not met, %d without a result, %d benchmarks failed: %s\n", summary.met,
                summary.missed, summary.unanswered, summary.failed, (out / "report.md").c_str());
    return summary.missed || summary.unanswered || summary.failed || unreadable ? 1 : 0;
}
