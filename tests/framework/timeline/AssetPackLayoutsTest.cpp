// AssetPackLayoutsTest.cpp — every layout of the asset pack loads without a log line and plays
// each of its named animations (and its whole timeline) to the end, again without one.
#include "tests/support/SkipOutsideCI.h"
#include "framework/layout/ZKLayerJson.h"

#include "framework/layout/ZKActionTimeline.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/support/LogLines.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Collects the JSON files under the pack's layout folder, then builds each one as a layer in a
// running scene and plays its animations by stepping frames. One log watcher per file spans
// loading and playing, so a line from either phase fails that file. SetUp registers the pack as a
// search path, which the relative file names depend on.
class AssetPackLayouts : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(folder)) SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
    }
    void TearDown() override {
        // Pool first, so nodes held only by it are released before the skeleton cache is emptied.
        engine::AutoreleasePool::current().clear();
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
    }
    const std::string folder = std::string(VELORINE_ASSETS) + "/game/json";
};

TEST_F(AssetPackLayouts, EveryLayoutLoadsAndPlaysItsAnimationsWithoutALogLine) {
    std::vector<std::string> files;
    // The search path needs names relative to the pack: a/b.json below the folder becomes
    // game/json/a/b.json.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back("game/json/" + std::filesystem::relative(entry.path(), folder).string());
    // With no files the loop below would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        engine::Scene* scene = gl.runScene();
        test::LogLines log;
        ZKLayerJson* layer = ZKLayerJson::create(file.c_str());
        ASSERT_TRUE(layer) << file;
        scene->addChild(layer);
        EXPECT_TRUE(log.empty()) << file << " logs while loading";
        std::vector<std::string> names{""};
        if (ZKActionTimeline* stored = layer->getActionTimeline())
            for (const auto& [name, range] : stored->getAnimationInfos()) names.push_back(name);
        for (const std::string& name : names) {
            layer->playAnimation(name.c_str(), true, false, nullptr, {});
            // The duration counts as seconds at 60 steps each, rounded up, plus two spare steps:
            // 0.51 s gives 30.6, so 31 + 2 = 33.
            gl.step(static_cast<int>(std::ceil(layer->getAnimationDuration(name.c_str()) * 60)) + 2);
            EXPECT_EQ(layer->getActionByTag(ZKActionTimeline::kActionTag), nullptr)
                << file << " \"" << name << "\" is still running after its duration";
        }
        EXPECT_TRUE(log.empty()) << file << " logs while playing";
    }
}

}  // namespace
