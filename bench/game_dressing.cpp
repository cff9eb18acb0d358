// game_dressing.cpp — the busiest frame of the dressing scene: the flower princess's layout, the
// princess wearing an item of every category (the all-in-one dress aside: it would hide the coat,
// sleeves, belt and skirt pieces), every free-piece list at its limit (35 skirt pieces, 50
// decorations, 40 lights, 50 flowers) and the panel open on a category's thumbnails; once with
// the show effect off and once on (the silhouette redrawn into its render texture every frame).
// Per frame: engine_cpu_us (the scheduler's update, the visit and the submission, without the
// time spent inside the GL driver), draw_calls and allocations_per_frame.
#include "bench/support/FrameLog.h"
#include "bench/support/FrameMeasure.h"
#include "bench/support/GLDriverTime.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/renderer/Renderer.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/touch/ZKScrollLayer.h"
#include "game/ModelLayer.h"
#include "game/SelectUILayer.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <filesystem>
#include <utility>

namespace {

using bench::Clock;
using bench::microsecondsSince;

constexpr float kFrame = 1.f / 60;

// One worn item per category that has a single item worn at a time.
void wearEveryCategory(ModelLayer* model) {
    model->changeModelCoat(3, true);
    model->changeModelSleeve(3, true);
    model->changeModelBelt(3, true);
    model->changeModelEyeBrow(3, true);
    model->changeModelEye(3, true);
    model->changeModelEyeShadow(3, true);
    model->changeModelMascara(3, true);
    model->changeModelLip(3, true);
    model->changeModelFacepaint(3);
    model->changeModelHair(3, true);
    model->changeModelTiara(3, true);
    model->changeModelEarings(3, true);
    model->changeModelNecklace(3);
    model->changeModelMask(3);
    model->changeModelWing(3);
    model->changeModelShoe(3);
}

// Free pieces of varied items until each list is full.
void fillEveryFreePieceList(ModelLayer* model) {
    struct List {
        UIStyle group;
        int category;
        int items;
    };
    for (const List& list :
         {List{DressDesign, 2, 61}, List{DressDesign, 4, 40}, List{DressDesign, 5, 10}, List{DressUp, 2, 20}})
        for (int n = 0; !model->isCountLimit(list.group, list.category); ++n)
            model->createMoveDressDesign(list.group, list.category, n % list.items + 1, nullptr, true);
}

void stepFrames(test::GLTestEnvironment& gl, float seconds) { gl.step(int(seconds * 60)); }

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
    g_selectPrincess = 1;
    engine::Scene* scene = gl.runScene();
    ZKLayerJson* layout = ZKLayerJson::create("game/json/game01.json");
    ModelLayer* model = layout ? ModelLayer::create(layout) : nullptr;
    SelectUILayer* panel = SelectUILayer::create(DressUp);
    if (!model || !panel) {
        state.SkipWithError("the dressing layout, the princess or the panel cannot be built");
        return;
    }
    scene->addChild(layout);
    scene->addChild(model, 100);
    scene->addChild(panel, 1000);
    wearEveryCategory(model);
    fillEveryFreePieceList(model);
    panel->showSelectFrame(true, {});
    stepFrames(gl, 0.5f);
    // A finger on the first icon opens the hair category.
    engine::Node* icon = panel->getFirstScroll()->getItem(0)->getContentNode();
    const engine::Vec2 size = {icon->getContentSize().width / 2, icon->getContentSize().height / 2};
    engine::Vec2 pixel = gl.view()->convertDesignToScreen(icon->convertToWorldSpace(size));
    const intptr_t finger = 0;
    gl.view()->handleTouchesBegin(1, &finger, &pixel.x, &pixel.y);
    gl.view()->handleTouchesEnd(1, &finger, &pixel.x, &pixel.y);
    const bool show = state.range(0) != 0;
    if (show) model->showModelShowShadow({}, {});
    // Sparkles die out, the thumbnails slide in, arrays and caches reach their size.
    stepFrames(gl, 3);

    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    double update = 0, visit = 0, submit = 0, driver = 0;
    unsigned drawCalls = 0;
    const unsigned long allocationsBefore = bench::allocationCount();
    int framesAllocating = 0;
    bench::FrameLog log("BM_BusiestDressingFrame/" + std::to_string(state.range(0)));
    for (auto _ : state) {
        const unsigned long allocationsAtStart = bench::allocationCount();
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
        glFinish();  // rasterising is not ours to measure
        update += updateTime;
        visit += visitTime;
        submit += submitTime;
        driver += bench::driverMicroseconds();
        drawCalls = renderer->getFrameStats().drawCalls;
        const double engineTime = updateTime + visitTime + submitTime - bench::driverMicroseconds();
        state.SetIterationTime(engineTime / 1e6);
        log.add(engineTime / 1000);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["show_effect"] = show ? 1 : 0;
    // Frames that allocated at all: the make-up pictures change only on the eye and lip frames.
    state.counters["frames_with_allocations"] = framesAllocating;
    state.counters["update_us"] = update / frames;
    state.counters["visit_us"] = visit / frames;
    state.counters["submit_us"] = submit / frames;
    state.counters["driver_us"] = driver / frames;
    state.counters["engine_cpu_us"] = (update + visit + submit - driver) / frames;
    state.counters["draw_calls"] = drawCalls;
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) / frames;
    size_t pieces = 0;
    for (auto [group, category] :
         {std::pair{DressDesign, 2}, {DressDesign, 4}, {DressDesign, 5}, {DressUp, 2}})
        pieces += model->getDressDesignVector(group, category)->size();
    state.counters["free_pieces"] = double(pieces);
}

// A fixed number of frames: building the scene is slow, a frame is not.
BENCHMARK(BM_BusiestDressingFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
