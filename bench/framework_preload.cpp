// framework_preload.cpp — the dressing scene's resource set (the pictures, skeletons and atlas
// pages game/json/game01.json names), loaded cold: by the preloader on its two workers with the
// main thread stepping frames meanwhile, against the same work done serially on the main thread.
// Figures: wall time (the workers' side paced at 60 frames a second), the longest the main thread
// was held in one frame, and where the serial time goes (parse, decode, GL upload, skeletons).
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJson2x.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr const char* kLayout = "game/json/game01.json";

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void dropCaches() {
    ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    engine::AutoreleasePool::current().clear();
}

bool prepare(benchmark::State& state, test::GLTestEnvironment& gl) {
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    if (!engine::FileUtils::getInstance()->isFileExist(kLayout)) {
        state.SkipWithError("no asset pack");
        return false;
    }
    gl.runScene();
    return true;
}

void BM_PreloadOnTwoWorkers(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!prepare(state, gl)) return;
    int completed = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(ZKLayerJsonPreload::kCompleteNotification,
                                                        [&](engine::EventCustom*) { ++completed; });
    double wall = 0, longestFrame = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dropCaches();
        completed = 0;
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        ZKLayerJsonPreload::getInstance()->asyncPreload(kLayout, nullptr, {});
        while (completed < 1 || ZKLayerJsonPreload::getInstance()->getTaskCount() > 0) {
            Clock::time_point frameStart = Clock::now();
            gl.step(1);
            longestFrame = std::max(longestFrame, millisecondsSince(frameStart));
            ++frames;
            // Paced like a 60 Hz display, so the loop does not take the workers' cores.
            std::this_thread::sleep_until(frameStart + kFrame);
        }
        wall += millisecondsSince(start);
    }
    dispatcher->removeEventListener(listener);
    state.counters["wall_ms"] = wall / double(state.iterations());
    state.counters["longest_main_frame_ms"] = longestFrame;
    state.counters["frames"] = frames / double(state.iterations());
    dropCaches();
}
BENCHMARK(BM_PreloadOnTwoWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PreloadSeriallyOnMainThread(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!prepare(state, gl)) return;
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    double wall = 0, parse = 0, decode = 0, upload = 0, longestUpload = 0, skeleton = 0;
    std::size_t pictures = 0, skeletons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dropCaches();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        PreloadJsonResourceInfo resources;
        if (auto tree = ZKLayerJson::readJsonFromFile(kLayout)) ZKLayerJson2x::parseJsonPreloadRoot(*tree, resources);
        parse += millisecondsSince(start);
        // The texture cache's synchronous load, split into its decode and its GL upload.
        for (const std::string& picture : resources._images) {
            std::string path = files->fullPathForFilename(picture);
            engine::RefPtr<engine::Image> image(new engine::Image());
            image->release();
            Clock::time_point phase = Clock::now();
            bool decoded = image->initWithImageFile(path);
            decode += millisecondsSince(phase);
            phase = Clock::now();
            if (decoded) textures->addImage(image.get(), path);
            upload += millisecondsSince(phase);
            longestUpload = std::max(longestUpload, millisecondsSince(phase));
        }
        Clock::time_point phase = Clock::now();
        for (const auto& [json, atlas] : resources._skeletons)
            ZKSkeletonDataCache::getInstance()->addSkeletonData(json.c_str(), atlas.c_str());
        skeleton += millisecondsSince(phase);
        wall += millisecondsSince(start);
        pictures = resources._images.size();
        skeletons = resources._skeletons.size();
    }
    const double runs = double(state.iterations());
    state.counters["wall_ms"] = wall / runs;
    state.counters["longest_main_frame_ms"] = wall / runs;  // all of it in one frame
    state.counters["parse_ms"] = parse / runs;
    state.counters["decode_ms"] = decode / runs;
    state.counters["upload_ms"] = upload / runs;
    state.counters["longest_upload_ms"] = longestUpload;
    state.counters["skeleton_ms"] = skeleton / runs;
    state.counters["pictures"] = double(pictures);
    state.counters["skeletons"] = double(skeletons);
    dropCaches();
}
BENCHMARK(BM_PreloadSeriallyOnMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
