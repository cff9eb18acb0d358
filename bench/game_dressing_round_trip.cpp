// game_dressing_round_trip.cpp — twenty trips from the princess selection to the dressing scene
// and back, the real scenes of the game through the loading scene, each trip with a princess of
// her own. Figures per trip, once the selection runs again: the texture cache's count and bytes
// and the process's resident memory. A steady climb is a leak.
#include "bench/support/SceneSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/textures/TextureCache.h"
#include "game/ModelTypes.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr GameNumber kSelection = 2, kDressing = 3;
constexpr int kTrips = 20;

void BM_DressingRoundTrips(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    test::TempFolder writable;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable.path());
    files->addSearchPath(VELORINE_ASSETS, true);
    if (!files->isFileExist("game/json/game01.json")) {
        state.SkipWithError("no asset pack");
        return;
    }
    engine::AudioEngine::useNullDevice(true);
    engine::UserDefault::getInstance()->setBoolForKey("isFirstRunP002", false);
    gl.runScene();
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    for (auto _ : state) {
        if (!bench::switchTo(gl, kSelection)) {
            state.SkipWithError("the selection did not open");
            return;
        }
        std::size_t firstCount = 0, firstBytes = 0;
        long firstResident = 0;
        for (int trip = 1; trip <= kTrips; ++trip) {
            g_selectPrincess = (trip - 1) % 3 + 1;
            if (!bench::switchTo(gl, kDressing) || !bench::switchTo(gl, kSelection)) {
                state.SkipWithError("a scene switch did not finish");
                return;
            }
            const std::size_t count = textures->getTextureCount(), bytes = textures->getTextureBytes();
            const long resident = bench::residentKilobytes();
            if (trip == 1) firstCount = count, firstBytes = bytes, firstResident = resident;
            std::printf("trip %2d (princess %d): textures %zu, texture_kb %zu, resident_kb %ld\n", trip,
                        g_selectPrincess, count, bytes / 1024, resident);
        }
        state.counters["textures_after_first"] = double(firstCount);
        state.counters["textures_after_last"] = double(textures->getTextureCount());
        state.counters["texture_kb_growth"] =
            (double(textures->getTextureBytes()) - double(firstBytes)) / 1024;
        state.counters["resident_kb_growth"] = double(bench::residentKilobytes() - firstResident);
    }
}
BENCHMARK(BM_DressingRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
