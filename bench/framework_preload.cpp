// framework_preload.cpp — the dressing scene's resource set (the pictures, skeletons and atlas
// pages game/json/game01.json names), loaded cold: by the preloader on its two workers with the
// main thread stepping frames meanwhile, against the same work done serially on the main thread.
// Figures (medians over the runs): wall time (the workers' side paced at 60 frames a second), the
// longest the main thread was held in one frame (wall time, which on a busy machine includes
// waiting for the software rasterizer's threads and for a core, and the main thread's own CPU
// time), and where the serial time goes (parse, decode, GL upload, skeletons).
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
#include <ctime>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLayout = "game/json/game01.json";

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One cold preload by the preloader, the main thread stepping 60 Hz frames until it completes.
struct AsyncRun {
    double wall = 0, longestFrame = 0, longestFrameCpu = 0, frames = 0;
};
AsyncRun preloadOnTwoWorkers(test::GLTestEnvironment& gl, const int& completed) {
    AsyncRun run;
    const Clock::time_point start = Clock::now();
    ZKLayerJsonPreload::getInstance()->asyncPreload(kLayout, nullptr, {});
    const int target = completed + 1;
    while (completed < target || ZKLayerJsonPreload::getInstance()->getTaskCount() > 0) {
        const Clock::time_point frameStart = Clock::now();
        const double cpuStart = threadCpuMilliseconds();
        gl.step(1);
        run.longestFrame = std::max(run.longestFrame, millisecondsSince(frameStart));
        run.longestFrameCpu = std::max(run.longestFrameCpu, threadCpuMilliseconds() - cpuStart);
        ++run.frames;
        // Paced like a 60 Hz display, so the loop does not take the workers' cores.
        std::this_thread::sleep_until(frameStart + kFrame);
    }
    run.wall = millisecondsSince(start);
    return run;
}

// The same work done cold on the main thread alone, split into its phases.
struct SerialRun {
    double wall = 0, parse = 0, decode = 0, upload = 0, longestUpload = 0, skeleton = 0;
    std::size_t pictures = 0, skeletons = 0;
};
SerialRun preloadSerially() {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    SerialRun run;
    const Clock::time_point start = Clock::now();
    PreloadJsonResourceInfo resources;
    if (auto tree = ZKLayerJson::readJsonFromFile(kLayout))
        ZKLayerJson2x::parseJsonPreloadRoot(*tree, resources);
    run.parse = millisecondsSince(start);
    // The texture cache's synchronous load, split into its decode and its GL upload.
    for (const std::string& picture : resources._images) {
        std::string path = files->fullPathForFilename(picture);
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        Clock::time_point phase = Clock::now();
        bool decoded = image->initWithImageFile(path);
        run.decode += millisecondsSince(phase);
        phase = Clock::now();
        if (decoded) textures->addImage(image.get(), path);
        run.upload += millisecondsSince(phase);
        run.longestUpload = std::max(run.longestUpload, millisecondsSince(phase));
    }
    const Clock::time_point phase = Clock::now();
    for (const auto& [json, atlas] : resources._skeletons)
        ZKSkeletonDataCache::getInstance()->addSkeletonData(json.c_str(), atlas.c_str());
    run.skeleton = millisecondsSince(phase);
    run.wall = millisecondsSince(start);
    run.pictures = resources._images.size();
    run.skeletons = resources._skeletons.size();
    return run;
}

// Both benchmarks warm up once (threads, GL and allocator first uses) and report medians: the
// machine is shared and single runs stray.
void BM_PreloadOnTwoWorkers(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!prepare(state, gl)) return;
    int completed = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(ZKLayerJsonPreload::kCompleteNotification,
                                                        [&](engine::EventCustom*) { ++completed; });
    dropCaches();
    preloadOnTwoWorkers(gl, completed);
    std::vector<double> walls, frames;
    double longestFrame = 0, longestFrameCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dropCaches();
        state.ResumeTiming();
        AsyncRun run = preloadOnTwoWorkers(gl, completed);
        walls.push_back(run.wall);
        frames.push_back(run.frames);
        longestFrame = std::max(longestFrame, run.longestFrame);
        longestFrameCpu = std::max(longestFrameCpu, run.longestFrameCpu);
    }
    dispatcher->removeEventListener(listener);
    state.counters["wall_ms"] = median(walls);
    state.counters["longest_main_frame_ms"] = longestFrame;
    state.counters["longest_main_frame_cpu_ms"] = longestFrameCpu;
    state.counters["frames"] = median(frames);
    dropCaches();
}
BENCHMARK(BM_PreloadOnTwoWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_PreloadSeriallyOnMainThread(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!prepare(state, gl)) return;
    dropCaches();
    preloadSerially();
    std::vector<SerialRun> runs;
    for (auto _ : state) {
        state.PauseTiming();
        dropCaches();
        state.ResumeTiming();
        runs.push_back(preloadSerially());
    }
    auto medianOf = [&runs](double SerialRun::*figure) {
        std::vector<double> values;
        for (const SerialRun& run : runs) values.push_back(run.*figure);
        return median(values);
    };
    state.counters["wall_ms"] = medianOf(&SerialRun::wall);
    state.counters["longest_main_frame_ms"] = medianOf(&SerialRun::wall);  // all of it in one frame
    state.counters["parse_ms"] = medianOf(&SerialRun::parse);
    state.counters["decode_ms"] = medianOf(&SerialRun::decode);
    state.counters["upload_ms"] = medianOf(&SerialRun::upload);
    state.counters["longest_upload_ms"] = medianOf(&SerialRun::longestUpload);
    state.counters["skeleton_ms"] = medianOf(&SerialRun::skeleton);
    state.counters["pictures"] = double(runs.back().pictures);
    state.counters["skeletons"] = double(runs.back().skeletons);
    dropCaches();
}
BENCHMARK(BM_PreloadSeriallyOnMainThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
