// FrameLimits.h — the biggest frame buffer the host asks for: what the GL driver says it can draw
// (viewport, renderbuffer, pbuffer) and a cap of our own, since a driver that claims 16384 pixels
// a side may still take gigabytes to give them. The views check a size before they make it.
#pragma once

#include <string>

namespace host {

struct FrameLimits {
    // About 64 MB a buffer; a 4096 x 4096 frame.
    static constexpr long long kMaxPixels = 4096LL * 4096;

    int maxWidth = 0, maxHeight = 0;  // pixels a side; 0: no limit known yet
    long long maxPixels = kMaxPixels;

    // Takes the tighter of each; a value of 0 or less says nothing.
    void narrow(int width, int height, long long pixels);
    // The viewport and renderbuffer limits of the GL ES context current on this thread.
    void narrowToCurrentContext();
    // Empty when a `width` x `height` frame buffer fits; else a sentence saying why not.
    std::string refusal(int width, int height) const;
};

}  // namespace host
