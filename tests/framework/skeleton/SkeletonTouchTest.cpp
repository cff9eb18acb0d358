// SkeletonTouchTest.cpp — a skeleton node takes real taps fed through the view: on its bounds, on
// a size the game gives it, not while hidden, and again after it leaves and re-enters the scene.
#include "framework/skeleton/ZKSkeletonAnimation.h"

#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/framework/skeleton/SkeletonTestFiles.h"
#include "tests/framework/touch/TouchFixture.h"

#include <gtest/gtest.h>

namespace {

class SkeletonTouch : public touchtest::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        if (IsSkipped()) return;
        files = skeletontest::writeSkeleton(folder);
        node = ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
        ASSERT_TRUE(node);
        node->setPosition(100, 200);
        scene->addChild(node);
        node->setOnClick([this](engine::Node* clicked, ZKTouchEvent*) {
            calls.calls.push_back(clicked == node ? "click" : "click on another node");
        });
        gl.step();
    }
    void TearDown() override {
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        engine::AutoreleasePool::current().clear();
    }

    test::TempFolder folder;
    skeletontest::Files files;
    ZKSkeletonAnimation* node = nullptr;
    touchtest::CallLog calls;
};

TEST_F(SkeletonTouch, TapsOnTheSkeletonsBoundsAreClicks) {
    tap({100 + 200, 200 + 300});  // the body's box
    tap({100 + 300, 200 + 315});  // the arm's disc
    tap({100 + 250, 200 + 300});  // between them, still inside the bounds
    EXPECT_EQ(calls.take(), (touchtest::Calls{"click", "click", "click"}));
    tap({100 + 200, 200 + 330});
    tap({50, 50});
    EXPECT_EQ(calls.take(), touchtest::Calls{}) << "outside the bounds";

    node->setTouchAbleSize({60, 60});
    tap({100 + 30, 200 + 30});
    tap({100 + 200, 200 + 300});
    EXPECT_EQ(calls.take(), touchtest::Calls{"click"}) << "the given size replaces the bounds";
}

TEST_F(SkeletonTouch, HiddenOrRemovedSkeletonsTakeNoTouches) {
    node->setVisible(false);
    tap({300, 500});
    EXPECT_EQ(calls.take(), touchtest::Calls{});
    node->setVisible(true);

    node->retain();
    node->removeFromParentAndCleanup(false);
    tap({300, 500});
    EXPECT_EQ(calls.take(), touchtest::Calls{}) << "its listener left with it";
    scene->addChild(node);
    node->release();
    gl.step();
    tap({300, 500});
    EXPECT_EQ(calls.take(), touchtest::Calls{"click"}) << "and came back with it";
}

}  // namespace
