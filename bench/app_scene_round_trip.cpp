// app_scene_round_trip.cpp — leaving a scene frees what it left: 20 round trips between two
// scenes built on the scene base from real layouts (the selection's and the dressing scene's),
// each switch through the loading scene with its release and its background preload. Figures per
// trip, taken once the second scene runs and its entrance clean-up is done: the texture cache's
// count and bytes, and the process's resident memory. A steady climb is a leak.
#include "bench/support/SceneSwitch.h"

#include "app/PBase.h"
#include "app/PLoader.h"
#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr GameNumber kFirst = 5, kSecond = 6;
constexpr int kTrips = 20;

int g_scenesAlive = 0;  // built and not yet destroyed

// A scene of the base with one layout and nothing else of its own.
class RoundTripScene : public PBase {
public:
    RoundTripScene() { ++g_scenesAlive; }
    ~RoundTripScene() override { --g_scenesAlive; }
    GameNumber getGameNumber() override { return _number; }
    bool init(GameNumber number, const char* layout) {
        _number = number;
        if (!PBase::init()) return false;
        initSceneJson(layout);
        return true;
    }
    template <GameNumber Number>
    static engine::Node* create(void*) {
        auto* scene = new RoundTripScene();
        if (!scene->init(Number, layoutOf(Number))) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    static const char* layoutOf(GameNumber number) {
        return number == kFirst ? "game/json/main.json" : "game/json/game01.json";
    }
    template <GameNumber Number>
    static void preload() {
        ZKLayerJsonPreload::getInstance()->asyncPreload(layoutOf(Number), nullptr, {});
    }

private:
    using PBase::init;
    GameNumber _number = 0;
};

PLoader first(kFirst, RoundTripScene::create<kFirst>, RoundTripScene::preload<kFirst>);
PLoader second(kSecond, RoundTripScene::create<kSecond>, RoundTripScene::preload<kSecond>);

void BM_SceneRoundTrips(benchmark::State& state) {
    test::GLTestEnvironment gl;
    test::TempFolder writable;
    if (!bench::startOnAssetPack(state, gl, writable, RoundTripScene::layoutOf(kSecond))) return;
    gl.runScene();
    for (auto _ : state) {
        if (!bench::runRoundTrips(state, gl, kTrips, kSecond, kFirst, [](int) {},
                                  [] { return ", scenes alive " + std::to_string(g_scenesAlive); }))
            return;
        state.counters["scenes_alive_after_last"] = double(g_scenesAlive);
    }
}
BENCHMARK(BM_SceneRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
