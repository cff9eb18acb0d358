// Report.cpp — the Markdown table. Figures are printed with four significant digits, enough to
// compare runs by eye.
#include "tools/benchreport/Report.h"

#include <cstdio>
#include <set>

namespace benchreport {
namespace {

// Turns benchmark results and their targets into Markdown, tallying the outcome in a Summary.
// writeReport builds the table first, since the counts printed above it are known only after every
// result has been compared. Targets matched on the way are remembered, and the rest are listed at
// the end.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// A target's benchmark is a prefix: `Draw` matches `Draw/64` and also `DrawText`. The first match
// in list order wins, so a narrower target must stand before a broader one.
const Target* targetFor(const std::vector<Target>& targets, const Result& result, const std::string& figure) {
    for (const Target& target : targets)
        if (target.figure == figure && result.name.compare(0, target.benchmark.size(), target.benchmark) == 0)
            return &target;
    return nullptr;
}

}  // namespace

std::string writeReport(const std::vector<Result>& results, const std::vector<Target>& targets, Summary& summary) {
    summary = {};
    std::string table;
    std::set<const Target*> answered;
    for (const Result& result : results) {
        // A failed benchmark gets one row and answers no target, even if it carries figures.
        if (!result.error.empty()) {
            ++summary.failed;
            table += "| " + result.program + " | `" + result.name + "` | did not run: " + result.error + " | | |\n";
            continue;
        }
        for (const auto& [figure, value] : result.figures) {
            const Target* target = targetFor(targets, result, figure);
            const std::string shown = figure == "real_time" ? "time per iteration (" + result.unit + ")" : figure;
            std::string verdict = "";
            std::string most = "";
            if (target) {
                answered.insert(target);
                // A value equal to the limit meets it. No unit is converted, so the limit must be
                // in the unit the benchmark reports. One target counts once for each result it
                // matches.
                const bool met = value <= target->most;
                ++(met ? summary.met : summary.missed);
                verdict = met ? "met" : "**not met**";
                most = "≤ " + number(target->most) + " (" + target->why + ")";
            }
            table += "| " + result.program + " | `" + result.name + "` " + shown + " | " + number(value) + " | " +
                     most + " | " + verdict + " |\n";
        }
    }
    std::string unanswered;
    // Taken by reference because `answered` holds addresses of the list's own elements; a copy
    // would never be found.
    for (const Target& target : targets)
        if (!answered.count(&target)) {
            ++summary.unanswered;
            unanswered += "- `" + target.benchmark + "` " + target.figure + ": no result has this figure\n";
        }
    std::string text = "# Benchmarks\n\n";
    text += std::to_string(summary.met) + " targets met, " + std::to_string(summary.missed) + " not met, " +
            std::to_string(summary.unanswered) + " without a result; " + std::to_string(summary.failed) +
            " benchmarks did not run. Frame times of the busiest scenes: `frames.png`.\n\n";
    text += "| program | benchmark, figure | value | target | |\n|---|---|---|---|---|\n" + table;
    if (!unanswered.empty()) text += "\n## Targets without a result\n\n" + unanswered;
    return text;
}

}  // namespace benchreport
