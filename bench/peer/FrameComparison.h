// FrameComparison.h — whether two renderers drew the same picture: frames of kWidth × kHeight RGBA
// pixels compared colour by colour (alpha aside: the peers' surfaces need not keep one).
// Rasterizers may differ by a rounding at the edges of turned or scaled pictures, so a few pixels
// may differ; a misplaced, missing or wrongly blended picture changes far more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

struct FrameDifference {
    double differingShare = 0;     // of the pixels, those with a channel more than kChannelTolerance apart
    int largest = 0;               // the largest channel difference
    int firstX = -1, firstY = -1;  // the first differing pixel, from the top left

    static constexpr int kChannelTolerance = 16;
    static constexpr double kMostDifferingShare = 0.0002;  // fewer pixels than a missing 16 × 16 sprite

    bool same() const { return differingShare <= kMostDifferingShare; }
    // "0.012% of the pixels differ by more than 16 (at most 0.02%), by up to 40, first at (x, y)".
    std::string text() const;
};

FrameDifference compareFrames(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width);

}  // namespace peer
