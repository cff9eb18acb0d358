// FrameCapture.h — screenshots of drawn frames. The host asks for a file; the view reads the
// frame back just before it swaps, when the picture is complete, and writes it as PNG.
#pragma once

#include <string>
#include <vector>

namespace host {

class FrameCapture {
public:
    // The next frame drawn is written to `path` (PNG, replaced atomically).
    void request(const std::string& path) { _pending.push_back(path); }
    bool hasPending() const { return !_pending.empty(); }

    // Called by the view with the frame buffer still holding the finished frame.
    void frameDrawn(int widthPixels, int heightPixels);

    // Files that could not be written (each also logged); the run then fails.
    int failures() const { return _failures; }

private:
    std::vector<std::string> _pending;
    int _failures = 0;
};

}  // namespace host
