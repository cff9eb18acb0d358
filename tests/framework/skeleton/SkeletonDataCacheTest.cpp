// SkeletonDataCacheTest.cpp — shared records and their reference counts, the first atlas winning,
// failed loads that leave nothing behind, and two threads loading at once.
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "tests/support/LogLines.h"
#include "tests/framework/skeleton/SkeletonTestFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using skeletontest::writeSkeleton;

class SkeletonDataCache : public test::GLTest {
protected:
    // Records live in a process-wide singleton, so they are removed after each test to keep one
    // test's counts and keys out of the next.
    void TearDown() override {
        cache->removeAllSkeletonData();
        engine::AutoreleasePool::current().clear();
    }

    ZKSkeletonDataCache* cache = ZKSkeletonDataCache::getInstance();
    test::TempFolder folder;
};

TEST_F(SkeletonDataCache, NodesShareOneRecordThatOutlivesTheCachesReferenceOnlyWhileUsed) {
    auto files = writeSkeleton(folder);
    engine::RefPtr<ZKSkeletonAnimation> first =
        ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
    engine::RefPtr<ZKSkeletonAnimation> second =
        ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
    // Drops the pool's references, which leaves the two RefPtrs as the nodes' owners. Without it,
    // setting them to null below would not destroy the nodes, and the record's count would stay at
    // 3.
    engine::AutoreleasePool::current().clear();
    ASSERT_TRUE(first && second);
    ZKSkeletonData* record = cache->getSkeletonData(files.json.c_str());
    ASSERT_TRUE(record);
    EXPECT_EQ(first->getSkeletonData(), record->getSkeletonData());
    EXPECT_EQ(second->getSkeletonData(), record->getSkeletonData());
    EXPECT_EQ(record->getReferenceCount(), 3u) << "the cache and two nodes";
    EXPECT_FALSE(first->isOwnsSkeletonData());
    EXPECT_EQ(first->getSkeletonDataFile(), files.json);
    EXPECT_EQ(first->getAtlasFile(), files.atlas);

    // Removes records that nobody but the cache holds. With a count of 3 this one stays; once both
    // nodes are gone the count is 1 and the same call removes it.
    cache->removeUnusedSkeletonData();
    EXPECT_EQ(cache->getSkeletonData(files.json.c_str()), record) << "still used by the nodes";
    first = nullptr;
    second = nullptr;
    // The record pointer is borrowed, and reading it here is valid because the cache still holds
    // its reference.
    EXPECT_EQ(record->getReferenceCount(), 1u);
    cache->removeUnusedSkeletonData();
    EXPECT_EQ(cache->getSkeletonData(files.json.c_str()), nullptr);
}

TEST_F(SkeletonDataCache, RemovingARecordKeepsItAliveForTheNodesUsingIt) {
    auto files = writeSkeleton(folder);
    engine::RefPtr<ZKSkeletonAnimation> node =
        ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
    ASSERT_TRUE(node);
    // Takes away the key and the cache's reference, while the node's own reference keeps the data
    // alive.
    cache->removeSkeletonData(files.json.c_str());
    EXPECT_EQ(cache->getSkeletonData(files.json.c_str()), nullptr);
    node->playAnimation("turn", false, 0);
    // "turn" rotates the arm from 0 to 30 degrees over one second, so half a second gives 15.
    node->update(0.5f);
    EXPECT_NEAR(node->findBone("arm")->getWorldRotationX(), 15, 1e-3) << "the node's data is intact";

    ZKSkeletonData* reloaded = cache->addSkeletonData(files.json.c_str(), files.atlas.c_str());
    ASSERT_TRUE(reloaded) << "a removed key loads again";
    // The node still holds the old data, so the new record cannot have reused its address and the
    // comparison is meaningful.
    EXPECT_NE(reloaded->getSkeletonData(), node->getSkeletonData());
    cache->removeAllSkeletonData();
    EXPECT_EQ(cache->getSkeletonData(files.json.c_str()), nullptr);
}

TEST_F(SkeletonDataCache, TheJsonNameIsTheKeySoTheFirstAtlasWins) {
    auto files = writeSkeleton(folder);
    std::string otherAtlas = folder.write("other.atlas",
                                          "\npage.png\nsize: 64,32\nbox\n  xy: 0, 0\n  size: 8, 8\n"
                                          "disc\n  xy: 32, 0\n  size: 8, 8\n");
    ZKSkeletonData* first = cache->addSkeletonData(files.json.c_str(), files.atlas.c_str());
    ASSERT_TRUE(first);
    // The second atlas gives "box" a width of 8 instead of 32. Getting the same record back, with
    // the width still 32, shows that the atlas name plays no part in the lookup.
    EXPECT_EQ(cache->addSkeletonData(files.json.c_str(), otherAtlas.c_str()), first);
    EXPECT_EQ(first->getAtlas()->findRegion("box")->width, 32);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "callers get no reference of their own";
}

// The cases fail at different stages: a missing atlas, a JSON file that reads but has a number as
// a slot name, and a missing JSON file. The second logs two lines, the reader's error and the
// general failure.
TEST_F(SkeletonDataCache, AFailedLoadLogsWhyAndLeavesNoEntrySoALaterCallTriesAgain) {
    auto files = writeSkeleton(folder);
    std::string missingAtlas = folder.path() + "missing.atlas";
    std::string badJson =
        folder.write("bad.json", R"({"bones": [{"name": "root"}], "slots": [{"name": 5}]})");
    std::string missingJson = folder.path() + "missing.json";
    struct Case {
        std::string json, atlas;
        std::vector<std::string> lines;
    };
    for (const Case& c :
         {Case{files.json, missingAtlas, {"create spine atlas failed: " + files.json + ", " + missingAtlas}},
          Case{badJson,
               files.atlas,
               {"create spine read skeleton data file error: ", "create spine data failed: " + badJson}},
          Case{missingJson, files.atlas, {"create spine data failed: " + missingJson}}}) {
        test::LogLines log;
        EXPECT_EQ(cache->addSkeletonData(c.json.c_str(), c.atlas.c_str()), nullptr) << c.json;
        // The lines are matched as parts of the log, so the reader's error can be checked without
        // its detail.
        for (const std::string& line : c.lines)
            EXPECT_TRUE(log.contains("ZKUtils: addSkeletonData: " + line)) << line;
        EXPECT_EQ(cache->getSkeletonData(c.json.c_str()), nullptr);
        // A node asked for the same pair comes back null as well, so callers see the failure too.
        EXPECT_EQ(ZKSkeletonAnimation::createWithFile(c.json.c_str(), c.atlas.c_str(), 1), nullptr);
    }
    // Creates the atlas that was missing in the first case. The same JSON key now loads, which it
    // could not do if the failure had been remembered.
    folder.write("missing.atlas", skeletontest::kAtlas);
    EXPECT_TRUE(cache->addSkeletonData(files.json.c_str(), missingAtlas.c_str()))
        << "nothing cached for the failed key";
}

TEST_F(SkeletonDataCache, TwoThreadsLoadingTheSameAndDifferentFilesGetOneRecordPerFile) {
    std::vector<skeletontest::Files> files;
    for (int i = 0; i < 4; ++i) files.push_back(writeSkeleton(folder, "hero" + std::to_string(i)));
    // Which thread wins differs from run to run, so the race is repeated; emptying the cache first
    // makes each round load from the files again.
    for (int round = 0; round < 20; ++round) {
        cache->removeAllSkeletonData();
        // One list per thread, written by that thread alone and read after both joins, so it needs
        // no lock.
        std::vector<ZKSkeletonData*> seen[2];
        auto load = [&](int thread) {
            // Both load file 0 and 1 at once; each also loads one file of its own.
            for (int f : {0, 1, 2 + thread})
                seen[thread].push_back(cache->addSkeletonData(files[f].json.c_str(), files[f].atlas.c_str()));
        };
        std::thread a(load, 0), b(load, 1);
        a.join();
        b.join();
        for (int t = 0; t < 2; ++t)
            for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(seen[t][i]) << "round " << round;
        // Both threads may have loaded the file, but whichever record went in first is handed to
        // both.
        EXPECT_EQ(seen[0][0], seen[1][0]) << "the first insertion wins";
        EXPECT_EQ(seen[0][1], seen[1][1]);
        // Position 2 holds each thread's own file, number 2 for one and number 3 for the other.
        EXPECT_NE(seen[0][2], seen[1][2]);
        for (int f = 0; f < 4; ++f) {
            ZKSkeletonData* record = cache->getSkeletonData(files[f].json.c_str());
            ASSERT_TRUE(record);
            EXPECT_EQ(record->getReferenceCount(), 1u)
                << "a losing copy is released, not leaked into the count";
        }
        EXPECT_EQ(cache->getSkeletonData(files[0].json.c_str()), seen[0][0]);
    }
    // Textures decoded on the workers upload on the main thread before they draw.
    engine::RefPtr<ZKSkeletonAnimation> node =
        ZKSkeletonAnimation::createWithFile(files[0].json.c_str(), files[0].atlas.c_str(), 1);
    gl.runScene()->addChild(node.get());
    gl.step();
    // The body's box is 40 x 40 around (200, 300), red in its upper half, so a point 10 above the
    // centre is red once the texture has been uploaded.
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), skeletontest::kRed));
}

TEST_F(SkeletonDataCache, BackgroundLoadsCallBackOnTheMainThreadWithBothFiles) {
    auto files = writeSkeleton(folder);
    gl.runScene();
    int starts = 0, completions = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* onStart = dispatcher->addCustomEventListener(ZKLayerJsonPreload::kStartNotification,
                                                       [&](engine::EventCustom*) { ++starts; });
    auto* onComplete = dispatcher->addCustomEventListener(ZKLayerJsonPreload::kCompleteNotification,
                                                          [&](engine::EventCustom*) { ++completions; });
    // Its address is passed as user data, to check that the callback gets back the same pointer.
    int marker = 0;
    std::vector<std::string> heard;
    std::thread::id mainThread = std::this_thread::get_id(), calledOn;
    cache->addSkeletonDataAsync(files.json.c_str(), files.atlas.c_str(), &marker,
                                [&](const std::string& json, const std::string& atlas, void* userData) {
                                    heard = {json, atlas, userData == &marker ? "marker" : "other"};
                                    calledOn = std::this_thread::get_id();
                                });
    cache->addSkeletonDataAsync(files.json.c_str(), files.atlas.c_str(), nullptr, {});  // no callback
    // The frame limit turns a lost completion into a failed count instead of an endless loop. Each
    // pass waits for the workers first, then steps a frame so that the main thread can deliver
    // their results.
    for (int frame = 0; frame < 600 && completions < 2; ++frame) {
        test::waitForLoadingThreads();
        gl.step();
    }
    // The listeners capture local counters by reference, so they have to go before the function
    // returns.
    dispatcher->removeEventListener(onStart);
    dispatcher->removeEventListener(onComplete);
    // Notifications are sent per request: the second call asks for the same file and has no
    // callback, yet it is counted in both.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(heard, (std::vector<std::string>{files.json, files.atlas, "marker"}));
    EXPECT_EQ(calledOn, mainThread);
    ZKSkeletonData* record = cache->getSkeletonData(files.json.c_str());
    ASSERT_TRUE(record) << "loaded by the worker";
    // Two requests for one key still leave a single record, held by the cache alone.
    EXPECT_EQ(record->getReferenceCount(), 1u);
}

}  // namespace
