// PreloadThreadsTest.cpp — the engine's and the preloader's threads end with the director, so
// that none outlives main() (the host destroys the director at exit).
#include "framework/layout/ZKLayerJsonPreload.h"

#include "engine/base/Director.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

long threadCount() {
    namespace fs = std::filesystem;
    return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator{});
}

// A joined thread may leave /proc a moment after the join returns.
long threadCountSettledAt(long expected) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (threadCount() > expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return threadCount();
}

TEST(EngineThreads, PreloaderAndTextureWorkersAreJoinedWhenTheDirectorGoes) {
    test::TempFolder folder;
    const std::string picture = folder.path() + "not-a-picture.png";
    std::ofstream(picture) << "?";
    long before = threadCount();
    ZKLayerJsonPreload::getInstance();
    engine::Director::getInstance()->getTextureCache()->addImageAsync(picture, [](engine::Texture2D*) {});
    long running = threadCount();
    EXPECT_GE(running, before + 1);  // the texture worker, and the preloader's two when new here
    engine::Director::destroyInstance();
    // Alone in its process (as ctest runs it) only the main thread is left.
    EXPECT_LE(threadCountSettledAt(before), before) << running << " threads before";
}

}  // namespace
