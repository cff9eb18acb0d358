// SceneSwitch.cpp — scene switches and the memory figures of round trips.
#include "bench/support/SceneSwitch.h"

#include "bench/support/MemoryFigures.h"

#include "app/Loading.h"
#include "app/PBase.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace bench {

// Drives the running game from one scene to another and back, and records what memory each round
// trip leaves behind. A switch is requested once, then frames are stepped until the first child of
// the running scene is a PBase with the wanted number and loading has ended. The round trips build
// on that switch and compare later figures with those of the first trip and of the settled one.
// Failures set the benchmark's error and return false, so the caller has to stop there.
GameNumber runningGameNumber() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return 0;
    auto* base = dynamic_cast<PBase*>(scene->getChildren().front());
    return base ? base->getGameNumber() : 0;
}

bool startOnAssetPack(benchmark::State& state, test::GLTestEnvironment& gl, const test::TempFolder& writable,
                      const char* probeFile) {
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable.path());
    files->addSearchPath(VELORINE_ASSETS, true);
    if (!files->isFileExist(probeFile)) {
        state.SkipWithError("no asset pack");
        return false;
    }
    return true;
}

bool switchTo(test::GLTestEnvironment& gl, GameNumber number) {
    Loading::gotoScene(number);
    // The limit is checked between frames, so one long frame can overrun it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        gl.step();
        // The number alone is not enough: the new base may already be running while Loading still
        // reports work.
        if (runningGameNumber() == number && !Loading::isLoading()) {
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
    MemoryFigures first, settled, last;
    for (int trip = 1; trip <= trips; ++trip) {
        beforeTrip(trip);
        // A failed first leg skips the way back. The figures below are taken only once `back` runs
        // again, so trips compare like with like.
        if (!switchTo(gl, there) || !switchTo(gl, back)) {
            state.SkipWithError("a scene switch did not finish");
            return false;
        }
        const std::size_t count = textures->getTextureCount(), bytes = textures->getTextureBytes();
        last = MemoryFigures::now();
        if (trip == 1) firstCount = count, firstBytes = bytes, first = last;
        if (trip == kSettledAfterTrip) settled = last;
        std::printf("trip %2d%s: textures %zu, texture_kb %zu, %s\n", trip, describe().c_str(), count, bytes / 1024,
                    last.text().c_str());
    }
    // With exactly kSettledAfterTrip trips, `settled` equals `last` and there is no growth to
    // print.
    if (trips > kSettledAfterTrip)
        std::printf("growth after trip %d: %s\n", kSettledAfterTrip, last.growthSince(settled).c_str());
    state.counters["textures_after_first"] = double(firstCount);
    state.counters["textures_after_last"] = double(textures->getTextureCount());
    // Converted before subtracting because the sizes are unsigned: 1048576 bytes after the first
    // trip and 524288 at the end give -512, not a wrapped huge number.
    state.counters["texture_kb_growth"] = (double(textures->getTextureBytes()) - double(firstBytes)) / 1024;
    state.counters["resident_kb_growth"] = double(last.residentKb - first.residentKb);
    state.counters["resident_kb_growth_settled"] = double(last.residentKb - settled.residentKb);
    state.counters["heap_kb_growth_settled"] = double(last.heapInUseKb - settled.heapInUseKb);
    return true;
}

}  // namespace bench
