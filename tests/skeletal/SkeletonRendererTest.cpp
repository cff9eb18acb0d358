// Drawing on a headless GL context: a region lands where its bone puts it and follows the bone,
// the mirrored in-memory atlas draws upside down, slots batch by texture and blend, and the node's
// colour and bounds.
#include "skeletal/Resources.h"
#include "skeletal/SkeletonAnimation.h"

#include "tests/skeletal/SkeletalFixture.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Image.h"

#include <cstdio>
#include <vector>

using namespace skeletal;

namespace {

const engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// 16 x 16: the top half red, the bottom half green.
engine::Texture2D* twoToneTexture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            engine::Color4B c = y < 8 ? kRed : kGreen;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 16, 16, false);
    texture->autorelease();
    return texture;
}

std::string atlasText(bool flip) {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "\npage.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\npicture\n  rotate: false\n"
        "  xy: 0, 0\n  size: 16, 16\n  orig: 16, %d\n  offset: 0, %d\n  index: -1\n",
        flip ? -16 : 16, flip ? -16 : 0);
    return text;
}

const char* const kScene = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 200, "y": 300},
            {"name": "leg", "parent": "root", "x": 400, "y": 300}],
  "slots": [{"name": "a", "bone": "arm", "attachment": "picture"},
            {"name": "b", "bone": "leg", "attachment": "picture", "blend": "%s"},
            {"name": "c", "bone": "leg", "attachment": "picture"}],
  "skins": {"default": {"a": {"picture": {"width": 40, "height": 40}},
                        "b": {"picture": {"width": 40, "height": 40}},
                        "c": {"picture": {"width": 40, "height": 40}}}},
  "animations": {"move": {"bones": {"arm": {"translate": [{"time": 0, "x": 300, "y": 300}]}}}}
})";

class SkeletonDrawing : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        if (IsSkipped()) return;
        texture = twoToneTexture();
        registerPageTexture("page.png", texture.get());
        setPageTextureLoader(defaultPageTexture);
    }
    void TearDown() override {
        unregisterPageTexture("page.png");
        setPageTextureLoader({});
    }
    // Each call leaves the earlier data alive: nodes of a replaced scene may still update once.
    SkeletonAnimation* show(bool flip, const char* blend = "normal") {
        std::string error;
        auto atlas = Atlas::createFromText(atlasText(flip), "", true, error);
        EXPECT_TRUE(atlas) << error;
        auto loader = std::make_unique<AtlasAttachmentLoader>(*atlas);
        SkeletonJson json(*loader);
        char text[2048];
        std::snprintf(text, sizeof text, kScene, blend);
        auto data = json.readSkeletonData(text);
        EXPECT_TRUE(data) << json.getError();
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get());
        scene->addChild(node);
        gl.step();
        loaded.push_back({std::move(atlas), std::move(loader), std::move(data), ""});
        return node;
    }
    unsigned drawCalls() const {
        return engine::Director::getInstance()->getRenderer()->getFrameStats().drawCalls;
    }

    engine::RefPtr<engine::Texture2D> texture;
    std::vector<skeletal::testing::Loaded> loaded;
};

}  // namespace

TEST_F(SkeletonDrawing, RegionLandsOnItsBoneAndFollowsIt) {
    SkeletonAnimation* node = show(false);
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kRed)) << "the picture's top is up";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 300}), kBlack)) << "nothing between the bones";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 330}), kBlack)) << "20 above the bone is outside";

    node->setAnimation(0, "move", false);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({500, 610}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kBlack)) << "left its old place";

    node->setPosition(10, -100);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({510, 510}), kRed)) << "the node moves the whole skeleton";
    engine::Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 10 + 380);
    EXPECT_FLOAT_EQ(box.getMaxY(), -100 + 620);
}

TEST_F(SkeletonDrawing, MirroredInMemoryAtlasDrawsThePictureUpsideDown) {
    show(true);
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), kRed));
}

TEST_F(SkeletonDrawing, SlotsShareADrawCallUntilTheBlendChanges) {
    show(false, "normal");
    EXPECT_EQ(drawCalls(), 1u);
    show(false, "additive");
    EXPECT_EQ(drawCalls(), 3u);
}

TEST_F(SkeletonDrawing, NodeColourAndOpacityTintTheSlots) {
    SkeletonAnimation* node = show(false);
    node->setColor({0, 255, 255});
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), kGreen)) << "green survives a cyan tint";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kBlack)) << "red does not";
    node->setColor({255, 255, 255});
    node->setOpacity(0);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kBlack));
    EXPECT_EQ(drawCalls(), 0u) << "transparent slots are not sent";
}
