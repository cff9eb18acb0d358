// Batching across textures changes how the busiest dressing frame reaches GL, never its picture.
#include "tests/game/support/BusiestDressingFrame.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/math/AffineTransform.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/FramebufferReadback.h"
#include "engine/textures/Image.h"

#include <GLES2/gl2.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Frame {
    std::vector<uint8_t> pixels;
    unsigned drawCalls = 0;
};

// Draws the scene as it stands (no time passes) and reads the whole frame back.
Frame drawFrame(test::GLTestEnvironment& gl, engine::Scene* scene, bool textureBatching) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->setTextureBatching(textureBatching);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene->visit(renderer, engine::AffineTransform::identity(), 0);
    renderer->render();
    const engine::Size frame = gl.view()->getFrameSize();
    engine::Image* image = engine::readFramebufferToImage(0, 0, int(frame.width), int(frame.height));
    Frame drawn{image ? std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())
                      : std::vector<uint8_t>{},
                renderer->getFrameStats().drawCalls};
    return drawn;
}

}  // namespace

class BatchedFrame : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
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
    for (bool showEffect : {false, true}) {
        engine::Scene* scene = gl.runScene();
        ASSERT_NE(busiest::buildBusiestDressingFrame(gl, scene, showEffect), nullptr);
        const Frame separate = drawFrame(gl, scene, false);
        const Frame batched = drawFrame(gl, scene, true);
        ASSERT_FALSE(separate.pixels.empty());
        ASSERT_EQ(batched.pixels.size(), separate.pixels.size());
        // Fewer calls shows that textures really were merged; the pixels, that nothing moved.
        EXPECT_LT(batched.drawCalls, separate.drawCalls / 2) << "show effect " << showEffect;
        std::size_t differing = 0, first = 0;
        for (std::size_t i = 0; i < batched.pixels.size(); ++i)
            if (batched.pixels[i] != separate.pixels[i] && differing++ == 0) first = i;
        const int width = int(gl.view()->getFrameSize().width);
        EXPECT_EQ(differing, 0u) << "show effect " << showEffect << ": first difference at pixel ("
                                 << first / 4 % std::size_t(width) << ", " << first / 4 / std::size_t(width)
                                 << ") from the top";
    }
}
