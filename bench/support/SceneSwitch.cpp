// SceneSwitch.cpp — scene switches and resident memory for the round-trip benchmarks.
#include "bench/support/SceneSwitch.h"

#include "app/Loading.h"
#include "app/PBase.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace bench {
namespace {

// Looks at the scene's first child alone. The empty check has to come before front(), and a child
// of another type fails the cast and counts as not running.
bool runs(GameNumber number) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return false;
    auto* base = dynamic_cast<PBase*>(scene->getChildren().front());
    return base && base->getGameNumber() == number;
}

}  // namespace

bool startOnAssetPack(benchmark::State& state, test::GLTestEnvironment& gl, const test::TempFolder& writable,
                      const char* probeFile) {
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable.path());
    files->addSearchPath(VELORINE_ASSETS, true);
    // Probed after the search path is added, since the file is meant to be found through it.
    if (!files->isFileExist(probeFile)) {
        state.SkipWithError("no asset pack");
        return false;
    }
    return true;
}

long residentKilobytes() {
    long pages = 0, resident = 0;
    // The first two fields of statm are total and resident size in pages. With 4096-byte pages,
    // 25000 resident pages give 25000 * 4 = 100000 KB. If the read fails, the result is 0.
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool switchTo(test::GLTestEnvironment& gl, GameNumber number) {
    Loading::gotoScene(number);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        gl.step();
        // Both tests are needed: the wanted scene may already be in place while the loading is
        // still under way.
        if (runs(number) && !Loading::isLoading()) {
            gl.step(30);
            return true;
        }
    }
    return false;
}

bool runRoundTrips(benchmark::State& state, test::GLTestEnvironment& gl, int trips, GameNumber there,
                   GameNumber back, const std::function<void(int trip)>& beforeTrip,
                   const std::function<std::string()>& describe) {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    std::size_t firstCount = 0, firstBytes = 0;
    long firstResident = 0;
    for (int trip = 1; trip <= trips; ++trip) {
        beforeTrip(trip);
        // The way back is tried only if the way there finished, so the figures below are taken in
        // the `back` scene.
        if (!switchTo(gl, there) || !switchTo(gl, back)) {
            state.SkipWithError("a scene switch did not finish");
            return false;
        }
        const std::size_t count = textures->getTextureCount(), bytes = textures->getTextureBytes();
        const long resident = residentKilobytes();
        // The first trip sets the baseline, so what it loads once and keeps does not count as
        // growth.
        if (trip == 1) firstCount = count, firstBytes = bytes, firstResident = resident;
        std::printf("trip %2d%s: textures %zu, texture_kb %zu, resident_kb %ld\n", trip, describe().c_str(), count,
                    bytes / 1024, resident);
    }
    state.counters["textures_after_first"] = double(firstCount);
    state.counters["textures_after_last"] = double(textures->getTextureCount());
    // Converted to double before subtracting, because the byte counts are unsigned and would wrap
    // if the cache had shrunk. Going from 3000 KB to 2000 KB gives -1000.
    state.counters["texture_kb_growth"] = (double(textures->getTextureBytes()) - double(firstBytes)) / 1024;
    state.counters["resident_kb_growth"] = double(residentKilobytes() - firstResident);
    return true;
}

}  // namespace bench
