// framework_layout.cpp — building the dressing scene's layout (game/json/game01.json) on the main
// thread: cold, with the texture and skeleton caches emptied before each build, and warm, with
// what the previous build loaded still cached (as after the loading scene's preload).
#include "framework/layout/ZKLayerJson.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/TextureCache.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kLayout = "game/json/game01.json";

void dropCaches() {
    ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
}

void buildLayout(benchmark::State& state, bool cold) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    if (!engine::FileUtils::getInstance()->isFileExist(kLayout)) {
        state.SkipWithError("no asset pack");
        return;
    }
    gl.runScene();
    // The warm case starts from one build's worth of cached pictures and skeletons.
    engine::RefPtr<ZKLayerJson> previous(ZKLayerJson::create(kLayout));
    std::size_t nodes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) dropCaches();
        state.ResumeTiming();
        engine::RefPtr<ZKLayerJson> layout(ZKLayerJson::create(kLayout));
        benchmark::DoNotOptimize(layout.get());
        state.PauseTiming();
        nodes = layout ? layout->getChildrenCount() : 0;
        layout = nullptr;
        engine::AutoreleasePool::current().clear();
        state.ResumeTiming();
    }
    state.counters["top_level_nodes"] = double(nodes);
    previous = nullptr;
    dropCaches();
}

void BM_DressingLayoutCold(benchmark::State& state) { buildLayout(state, true); }
void BM_DressingLayoutWarm(benchmark::State& state) { buildLayout(state, false); }
BENCHMARK(BM_DressingLayoutCold)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DressingLayoutWarm)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
