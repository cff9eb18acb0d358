// FrameLog.h — each measured frame's time, kept for the frame-time plots that scripts/bench draws.
// With VELORINE_BENCH_FRAMES naming a folder, the log writes FOLDER/NAME.txt (one frame's
// milliseconds a line) when it is destroyed; without it, it keeps nothing.
#pragma once

#include <string>
#include <vector>

namespace bench {

class FrameLog {
public:
    // `name` is the benchmark's (with its arguments); '/' becomes '_' in the file name.
    explicit FrameLog(const std::string& name);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Room for this many frames is made up front, so adding them allocates nothing.
    static constexpr std::size_t kReserved = 4096;
    void add(double milliseconds);

private:
    std::string _file;  // empty when nothing is written
    std::vector<double> _milliseconds;
};

}  // namespace bench
