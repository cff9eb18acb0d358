// Report.h — report.md: a table of every benchmark's figures, those with a target marked met or
// not, and the targets no result answered (a renamed benchmark or counter must not pass quietly).
#pragma once

#include "tools/benchreport/Results.h"

#include <string>

namespace benchreport {

struct Summary {
    int met = 0, missed = 0, unanswered = 0, failed = 0;  // failed: benchmarks that reported an error
};

// The report's Markdown text; `summary` counts what it says.
std::string writeReport(const std::vector<Result>& results, const std::vector<Target>& targets, Summary& summary);

}  // namespace benchreport
