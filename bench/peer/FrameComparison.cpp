// FrameComparison.cpp — the pixel by pixel comparison.
#include "bench/peer/FrameComparison.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace peer {

// The position is added only when a pixel went over the tolerance; firstX keeps its -1 otherwise.
std::string FrameDifference::text() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%.3f%% of the pixels differ by more than %d (at most %.2f%%), by up to %d",
                  differingShare * 100, kChannelTolerance, kMostDifferingShare * 100, largest);
    std::string text = line;
    if (firstX >= 0) text += ", first at (" + std::to_string(firstX) + ", " + std::to_string(firstY) + ")";
    return text;
}

FrameDifference compareFrames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    FrameDifference difference;
    // Frames that cannot be compared count as wholly different, so same() is false, while largest
    // stays 0 and no position is set.
    if (a.size() != b.size() || a.empty()) {
        difference.differingShare = 1;
        return difference;
    }
    std::size_t differing = 0;
    const std::size_t pixels = a.size() / 4;
    for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
        int largest = 0;
        for (std::size_t channel = 0; channel < 3; ++channel)
            largest = std::max(largest, std::abs(int(a[pixel * 4 + channel]) - int(b[pixel * 4 + channel])));
        // Taken before the tolerance test, so a difference of 10 is reported even where the
        // differing share is 0.
        difference.largest = std::max(difference.largest, largest);
        if (largest <= FrameDifference::kChannelTolerance) continue;
        if (differing++ == 0) {
            // With a width of 768, pixel 1000 is at (232, 1).
            difference.firstX = static_cast<int>(pixel % std::size_t(width));
            difference.firstY = static_cast<int>(pixel / std::size_t(width));
        }
    }
    // A 768 × 1363 frame has 1,046,784 pixels, so 209 differing ones still pass as the same and
    // 210 do not.
    difference.differingShare = double(differing) / double(pixels);
    return difference;
}

}  // namespace peer
