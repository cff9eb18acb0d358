// game_model.cpp — frames of the dressing layout with the princess model fully dressed (an item
// of every category and 30 free pieces bound to her bones) while she idles and blinks, without
// and with the show effect (show:1), whose silhouette is redrawn into a render texture every
// frame; show:2 is the show's clipped drawing alone, without the silhouette pass, to tell the two
// apart. BM_WholeShow times every frame of whole shows, from the decoration closing over her until
// it has opened again, rasterising included: the mean and the worst frame, and the CPU time of
// all threads (the software rasteriser's too) per frame, which a loaded machine disturbs less.
#include "game/ModelLayer.h"

#include "bench/support/FrameLog.h"
#include "bench/support/FrameMeasure.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/support/GLTestEnvironment.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <ctime>

namespace {

void dress(ModelLayer& model) {
    model.changeModelBigOrSmall(Small, Big, false);
    model.changeModelCoat(3, true);
    model.changeModelSleeve(2, true);
    model.changeModelBelt(5, true);
    model.changeModelEyeShadow(4, true);
    model.changeModelMascara(2, true);
    model.changeModelLip(6, true);
    model.changeModelFacepaint(3);
    model.changeModelHair(9, true);
    model.changeModelTiara(2, true);
    model.changeModelEarings(4, true);
    model.changeModelNecklace(7);
    model.changeModelWing(3);
    model.changeModelShoe(5);
    for (int i = 0; i < 10; ++i) {
        model.createMoveDressDesign(DressDesign, 2, 1 + i, nullptr, true);
        model.createMoveDressDesign(DressDesign, 4, 1 + i, nullptr, true);
        model.createMoveDressDesign(DressUp, 2, 1 + i, nullptr, true);
    }
}

// The dressed princess on the dressing layout of the first princess in a running scene; null
// (the benchmark skipped) when GL or the asset pack is missing.
ModelLayer* dressedModel(benchmark::State& state, test::GLTestEnvironment& gl) {
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return nullptr;
    }
    engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    engine::Scene* scene = gl.runScene();
    g_selectPrincess = 1;
    ZKLayerJson* layout = ZKLayerJson::create("game/json/game01.json");
    ModelLayer* model = layout ? ModelLayer::create(layout) : nullptr;
    if (!model || !model->getModelSkeleton()) {
        state.SkipWithError("the asset pack's dressing layout does not load");
        return nullptr;
    }
    scene->addChild(layout);
    scene->addChild(model, 100);
    dress(*model);
    return model;
}

double processCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

void BM_DressedPrincessFrame(benchmark::State& state) {
    test::GLTestEnvironment gl;
    ModelLayer* model = dressedModel(state, gl);
    if (!model) return;
    if (state.range(0)) model->showModelShowShadow({}, {});
    if (state.range(0) == 2) model->unscheduleUpdate();
    gl.step(30);
    double busy = 0;
    unsigned long allocations = bench::allocationCount();
    for (auto _ : state) {
        auto start = bench::Clock::now();
        bench::setAllocationCounting(true);
        engine::Director::getInstance()->mainLoop();
        bench::setAllocationCounting(false);
        busy += bench::microsecondsSince(start);
    }
    allocations = bench::allocationCount() - allocations;
    state.counters["frame_us"] = busy / double(state.iterations());
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
    if (state.range(0)) model->hideModelShowShadow();
    ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
}
BENCHMARK(BM_DressedPrincessFrame)->ArgName("show")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Per frame of whole shows (show:1), or of as many frames without a show (show:0): mean, the
// first frame of each show (it loads the decorations and makes the texture) and the worst of the
// others, wall time with rasterising, and CPU time of all threads.
void BM_WholeShow(benchmark::State& state) {
    test::GLTestEnvironment gl;
    ModelLayer* model = dressedModel(state, gl);
    if (!model) return;
    gl.step(30);
    constexpr int kFramesWithoutShow = 180;
    double busy = 0, first = 0, worst = 0, cpu = 0;
    long frames = 0;
    bench::FrameLog log("BM_WholeShow/show:" + std::to_string(state.range(0)));
    for (auto _ : state) {
        bool opened = !state.range(0);
        if (state.range(0)) model->showModelShowShadow({}, [&opened] { opened = true; });
        for (int frame = 0; state.range(0) ? !opened : frame < kFramesWithoutShow; ++frame) {
            auto start = bench::Clock::now();
            double cpuStart = processCpuMicroseconds();
            gl.step();
            glFinish();
            double wall = bench::microsecondsSince(start);
            cpu += processCpuMicroseconds() - cpuStart;
            busy += wall;
            log.add(wall / 1000);
            if (frame == 0)
                first = std::max(first, wall);
            else
                worst = std::max(worst, wall);
            ++frames;
        }
        if (state.range(0)) model->hideModelShowShadow();
    }
    state.counters["frame_us"] = busy / double(frames);
    state.counters["first_frame_us"] = first;
    state.counters["worst_later_frame_us"] = worst;
    state.counters["cpu_us_per_frame"] = cpu / double(frames);
    ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
}
// One iteration with the show is a whole show: about 3 s of game time, 180 frames.
BENCHMARK(BM_WholeShow)->ArgName("show")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
