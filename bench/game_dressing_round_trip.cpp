// game_dressing_round_trip.cpp — a hundred trips from the princess selection to the dressing scene
// and back, the real scenes of the game through the loading scene, each trip with a princess of
// her own. Figures per trip, once the selection runs again: the texture cache's count and bytes,
// resident memory and the heap in use and kept free; at the end the growth after the fifth trip,
// when each princess has been dressed once. A steady climb is a leak.
#include "bench/support/SceneSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/io/UserDefault.h"
#include "game/ModelTypes.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr GameNumber kSelection = 2, kDressing = 3;
constexpr int kTrips = 100;

void BM_DressingRoundTrips(benchmark::State& state) {
    test::GLTestEnvironment gl;
    test::TempFolder writable;
    if (!bench::startOnAssetPack(state, gl, writable, "game/json/game01.json")) return;
    engine::AudioEngine::useNullDevice(true);
    engine::UserDefault::getInstance()->setBoolForKey("isFirstRunP002", false);
    gl.runScene();
    for (auto _ : state) {
        if (!bench::switchTo(gl, kSelection)) {
            state.SkipWithError("the selection did not open");
            return;
        }
        bench::runRoundTrips(
            state, gl, kTrips, kDressing, kSelection,
            [](int trip) { g_selectPrincess = (trip - 1) % 3 + 1; },
            [] { return " (princess " + std::to_string(g_selectPrincess) + ")"; });
    }
}
BENCHMARK(BM_DressingRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
