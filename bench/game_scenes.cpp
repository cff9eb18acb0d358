// game_scenes.cpp — frames (update, visit, draw submission) of the welcome scene during the fairy's
// flight (skeletons, the zooming background, the play sparkles), of the princess selection
// while a chosen princess answers (three princess skeletons, her selection effects) and of the
// gallery standing, each built by the scene registry as the game builds it; with C++ allocations
// and overdraw (the pixels asked to be filled over the screen's) per frame. Rasterising is
// finished outside the timed part.
#include "app/PLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "game/P001.h"
#include "game/P002.h"
#include "game/P004.h"
#include "tests/support/GLTestEnvironment.h"

#include "bench/support/FrameLog.h"
#include "bench/support/FrameMeasure.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <functional>

namespace {

// Runs scene `number`, lets it settle, then `start` (what a child does) and measures frames; their
// times go to the frame log `name`.
void measureScene(benchmark::State& state, const char* name, GameNumber number,
                  const std::function<void(PBase*)>& start) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(VELORINE_ASSETS);
    engine::AudioEngine::useNullDevice(true);
    auto* scene = dynamic_cast<PBase*>(PLoader::getLoader(number)->getCreateSceneSelector()(nullptr));
    if (!scene) {
        state.SkipWithError("the scene could not be built (no asset pack?)");
        return;
    }
    engine::Scene* holder = engine::Scene::create();
    holder->addChild(scene);
    gl.runScene(holder);
    gl.step(90);  // the entry: greetings, caches purged
    start(scene);
    gl.step(10);

    unsigned long allocations = 0;
    const engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    const double filledBefore = renderer->getTotalStats().pixelsFilled;
    bench::FrameLog log(name);
    for (auto _ : state) {
        bench::setAllocationCounting(true);
        const unsigned long before = bench::allocationCount();
        const bench::Clock::time_point frameStart = bench::Clock::now();
        gl.step();
        const double frameTime = bench::microsecondsSince(frameStart);
        allocations += bench::allocationCount() - before;
        bench::setAllocationCounting(false);
        log.add(frameTime / 1000);
        state.PauseTiming();
        glFinish();  // rasterising (software here) is not the game's work
        state.ResumeTiming();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    // Render-texture passes drawn outside a frame's own render() included.
    const engine::Size screen = gl.view()->getFrameSize();
    state.counters["overdraw"] = benchmark::Counter(
        (renderer->getTotalStats().pixelsFilled - filledBefore) / (double(screen.width) * screen.height),
        benchmark::Counter::kAvgIterations);
    engine::AudioEngine::end();
}

void BM_WelcomeFairyFlight(benchmark::State& state) {
    measureScene(state, "BM_WelcomeFairyFlight", P001::kGameNumber, [](PBase* scene) {
        auto* welcome = static_cast<P001*>(scene);
        welcome->playButtonOnClick(welcome->getChildByName("welcome")->getChildByName("play"), nullptr);
    });
}

void BM_SelectionPrincessAnswering(benchmark::State& state) {
    measureScene(state, "BM_SelectionPrincessAnswering", P002::kGameNumber, [](PBase* scene) {
        auto* selection = static_cast<P002*>(scene);
        selection->modelOnClick(selection->getChildByName("main")->getChildByName("game02"), nullptr);
    });
}

void BM_GalleryStanding(benchmark::State& state) {
    measureScene(state, "BM_GalleryStanding", P004::kGameNumber, [](PBase*) {});
}

// 90 frames: the flight's zoom lasts 3.8 s, her answer about 2 s.
BENCHMARK(BM_WelcomeFairyFlight)->Unit(benchmark::kMillisecond)->Iterations(90);
BENCHMARK(BM_SelectionPrincessAnswering)->Unit(benchmark::kMillisecond)->Iterations(90);
BENCHMARK(BM_GalleryStanding)->Unit(benchmark::kMillisecond)->Iterations(90);

}  // namespace

BENCHMARK_MAIN();
