// game_model.cpp — frames of the dressing layout with the princess model fully dressed (an item
// of every category and 30 free pieces bound to her bones) while she idles and blinks, without
// and with the show effect (show:1), whose silhouette is redrawn into a window-sized texture every
// frame; show:2 is the show's clipped drawing alone, without the silhouette pass, to tell the two apart.
#include "game/ModelLayer.h"

#include "bench/support/FrameMeasure.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/support/GLTestEnvironment.h"

#include <benchmark/benchmark.h>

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

void BM_DressedPrincessFrame(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    engine::Scene* scene = gl.runScene();
    g_selectPrincess = 1;
    ZKLayerJson* layout = ZKLayerJson::create("game/json/game01.json");
    ModelLayer* model = layout ? ModelLayer::create(layout) : nullptr;
    if (!model || !model->getModelSkeleton()) {
        state.SkipWithError("the asset pack's dressing layout does not load");
        return;
    }
    scene->addChild(layout);
    scene->addChild(model, 100);
    dress(*model);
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

}  // namespace

BENCHMARK_MAIN();
