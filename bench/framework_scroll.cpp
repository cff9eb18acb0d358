// framework_scroll.cpp — a finger dragging a vertical list of 61 thumbnails of the asset pack, laid
// out as the item panel lays out its second list: the CPU time of one frame (the touch move through
// the dispatcher, the list's drag handling, and the frame's update, visit and draw submission),
// with every item drawn or, with lazy loading, only the shown page and its neighbours.
#include "framework/touch/ZKScrollLayer.h"

#include "tests/support/GLTestEnvironment.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr int kThumbnails = 61;

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The first thumbnails of the pack in name order, relative to the pack.
std::vector<std::string> thumbnailFiles() {
    std::vector<std::string> files;
    const std::filesystem::path root(VELORINE_ASSETS);
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "game", error))
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "thum")
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    if (files.size() > size_t(kThumbnails)) files.resize(size_t(kThumbnails));
    return files;
}

void BM_DragThumbnailColumn(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::vector<std::string> files = thumbnailFiles();
    if (files.size() < size_t(kThumbnails)) {
        state.SkipWithError("the asset pack has fewer than 61 thumbnails");
        return;
    }
    engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    engine::Scene* scene = gl.runScene();
    const bool lazy = state.range(0) != 0;
    ZKVScrollLayer* list = ZKVScrollLayer::create();
    list->initWithItems(ZKScrollItem::create(files, 140, 62, 1), {75, 80, 400, 1000}, nullptr, lazy, 180,
                        {166, 166, 166}, true, false, true, 25, 60);
    list->setScrollFirstLastSpace(0, 50);
    scene->addChild(list);
    gl.step(2);

    engine::GLView* view = gl.view();
    const intptr_t finger = 0;
    auto send = [&](void (engine::GLView::*handler)(int, const intptr_t[], const float[], const float[]),
                    float y) {
        engine::Vec2 pixel = view->convertDesignToScreen({275, y});
        (view->*handler)(1, &finger, &pixel.x, &pixel.y);
    };
    send(&engine::GLView::handleTouchesBegin, 400);
    double wall = 0, cpu = 0;
    long frame = 0;
    for (auto _ : state) {
        // Up and down over 1200 points, 8 points a frame.
        const float y = 400 + 600 * std::sin(float(frame++) * 8 / 600);
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMicroseconds();
        send(&engine::GLView::handleTouchesMove, y);
        gl.step();
        cpu += threadCpuMicroseconds() - cpuStart;
        wall +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallStart).count();
    }
    send(&engine::GLView::handleTouchesEnd, 400);
    // The wall time also holds the GL driver's own threads finishing the frame.
    state.counters["cpu_us_per_frame"] = cpu / double(state.iterations());
    state.counters["wall_us_per_frame"] = wall / double(state.iterations());
    state.counters["items"] = double(list->getItemCount());
    state.counters["lazy"] = lazy ? 1 : 0;
}
BENCHMARK(BM_DragThumbnailColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
