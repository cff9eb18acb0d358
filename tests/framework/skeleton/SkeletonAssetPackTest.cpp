// SkeletonAssetPackTest.cpp — the pack's skeletons load through the cache, and the game's own
// uses of them work on the real files: body pictures in the princess's slots, wing and hair
// pixels overwritten in their shared atlases.
#include "tests/support/SkipOutsideCI.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"

#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

class PackSkeletons : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/skeleton"))
            SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        engine::FileUtils::getInstance()->addSearchPath(VELORINE_ASSETS, true);
        scene = gl.runScene();
    }
    // The cache is a singleton that outlives the test, so its records are dropped here; draining
    // the pool then lets go of autoreleased objects that may still hold some.
    void TearDown() override {
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        engine::AutoreleasePool::current().clear();
    }
    // Returns null when the skeleton can't be loaded, so callers check the result before using it.
    ZKSkeletonAnimation* add(const char* name) {
        ZKSkeletonAnimation* node = ZKSkeletonAnimation::createWithFile(name, 1);
        if (node) scene->addChild(node);
        return node;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(PackSkeletons, EveryPackSkeletonLoadsThroughTheCache) {
    for (const char* name : {"fairy/fairy", "wings/wings", "model/model", "hairFront/hairFront",
                             "hairBack/hairBack", "flower/flower", "leaves/leaves", "butterfly/butterfly"}) {
        // The node is created from the bare name, while the cache is asked for the same name with
        // ".json" added, which is the key the record is stored under.
        std::string base = std::string("game/skeleton/") + name;
        EXPECT_TRUE(add(base.c_str())) << name;
        EXPECT_TRUE(ZKSkeletonDataCache::getInstance()->getSkeletonData((base + ".json").c_str())) << name;
    }
}

TEST_F(PackSkeletons, TheGamesSlotPicturesAndPixelOverwritesWork) {
    ZKSkeletonAnimation* body = add("game/skeleton/model/model");
    ASSERT_TRUE(body);
    body->setSlotTexture("coat", "game/02_dressDesign/01_coat/coat/coat001.png", "RGBA8888", false);
    ASSERT_TRUE(body->findSlot("coat"));
    ASSERT_TRUE(body->findSlot("coat")->getAttachment());
    // The name shows that the slot now carries an attachment made for the picture instead of one
    // from the skeleton file.
    EXPECT_EQ(body->findSlot("coat")->getAttachment()->getName(), "zkattachment");

    ZKSkeletonAnimation* wings = add("game/skeleton/wings/wings");
    ASSERT_TRUE(wings);
    for (const char* slot : {"wingL", "wingR"})
        EXPECT_TRUE(wings->setSlotAttachmentTexture(slot, "game/04_dressUp/07_wing/wing/wing002.png"))
            << slot;

    ZKSkeletonAnimation* hair = add("game/skeleton/hairFront/hairFront");
    ASSERT_TRUE(hair);
    ASSERT_TRUE(hair->setSkin("hair01"));
    // Choosing a skin may leave slots as they were; the setup pose puts the skin's own attachments
    // on them before their pixels are replaced.
    hair->setSlotsToSetupPose();
    // Counts successes because the loop passes over numbers that lack a slot or a picture; without
    // the check for more than 0 it could skip all ten and still pass. For i = 1 the slot is
    // "hair001_01" and the file ends in "01-hair001/hair001_01.png".
    int replaced = 0;
    for (int i = 1; i <= 10; ++i) {
        char slot[32], file[96];
        std::snprintf(slot, sizeof slot, "hair%03i_%02i", 1, i);
        std::snprintf(file, sizeof file, "game/04_dressUp/01_hair/hair/%02i-hair%03i/hair%03i_%02i.png", 1, 1,
                      1, i);
        if (hair->findSlot(slot) && engine::FileUtils::getInstance()->isFileExist(file))
            replaced += hair->setSlotAttachmentTexture(slot, file) ? 1 : 0;
    }
    EXPECT_GT(replaced, 0);
    // Draws one frame with the replaced pictures in place.
    gl.step();
}

}  // namespace
