// framework_skeleton.cpp — the princess body skeleton of the asset pack with 0 or 30 nodes bound
// to its bones (following position, rotation and scale), updated by one frame: the runtime's
// posing plus the bound-node pass. Drawing is left out; the binding pass is what this measures.
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include "tests/support/GLTestEnvironment.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

void BM_UpdateWithBoundNodes(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    engine::Scene* scene = gl.runScene();
    ZKSkeletonAnimation* skeleton = ZKSkeletonAnimation::createWithFile("game/skeleton/model/model", 1);
    if (!skeleton) {
        state.SkipWithError("the asset pack's model skeleton does not load");
        return;
    }
    skeleton->setPosition(384, 400);
    skeleton->setRotation(5);
    scene->addChild(skeleton);
    skeleton->playAnimation("aniIdle", true, 0);
    const auto& bones = skeleton->getSkeleton()->getBones();
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node* bound = engine::Node::create();
        skeleton->addChild(bound);
        const std::string& bone = bones[std::size_t(i) % bones.size()]->getData().name;
        skeleton->bindNodeToBone(bound, bone.c_str(), {float(i % 3), 0}, true, 0, true, 1);
    }
    gl.step();
    double busy = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        skeleton->update(1 / 60.f);
        busy += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["update_us_per_frame"] = busy / double(state.iterations());
    state.counters["bound_nodes"] = double(state.range(0));
    ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
}
BENCHMARK(BM_UpdateWithBoundNodes)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
