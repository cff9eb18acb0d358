// game_dressing.cpp — the busiest frame of the dressing scene (see BusiestDressingFrame.h), with
// the show effect off and on, batched across textures and not.
// Per frame: engine_cpu_us (the scheduler's update, the visit and the submission, without the
// time spent inside the GL driver), wall_frame_us (the same until the GL driver has drawn it all),
// draw_calls, overdraw (the pixels asked to be filled, render-texture
// passes included, over the screen's) and allocations_per_frame.
#include "bench/support/FrameLog.h"
#include "bench/support/FrameMeasure.h"
#include "bench/support/GLDriverTime.h"
#include "tests/game/support/BusiestDressingFrame.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/renderer/Renderer.h"
#include "game/ModelLayer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <utility>

namespace {

using bench::Clock;
using bench::microsecondsSince;

constexpr float kFrame = 1.f / 60;

void BM_BusiestDressingFrame(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/json/game01.json")) {
        state.SkipWithError("no asset pack");
        return;
    }
    engine::FileUtils::getInstance()->setSearchPaths({VELORINE_ASSETS});
    engine::Scene* scene = gl.runScene();
    const bool show = state.range(0) != 0;
    ModelLayer* model = busiest::buildBusiestDressingFrame(gl, scene, show);
    if (!model) {
        state.SkipWithError("the dressing layout, the princess or the panel cannot be built");
        return;
    }

    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    const bool textureBatching = state.range(1) != 0;
    renderer->setTextureBatching(textureBatching);
    double update = 0, visit = 0, submit = 0, driver = 0, wall = 0;
    unsigned drawCalls = 0;
    double filled = 0;
    // One frame drawn the measured way first: the GL driver builds what this state needs.
    scene->visit(renderer, engine::AffineTransform::identity(), 0);
    renderer->render();
    const unsigned long allocationsBefore = bench::allocationCount();
    int framesAllocating = 0;
    bench::FrameLog log("BM_BusiestDressingFrame/show:" + std::to_string(state.range(0)) +
                        "/batching:" + std::to_string(state.range(1)));
    for (auto _ : state) {
        const unsigned long allocationsAtStart = bench::allocationCount();
        const engine::Renderer::FrameStats before = renderer->getTotalStats();
        engine::Clock::advance(kFrame);
        // Cleared before the timed part: the clear waits for the driver, and is not the engine's.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        bench::resetDriverTime();
        bench::setDriverTiming(true);
        bench::setAllocationCounting(true);
        Clock::time_point start = Clock::now();
        director->getScheduler()->update(kFrame);
        const double updateTime = microsecondsSince(start);
        start = Clock::now();
        scene->visit(renderer, engine::AffineTransform::identity(), 0);
        const double visitTime = microsecondsSince(start);
        start = Clock::now();
        renderer->render();
        engine::AutoreleasePool::current().clear();
        const double submitTime = microsecondsSince(start);
        bench::setAllocationCounting(false);
        if (bench::allocationCount() != allocationsAtStart) ++framesAllocating;
        bench::setDriverTiming(false);
        glFinish();  // rasterising is not the engine's CPU, but it is the frame's wall time
        wall += updateTime + visitTime + microsecondsSince(start);
        update += updateTime;
        visit += visitTime;
        submit += submitTime;
        driver += bench::driverMicroseconds();
        // The silhouette's pass is drawn during the update, outside the frame's own render().
        drawCalls = renderer->getTotalStats().drawCalls - before.drawCalls;
        filled = renderer->getTotalStats().pixelsFilled - before.pixelsFilled;
        const double engineTime = updateTime + visitTime + submitTime - bench::driverMicroseconds();
        state.SetIterationTime(engineTime / 1e6);
        log.add(engineTime / 1000);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["show_effect"] = show ? 1 : 0;
    state.counters["texture_batching"] = textureBatching ? 1 : 0;
    // Frames that allocated at all: the make-up pictures change only on the eye and lip frames.
    state.counters["frames_with_allocations"] = framesAllocating;
    state.counters["update_us"] = update / frames;
    state.counters["visit_us"] = visit / frames;
    state.counters["submit_us"] = submit / frames;
    state.counters["driver_us"] = driver / frames;
    state.counters["wall_frame_us"] = wall / frames;
    state.counters["engine_cpu_us"] = (update + visit + submit - driver) / frames;
    state.counters["draw_calls"] = drawCalls;
    const engine::Size screen = gl.view()->getFrameSize();
    state.counters["overdraw"] = filled / (double(screen.width) * screen.height);
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / frames;
    size_t pieces = 0;
    for (auto [group, category] :
         {std::pair{DressDesign, 2}, {DressDesign, 4}, {DressDesign, 5}, {DressUp, 2}})
        pieces += model->getDressDesignVector(group, category)->size();
    state.counters["free_pieces"] = double(pieces);
}

// A fixed number of frames: building the scene is slow, a frame is not.
// Arguments: the show effect, batching across textures (off: the picture as drawn before it).
BENCHMARK(BM_BusiestDressingFrame)
    ->ArgNames({"show", "batching"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
