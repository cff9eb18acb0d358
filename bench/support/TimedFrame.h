// TimedFrame.h — one frame of a drawing benchmark timed in its three CPU parts: the benchmark's
// own update, the visit that queues the scene's drawing and the submission that batches and
// issues it, with C++ allocations counted meanwhile; the GL work is finished outside the timing.
#pragma once

#include "bench/support/FrameMeasure.h"
#include "engine/math/AffineTransform.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

namespace bench {

// Microseconds summed over the frames, and the renderer's counts of the last one.
struct FrameParts {
    double update = 0, visit = 0, submit = 0;
    unsigned drawCalls = 0, quads = 0;

    double cpu() const { return update + visit + submit; }
};

// Runs `update`, then draws `scene`; adds the frame to `parts` and returns its CPU microseconds.
template <class Update>
double timeFrame(engine::Scene* scene, engine::Renderer* renderer, FrameParts& parts, Update&& update) {
    setAllocationCounting(true);
    Clock::time_point start = Clock::now();
    update();
    const double updateTime = microsecondsSince(start);
    start = Clock::now();
    scene->visit(renderer, engine::AffineTransform::identity(), 0);
    const double visitTime = microsecondsSince(start);
    start = Clock::now();
    renderer->render();
    const double submitTime = microsecondsSince(start);
    setAllocationCounting(false);
    glFinish();  // rasterising is not ours to measure
    parts.update += updateTime;
    parts.visit += visitTime;
    parts.submit += submitTime;
    parts.drawCalls = renderer->getFrameStats().drawCalls;
    parts.quads = renderer->getFrameStats().quads;
    return updateTime + visitTime + submitTime;
}

// The counters per frame: update_us, visit_us, submit_us, cpu_frame_us, allocations_per_frame,
// and the last frame's draw_calls and quads.
inline void reportFrameParts(benchmark::State& state, const FrameParts& parts) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["update_us"] = parts.update / frames;
    state.counters["visit_us"] = parts.visit / frames;
    state.counters["submit_us"] = parts.submit / frames;
    state.counters["cpu_frame_us"] = parts.cpu() / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(allocationCount()) / frames;
    state.counters["draw_calls"] = parts.drawCalls;
    state.counters["quads"] = parts.quads;
}

}  // namespace bench
