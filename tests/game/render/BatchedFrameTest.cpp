// Batching across textures, and leaving out what opaque pictures hide, change how the busiest
// dressing frame reaches GL, never its picture.
#include "tests/game/support/BusiestDressingFrame.h"
#include "tests/support/DrawnFrame.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/renderer/Renderer.h"

#include <filesystem>
#include <string>

namespace {

// The setting stays on the renderer after the draw, so the order of calls matters: the test draws
// with false and then true, which leaves batching on after each pass.
test::DrawnFrame drawWithBatching(test::GLTestEnvironment& gl, engine::Scene* scene, bool textureBatching) {
    engine::Director::getInstance()->getRenderer()->setTextureBatching(textureBatching);
    return test::drawFrame(gl, scene);
}

// Unlike drawWithBatching, this puts its setting back before returning, always to on and not to
// whatever it was before the call.
test::DrawnFrame drawWithCulling(test::GLTestEnvironment& gl, engine::Scene* scene, bool culling) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->setOcclusionCulling(culling);
    test::DrawnFrame drawn = test::drawFrame(gl, scene);
    renderer->setOcclusionCulling(true);
    return drawn;
}

}  // namespace

class BatchedFrame : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on.
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/json/game01.json"))
            GTEST_SKIP() << "no asset pack at " << VELORINE_ASSETS;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.path());
        files->setSearchPaths({VELORINE_ASSETS});
    }
    test::TempFolder writable;
};

TEST_F(BatchedFrame, BusiestDressingFrameIsPixelIdenticalWithFewerDrawCalls) {
    // Each pass builds a new scene and draws it twice, so the two frames compared differ only in
    // the renderer setting.
    for (bool showEffect : {false, true}) {
        engine::Scene* scene = gl.runScene();
        ASSERT_NE(busiest::buildBusiestDressingFrame(gl, scene, showEffect), nullptr);
        const test::DrawnFrame separate = drawWithBatching(gl, scene, false);
        const test::DrawnFrame batched = drawWithBatching(gl, scene, true);
        // Fewer calls shows that textures really were merged; the pixels, that nothing moved.
        EXPECT_LT(batched.drawCalls, separate.drawCalls / 2) << "show effect " << showEffect;
        EXPECT_TRUE(test::samePicture(batched, separate, int(gl.view()->getFrameSize().width)))
            << "show effect " << showEffect;
    }
}

// Adds nothing to the fixture; it gives the culling test a suite name of its own with the same
// setup and skips.
class HiddenPictures : public BatchedFrame {};

TEST_F(HiddenPictures, LeftOutOfTheBusiestDressingFrameWithoutChangingAPixel) {
    const double screen = gl.view()->getFrameSize().width * gl.view()->getFrameSize().height;
    for (bool showEffect : {false, true}) {
        engine::Scene* scene = gl.runScene();
        ASSERT_NE(busiest::buildBusiestDressingFrame(gl, scene, showEffect), nullptr);
        const test::DrawnFrame everything = drawWithCulling(gl, scene, false);
        // At least two whole screens of filling must be saved: on a 100 x 200 frame, a screen is
        // 20000 pixels, so culling has to fill over 40000 fewer. As screen is a double, the bound
        // goes negative instead of wrapping when little was drawn.
        const test::DrawnFrame culled = drawWithCulling(gl, scene, true);
        // The layout stacks opaque full-screen backgrounds: all but the last are hidden.
        EXPECT_LT(culled.pixelsFilled, everything.pixelsFilled - 2 * screen) << "show effect " << showEffect;
        EXPECT_TRUE(test::samePicture(culled, everything, int(gl.view()->getFrameSize().width)))
            << "show effect " << showEffect;
    }
}
