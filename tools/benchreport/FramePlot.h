// FramePlot.h — frames.png: a panel per frame log, each frame's time as a line over the frame
// number, against the 16.7 ms a frame has, with the mean and the worst frame written above it.
#pragma once

#include "tools/benchreport/Results.h"

#include <filesystem>

namespace benchreport {

// False when there is nothing to plot or the picture cannot be written.
bool writeFramePlot(const std::vector<FrameTimes>& logs, const std::filesystem::path& png);

}  // namespace benchreport
